// Makes one of the show's scene files from its source in assets/scenes/:
//     brevanti_scenes dna|cubo SOURCE OUTPUT
#include <cstdio>
#include <string>

#include "Scenes.h"
#include "atomic_file/AtomicFile.h"

// Checks the arguments, builds the chosen scene from its source and writes it out. The exit status
// is 2 for a wrong command line and 1 when the source or the output fails.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s dna|cubo SOURCE OUTPUT\n", argv[0]);
        return 2;
    }
    std::string kind = argv[1];
    // Tested before any work, because writing the output would otherwise replace the source.
    if (IsSameFile(argv[2], argv[3])) {
        std::fprintf(stderr, "%s: %s is the source itself; write to another file\n", argv[0],
                     argv[3]);
        return 1;
    }
    try {
        SceneDescription description;
        if (kind == "dna") {
            description = BuildDnaScene(argv[2]);
        } else if (kind == "cubo") {
            description = BuildCubeScene(argv[2]);
        } else {
            std::fprintf(stderr, "%s: unknown scene '%s'\n", argv[0], kind.c_str());
            return 2;
        }
        // WriteSvx has already printed its own message when it returns false.
        return WriteSvx(argv[3], description) ? 0 : 1;
    } catch (const AssetError& error) {
        std::fprintf(stderr, "%s\n", error.message.c_str());
        return 1;
    }
}
