// Feeds arbitrary bytes to the scene file reader through a memory stream, the same
// FILE* path that files on disk take.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/MessageBox.h"
#include "scene/Scene.h"
#include "scene/SceneReader.h"

namespace {

void IgnoreMessage(const char*, const char*, void*) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0; // a memory stream cannot be empty
    }
    SetMessageBoxSink(IgnoreMessage, nullptr);
    std::FILE* stream = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (stream == nullptr) {
        return 0;
    }
    Scene* scene = new Scene();
    SceneReader reader;
    reader.Load(stream, &scene);
    // Walk what was kept, as the renderer would.
    for (const Mesh* mesh = scene->meshes; mesh != nullptr; mesh = mesh->next) {
        for (std::uint32_t i = 0; i < mesh->faceCount; ++i) {
            const Face& face = mesh->faces[i];
            volatile float sum = mesh->vertices[face.indexA].x + mesh->vertices[face.indexB].y +
                                 mesh->vertices[face.indexC].z +
                                 mesh->vertexNormals[face.indexA].x + mesh->faceNormals[i].x;
            (void)sum;
        }
    }
    delete scene;
    return 0;
}
