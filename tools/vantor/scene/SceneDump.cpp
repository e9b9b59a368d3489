/*
 * Loads a scene file with the show's reader and prints the outcome as one JSON line. While the
 * reader runs, its message boxes are diverted through KeepError into an ErrorLog, which
 * SceneToJson then receives with the scene. The line is printed even when the file could not be
 * opened or loaded; only the exit code and "ok" differ.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "SceneJson.h"
#include "SceneSubcommands.h"
#include "base/RegularFile.h"
#include "platform/MessageBox.h"
#include "scene/SceneReader.h"
#include "vantor/cli/FileProblems.h"

namespace {

// The reader's message boxes, kept for the JSON and shown on the error stream.
struct ErrorLog {
    std::vector<std::string> texts;
    std::FILE* err;
};

void KeepError(const char* text, const char* caption, void* context) {
    auto* log = static_cast<ErrorLog*>(context);
    log->texts.push_back(text);
    std::fprintf(log->err, "%s: %s\n", caption, text);
}

const OperandSpec kDumpOperands[] = {{"FILE.svx"}};

} // namespace

const CommandSpec kSceneDumpCommand = {
    "scene dump",
    "FILE.svx",
    "load a scene file with the show's reader and print it as one line of JSON",
    {},
    kDumpOperands,
    "Each message the reader would show goes to standard error as 'Error loading\n"
    "Selvane Scene: TEXT' and into the JSON's errors; what survives a failed load is\n"
    "printed too. Exit 0 when the file loaded, 1 when it did not, 2 on wrong arguments.\n",
};

int RunSceneDump(int argc, char** argv, const Console& console) {
    Arguments arguments;
    const int early = ReadCommandLine(kSceneDumpCommand, argc - 1, argv + 1, console, &arguments);
    if (early >= 0) {
        return early;
    }
    const char* path = arguments.Operands()[0].c_str();
    ErrorLog errors{{}, console.err};
    // Made before the file is opened, so that SceneToJson has a scene to describe on every path.
    // Load gets the pointer's address, so use scene afterwards, not a copy of the pointer taken
    // earlier.
    Scene* scene = new Scene();
    bool ok = false;
    std::FILE* stream = OpenRegularFile(path);
    if (stream == nullptr) {
        std::fprintf(console.err, "vantor scene dump: cannot read '%s': %s\n", path,
                     ReadProblem(path).c_str());
    } else {
        // The sink holds the address of a local, so it must be cleared again before this function
        // returns.
        SetMessageBoxSink(KeepError, &errors);
        SceneReader reader;
        ok = reader.Load(stream, &scene);
        SetMessageBoxSink(nullptr, nullptr);
        // A failure without any message would leave the user no reason, so one is given here.
        if (!ok && errors.texts.empty()) {
            std::fprintf(console.err, "vantor scene dump: '%s' is not a scene file\n", path);
        } else if (!ok && reader.LimitProblem() != nullptr) {
            std::fprintf(console.err, "vantor scene dump: '%s': %s\n", path, reader.LimitProblem());
        }
    }
    std::string json = SceneToJson(ok, errors.texts, *scene);
    std::fwrite(json.data(), 1, json.size(), console.out);
    std::fputc('\n', console.out);
    delete scene;
    return ok ? 0 : 1;
}
