/*
 * Writes one test input to its reader's folder, replacing a file of the same name; failure to open
 * it is printed but not returned.
 */
#include "support/FuzzSeeds.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

void KeepSeed(const std::string& reader, const std::string& name, const std::vector<u8>& bytes) {
    const char* root = std::getenv("BREVANTI_SEED_DIR");
    if (root == nullptr || *root == '\0') {
        return;
    }
    const std::filesystem::path dir = std::filesystem::path(root) / reader;
    // Not checked, as a folder that could not be made shows up when fopen fails.
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    std::FILE* file = std::fopen((dir / name).c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "KeepSeed: cannot write %s\n", (dir / name).c_str());
        return;
    }
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}
