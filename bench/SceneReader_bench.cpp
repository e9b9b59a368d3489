/*
 * Times loading a grid mesh from scene-file bytes, and computing that mesh's normals.
 * GridSceneFile builds the mesh and serialises it through WriteScene into memory, so neither
 * benchmark touches the disk. BM_LoadGridScene repeats the whole load in its timed loop, while
 * BM_ComputeNormals loads once before timing and then works on the same mesh again and again.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "scene/Scene.h"
#include "scene/SceneReader.h"
#include "scene/SceneWriter.h"

namespace {

// A grid mesh of side x side vertices and 2 (side - 1)^2 triangles, as a scene file in memory.
std::vector<char> GridSceneFile(u32 side) {
    Scene scene;
    Mesh* mesh = new Mesh("Grid");
    mesh->vertexCount = side * side;
    mesh->vertices = new Vector3[mesh->vertexCount];
    for (u32 y = 0; y < side; ++y) {
        for (u32 x = 0; x < side; ++x) {
            mesh->vertices[y * side + x] = Vector3(float(x), float((x * y) % 7), float(y));
        }
    }
    mesh->faceCount = 2 * (side - 1) * (side - 1);
    mesh->faces = new Face[mesh->faceCount];
    u32 f = 0;
    for (u32 y = 0; y + 1 < side; ++y) {
        for (u32 x = 0; x + 1 < side; ++x) {
            // a is the cell's corner at (x, y), and a + side lies one row further on. With side
            // 16, cell (0, 0) gives the triangles (0, 16, 1) and (1, 16, 17), which share the edge
            // 1-16.
            u32 a = y * side + x;
            mesh->faces[f].indexA = a;
            mesh->faces[f].indexB = a + side;
            mesh->faces[f++].indexC = a + 1;
            mesh->faces[f].indexA = a + 1;
            mesh->faces[f].indexB = a + side;
            mesh->faces[f++].indexC = a + side + 1;
        }
    }
    scene.AddMesh(mesh);
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    WriteScene(out, scene);
    std::fclose(out);
    // buffer and size are only dependable once the stream is flushed or closed, so the copy comes
    // after fclose. The buffer comes from malloc, hence free.
    std::vector<char> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

void BM_LoadGridScene(benchmark::State& state) {
    std::vector<char> bytes = GridSceneFile(static_cast<u32>(state.range(0)));
    u32 faces = 0;
    for (auto _ : state) {
        // Creating and deleting the scene and opening the stream are part of the measured time.
        Scene* scene = new Scene();
        std::FILE* stream = fmemopen(bytes.data(), bytes.size(), "rb");
        SceneReader reader;
        // Load gets the address of the pointer, so the code below uses whatever scene points to
        // afterwards.
        bool ok = reader.Load(stream, &scene);
        benchmark::DoNotOptimize(ok);
        faces = scene->meshes != nullptr ? scene->meshes->faceCount : 0;
        delete scene;
    }
    state.counters["faces"] = faces;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_LoadGridScene)->Arg(16)->Arg(128)->Unit(benchmark::kMicrosecond);

void BM_ComputeNormals(benchmark::State& state) {
    std::vector<char> bytes = GridSceneFile(static_cast<u32>(state.range(0)));
    Scene* scene = new Scene();
    std::FILE* stream = fmemopen(bytes.data(), bytes.size(), "rb");
    SceneReader reader;
    reader.Load(stream, &scene);
    for (auto _ : state) {
        scene->meshes->ComputeNormals();
        benchmark::ClobberMemory();
    }
    state.counters["faces"] = scene->meshes->faceCount;
    delete scene;
}
BENCHMARK(BM_ComputeNormals)->Arg(128)->Unit(benchmark::kMicrosecond);

} // namespace
