#include <cstdio>
#include <string>
#include <vector>

#include "SceneJson.h"
#include "SceneSubcommands.h"
#include "base/RegularFile.h"
#include "platform/MessageBox.h"
#include "scene/SceneReader.h"

namespace {

// The reader's message boxes, kept for the JSON and shown on standard error.
void KeepError(const char* text, const char* caption, void* context) {
    static_cast<std::vector<std::string>*>(context)->push_back(text);
    std::fprintf(stderr, "%s: %s\n", caption, text);
}

} // namespace

int RunSceneDump(const char* path) {
    std::vector<std::string> errors;
    Scene* scene = new Scene();
    bool ok = false;
    const char* problem = nullptr;
    std::FILE* stream = OpenRegularFile(path, &problem);
    if (stream == nullptr) {
        std::fprintf(stderr, "vantor: scene dump: cannot open '%s', which %s\n", path, problem);
    } else {
        SetMessageBoxSink(KeepError, &errors);
        SceneReader reader;
        ok = reader.Load(stream, &scene);
        SetMessageBoxSink(nullptr, nullptr);
        if (!ok && errors.empty()) {
            std::fprintf(stderr, "vantor: scene dump: '%s' is not a scene file\n", path);
        } else if (!ok && reader.LimitProblem() != nullptr) {
            std::fprintf(stderr, "vantor: scene dump: '%s': %s\n", path, reader.LimitProblem());
        }
    }
    std::string json = SceneToJson(ok, errors, *scene);
    std::fwrite(json.data(), 1, json.size(), stdout);
    std::fputc('\n', stdout);
    delete scene;
    return ok ? 0 : 1;
}
