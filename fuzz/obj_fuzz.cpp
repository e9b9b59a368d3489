// Feeds arbitrary text to the OBJ importer that vantor scene from-obj uses, then
// writes and reads back what it made, as the command does.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/MessageBox.h"
#include "scene/ObjImport.h"
#include "scene/SceneReader.h"
#include "scene/SceneWriter.h"

namespace {

void IgnoreMessage(const char*, const char*, void*) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SetMessageBoxSink(IgnoreMessage, nullptr);
    std::string text(reinterpret_cast<const char*>(data), size);
    Scene imported;
    ObjImportError error;
    if (!ImportObj(text, "fuzz", imported, error)) {
        return 0;
    }
    char* buffer = nullptr;
    std::size_t length = 0;
    std::FILE* out = open_memstream(&buffer, &length);
    bool written = WriteScene(out, imported);
    std::fclose(out);
    if (written && length > 0) {
        std::FILE* in = fmemopen(buffer, length, "rb");
        Scene* scene = new Scene();
        SceneReader reader;
        // Everything the importer makes must read back.
        if (in != nullptr && !reader.Load(in, &scene) && imported.meshes != nullptr) {
            std::abort();
        }
        delete scene;
    }
    std::free(buffer);
    return 0;
}
