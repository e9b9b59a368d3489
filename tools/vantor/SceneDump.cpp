/*
 * Loads a scene file and prints it as one line of JSON, whether or not the load worked. Messages
 * raised by the reader pass through a sink that echoes them to console.err and collects them for
 * the JSON. The exit code follows the load result alone.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "SceneJson.h"
#include "SceneSubcommands.h"
#include "base/RegularFile.h"
#include "platform/MessageBox.h"
#include "scene/SceneReader.h"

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

} // namespace

int RunSceneDump(const char* path, const Console& console) {
    ErrorLog errors{{}, console.err};
    // Created before the file is opened, so that the JSON step has a scene to print even when
    // opening fails.
    Scene* scene = new Scene();
    bool ok = false;
    const char* problem = nullptr;
    std::FILE* stream = OpenRegularFile(path, &problem);
    if (stream == nullptr) {
        std::fprintf(console.err, "vantor: scene dump: cannot open '%s', which %s\n", path, problem);
    } else {
        SetMessageBoxSink(KeepError, &errors);
        SceneReader reader;
        ok = reader.Load(stream, &scene);
        // The sink holds a pointer to the local log, so it is removed as soon as loading ends.
        SetMessageBoxSink(nullptr, nullptr);
        if (!ok && errors.texts.empty()) {
            std::fprintf(console.err, "vantor: scene dump: '%s' is not a scene file\n", path);
        } else if (!ok && reader.LimitProblem() != nullptr) {
            std::fprintf(console.err, "vantor: scene dump: '%s': %s\n", path, reader.LimitProblem());
        }
    }
    std::string json = SceneToJson(ok, errors.texts, *scene);
    std::fwrite(json.data(), 1, json.size(), console.out);
    std::fputc('\n', console.out);
    delete scene;
    return ok ? 0 : 1;
}
