/*
 * Serialises a Scene into nested chunks: each Begin call yields a value that the matching EndChunk
 * takes once the contents are written, so inner chunks are closed before the one around them.
 * WriteScene drives the order and the helpers write one object each, straight to the stream,
 * without changing the scene. Stream errors are not checked along the way but once at the end,
 * while an oversized face index is carried up as a bool.
 */
#include "scene/SceneWriter.h"

#include <vector>

#include "scene/SceneFileIo.h"
#include "scene/SceneReader.h"

namespace {

// Collects pointers along the next links and returns them reversed: a list A, B, C gives C, B, A,
// and a null head gives an empty vector. The items stay owned by the scene.
template <typename Item> std::vector<const Item*> TailFirst(const Item* head) {
    std::vector<const Item*> items;
    for (const Item* item = head; item != nullptr; item = item->next) {
        items.push_back(item);
    }
    return std::vector<const Item*>(items.rbegin(), items.rend());
}

void WriteGlobalInfo(std::FILE* file, const Scene& scene) {
    // Default-constructed to zeros, it stands in for whichever colour is null, since the chunk has
    // room for both and no way to mark one as absent.
    Vector3 black;
    const Vector3& ambient = scene.ambient != nullptr ? *scene.ambient : black;
    const Vector3& background = scene.background != nullptr ? *scene.background : black;
    long chunk = BeginChunk(file, kSvxGlobalInfo);
    WriteColor(file, ambient.x, ambient.y, ambient.z);
    WriteColor(file, background.x, background.y, background.z);
    EndChunk(file, chunk, 0);
}

bool WriteMesh(std::FILE* file, const Mesh& mesh) {
    long chunk = BeginChunk(file, kSvxMesh);
    WriteName(file, mesh.name);

    if (mesh.vertexCount > 0) {
        long section = BeginChunk(file, kSvxVertices);
        WriteU32(file, mesh.vertexCount);
        for (u32 i = 0; i < mesh.vertexCount; ++i) {
            // A vertex (1, 2, 3) in a mesh at (10, 0, 0) is (11, 2, 3) in the world and goes out
            // as (-11, 3, 2).
            Vector3 world = mesh.vertices[i] + *mesh.position;
            // Engine (x, y, z) is file (-x, z, y): the reader's conversion undone.
            WriteVec3(file, -world.x, world.z, world.y);
        }
        EndChunk(file, section, 0);
    }

    // Written even when empty, so that every mesh chunk holds a sub-chunk.
    bool indicesFit = true;
    long section = BeginChunk(file, kSvxFaces);
    WriteU32(file, mesh.faceCount);
    for (u32 i = 0; i < mesh.faceCount; ++i) {
        const Face& face = mesh.faces[i];
        for (u32 index : {face.indexA, face.indexB, face.indexC}) {
            // Once false it stays false, but writing goes on so the chunk keeps its layout; index
            // 65536 would be stored as 0.
            indicesFit = indicesFit && index <= 0xFFFF;
            WriteU16(file, static_cast<u16>(index));
        }
        // One bit per edge: a face with edges AB and CA set stores 1 | 4 = 5.
        WriteByte(file, static_cast<u8>((face.edgeAB ? 1 : 0) | (face.edgeBC ? 2 : 0) |
                                        (face.edgeCA ? 4 : 0)));
    }
    EndChunk(file, section, 0);

    if (mesh.mappingCount > 0) {
        section = BeginChunk(file, kSvxMappingCoords);
        WriteU32(file, mesh.mappingCount);
        for (u32 i = 0; i < mesh.mappingCount; ++i) {
            WriteF32(file, mesh.mappingCoords[i].u);
            WriteF32(file, mesh.mappingCoords[i].v);
        }
        EndChunk(file, section, 0);
    }
    EndChunk(file, chunk, 0);
    return indicesFit;
}

// The key is the object's address, so an entry made for a copy of the light or camera is not
// found.
template <typename Item>
Vector3 Lookup(const std::map<const Item*, Vector3>& points, const Item& item, Vector3 otherwise) {
    auto found = points.find(&item);
    return found != points.end() ? found->second : otherwise;
}

void WriteLight(std::FILE* file, const Light& light, const SceneWriteOptions& options) {
    long chunk = BeginChunk(file, kSvxLight);
    WriteName(file, light.name);
    WriteVec3(file, light.position->x, light.position->y, light.position->z);
    WriteColor(file, light.color->x, light.color->y, light.color->z);
    // A spot without a direction takes the else branch and is stored as an omni light, whose chunk
    // is empty.
    if (light.spot && light.direction != nullptr) {
        long section = BeginChunk(file, kSvxSpotLight);
        Vector3 spotTarget = Lookup(options.spotTargets, light, *light.position + *light.direction);
        WriteF32(file, spotTarget.x);
        WriteF32(file, spotTarget.z);
        WriteF32(file, spotTarget.y);
        WriteF32(file, light.cutoff);
        EndChunk(file, section, 0);
    } else {
        long section = BeginChunk(file, kSvxOmniLight);
        EndChunk(file, section, 0);
    }
    EndChunk(file, chunk, 0);
}

void WriteCamera(std::FILE* file, const Camera& camera, const SceneWriteOptions& options) {
    long chunk = BeginChunk(file, kSvxCamera);
    WriteName(file, camera.name);
    const float* m = camera.frame->m;
    // Writes the frame column by column, m[0], m[4], m[8] first and m[3], m[7], m[11] last; m[12]
    // onwards is not stored.
    for (int column = 0; column < 4; ++column) {
        WriteVec3(file, m[column], m[4 + column], m[8 + column]);
    }
    Vector3 target = Lookup(options.cameraTargets, camera, Vector3());
    WriteVec3(file, target.x, target.y, target.z);
    WriteF32(file, camera.fov);
    WriteF32(file, camera.nearPlane);
    WriteF32(file, camera.farPlane);
    EndChunk(file, chunk, 0);
}

} // namespace

bool WriteScene(std::FILE* file, const Scene& scene, const SceneWriteOptions& options) {
    long fileEnd = BeginSceneFile(file);
    bool ok = true;
    bool empty = scene.meshes == nullptr && scene.lights == nullptr && scene.cameras == nullptr;
    // A file holds at least one chunk, so an empty scene still gets its colours.
    if (scene.ambient != nullptr || scene.background != nullptr || empty) {
        WriteGlobalInfo(file, scene);
    }
    auto writeMeshes = [&] {
        for (const Mesh* mesh : TailFirst(scene.meshes)) {
            // WriteMesh stands left of && so that later meshes are still written after one has
            // failed.
            ok = WriteMesh(file, *mesh) && ok;
        }
    };
    if (!options.meshesLast) {
        writeMeshes();
    }
    for (const Light* light : TailFirst(scene.lights)) {
        WriteLight(file, *light, options);
    }
    for (const Camera* camera : TailFirst(scene.cameras)) {
        WriteCamera(file, *camera, options);
    }
    if (options.meshesLast) {
        writeMeshes();
    }
    EndChunk(file, fileEnd, 0);
    // Flushing first pushes buffered data out, so a late write failure counts too. The file stays
    // open for the caller.
    return ok && std::fflush(file) == 0 && std::ferror(file) == 0;
}
