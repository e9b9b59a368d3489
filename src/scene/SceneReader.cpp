/*
 * Turns a chunked binary stream into the meshes, lights, cameras and colours of an existing Scene.
 * Load measures the stream, sets the memory bound and checks the magic; ReadChunks then walks the
 * top-level chunks and hands each to its own reader, and meshes and lights walk their parts
 * through ReadSubChunks. All of them share one file position, so a reader with a fixed layout
 * confirms with AtOffset that it stopped exactly at its section's end. A count from the file must
 * pass CountFits and Reserve before an array of that size is allocated.
 */
#include "scene/SceneReader.h"

#include <cstdint>
#include <cstring>

#include "base/RegularFile.h"
#include "platform/MessageBox.h"

namespace {

// What the allocator keeps beside each block, counted so that many small objects
// are not cheaper against the bound than they are in memory.
constexpr u64 kBlockOverhead = 16;

// The count is widened to 64 bits, so a 32-bit count from the file cannot wrap the product. Ten
// 12-byte vectors come to 10 * 12 + 16 = 136 bytes.
template <typename T> constexpr u64 BlockOf(u64 count = 1) {
    return count * sizeof(T) + kBlockOverhead;
}

void ShowError(const char* text) {
    ShowMessageBox(text, kSceneReaderCaption);
}

} // namespace

SceneReader::SceneReader() = default;

SceneReader::~SceneReader() {
    Close();
}

// Clearing the pointer matters because Load closes the stream itself and the destructor calls this
// again.
void SceneReader::Close() {
    if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
    }
}

bool SceneReader::Load(const char* path, Scene** scene) {
    // Anything but a regular file (a FIFO would block here) is as good as missing.
    std::FILE* stream = OpenRegularFile(path);
    if (stream == nullptr) {
        return false;
    }
    return Load(stream, scene);
}

bool SceneReader::Load(std::FILE* stream, Scene** scene) {
    Close();
    file = stream;
    if (file == nullptr) {
        return false;
    }
    // The real length bounds every allocation, whatever the header claims.
    streamLength = -1;
    // A stream that cannot seek, such as a pipe, keeps the length at -1 and is refused below.
    if (std::fseek(file, 0, SEEK_END) == 0) {
        streamLength = std::ftell(file);
    }
    // The scene pointer is checked only now, after the stream was taken over, so that a null
    // target still gets the stream closed.
    if (streamLength < 0 || std::fseek(file, 0, SEEK_SET) != 0 || scene == nullptr ||
        *scene == nullptr) {
        Close();
        return false;
    }
    // Each load starts a new budget. A 1000-byte file may use 8 * 1000 + 16777216 = 16785216
    // bytes.
    memoryBound = kSvxBytesPerFileByte * static_cast<u64>(streamLength) + kSvxMemoryAllowance;
    memoryUsed = 0;
    limitProblem[0] = '\0';

    // With a buffer of four, fgets takes at most three characters and the terminator, so after a
    // match the position is 3, where ReadChunks expects the file end.
    char magic[4] = {};
    bool magicOk =
        std::fgets(magic, sizeof magic, file) != nullptr && std::strcmp(magic, "SVX") == 0;
    if (!magicOk) {
        Close();
        return false;
    }
    target = *scene;
    bool result = ReadChunks();
    Close();
    return result;
}

// Succeeds only when some chunk ends exactly at the file end given in the header. A header is read
// before any ends are compared, so a file without chunks fails.
bool SceneReader::ReadChunks() {
    // Past the end of the file every byte reads as 255: a header cut short would
    // claim a file end of 0xFFFFFFFF, and a missing chunk header an end just there.
    const u32 fileEnd = ReadU32(file);
    if (std::feof(file)) {
        ShowError("Error loading main info");
        return false;
    }
    for (;;) {
        // Chunk ends are absolute file offsets, so the start has to be noted before the header
        // moves the position. The comparison below is made in 64 bits, where start plus header
        // size cannot wrap.
        long start = std::ftell(file);
        ChunkHeader chunk;
        ReadChunkHeader(file, chunk);
        // A chunk ending inside its own header would be read again and again.
        if (start < 0 || std::feof(file) ||
            chunk.end < static_cast<u64>(start) + kChunkHeaderSize) {
            ShowError("Error loading main info");
            return false;
        }
        bool result = true;
        switch (chunk.id) {
        case kSvxGlobalInfo:
            result = ReadGlobalInfo(chunk);
            break;
        case kSvxMesh:
            result = ReadMesh(chunk);
            break;
        case kSvxLight:
            result = ReadLight(chunk);
            break;
        case kSvxCamera:
            result = ReadCamera(chunk);
            break;
        default:
            break; // unknown sections are skipped
        }
        // The next chunk is found from the stored end, not from where the reader stopped, which is
        // what skips unknown ids. A successful seek also clears the end-of-file flag, so the next
        // feof test reflects only the next header.
        std::fseek(file, static_cast<long>(chunk.end), SEEK_SET);
        if (!result) {
            return false;
        }
        if (chunk.end == fileEnd) {
            // The writer stores the real length; any other is a cut or padded file.
            if (static_cast<u64>(fileEnd) != static_cast<u64>(streamLength)) {
                ShowError("Error loading main info");
                return false;
            }
            return true;
        }
        if (chunk.end > fileEnd) {
            ShowError("Error loading main info");
            return false;
        }
    }
}

bool SceneReader::AtOffset(u32 offset) {
    // Reading past the end of the stream leaves the position at the end, so a
    // section cut short by the end of the file would otherwise look complete.
    long position = std::ftell(file);
    // A failed ftell gives -1, which has to be ruled out before the cast would make it a huge
    // offset.
    return position >= 0 && static_cast<u64>(position) == offset && !std::feof(file);
}

// memoryUsed never exceeds memoryBound, so the subtraction cannot wrap, while adding bytes to
// memoryUsed first could. Nothing is ever given back: a section that replaces an earlier one in
// the same mesh is charged on top of it.
bool SceneReader::Reserve(u64 bytes) {
    if (bytes <= memoryBound - memoryUsed) {
        memoryUsed += bytes;
        return true;
    }
    std::snprintf(limitProblem, sizeof limitProblem,
                  "the scene needs more memory than its %ld bytes allow (%llu bytes: %llu per "
                  "byte and %llu MiB)",
                  streamLength, static_cast<unsigned long long>(memoryBound),
                  static_cast<unsigned long long>(kSvxBytesPerFileByte),
                  static_cast<unsigned long long>(kSvxMemoryAllowance >> 20));
    return false;
}

// The nearer of the section's end and the stream's end is the limit, since a section may claim to
// reach past the file. With 100 bytes left and 12-byte items, 8 items (96 bytes) fit and 9 (108
// bytes) do not.
bool SceneReader::CountFits(u32 count, u32 itemSize, u32 sectionEnd) {
    long position = std::ftell(file);
    u64 limit = sectionEnd;
    if (static_cast<u64>(streamLength) < limit) {
        limit = static_cast<u64>(streamLength);
    }
    if (position < 0 || static_cast<u64>(position) > limit) {
        return false;
    }
    // Two 32-bit factors cannot overflow a 64-bit product, so a huge count is refused instead of
    // wrapping to a small one.
    return static_cast<u64>(count) * itemSize <= limit - static_cast<u64>(position);
}

// Reads at least one sub-chunk: if the position is already at end, the next header must claim an
// end beyond it, and the section fails. When readSection has shown a message of its own, the one
// here follows it.
template <typename ReadSection> bool SceneReader::ReadSubChunks(u32 end, ReadSection readSection) {
    for (;;) {
        long start = std::ftell(file);
        ChunkHeader section;
        ReadChunkHeader(file, section);
        if (start < 0 || section.end < static_cast<u64>(start) + kChunkHeaderSize) {
            ShowError("Error loading mesh data");
            return false;
        }
        bool result = readSection(section);
        // Moves to the stored end whatever readSection consumed, so ids that a caller's switch
        // ignores are stepped over.
        std::fseek(file, static_cast<long>(section.end), SEEK_SET);
        if (!result || section.end > end) {
            ShowError("Error loading mesh data");
            return false;
        }
        if (section.end == end) {
            return true;
        }
    }
}

bool SceneReader::ReadGlobalInfo(const ChunkHeader& chunk) {
    if (!Reserve(2 * BlockOf<Vector3>())) {
        ShowError("Error loading global info");
        return false;
    }
    // A repeated global chunk replaces the colours. They belong to the scene from here on, so they
    // stay even if the end check below fails.
    delete target->ambient;
    delete target->background;
    target->ambient = new Vector3();
    target->background = new Vector3();
    ReadColor(file, target->ambient->x, target->ambient->y, target->ambient->z);
    ReadColor(file, target->background->x, target->background->y, target->background->z);
    if (!AtOffset(chunk.end)) {
        ShowError("Error loading global info");
        return false;
    }
    return true;
}

// The mesh belongs to this method until AddMesh, and any failure before that deletes it with
// whatever its sub-chunks filled in. The sub-chunks may come in any order, so checks that need
// both faces and vertices wait until all are read.
bool SceneReader::ReadMesh(const ChunkHeader& chunk) {
    char name[kSceneNameSize];
    // The mesh with its position and rotation.
    if (!ReadName(file, name) || !Reserve(BlockOf<Mesh>() + 2 * BlockOf<Vector3>())) {
        ShowError("Error loading mesh data");
        return false;
    }
    Mesh* mesh = new Mesh(name);
    bool ok = ReadSubChunks(chunk.end, [&](const ChunkHeader& section) {
        switch (section.id) {
        case kSvxVertices:
            return ReadVertices(*mesh, section);
        case kSvxFaces:
            return ReadFaces(*mesh, section);
        case kSvxMappingCoords:
            return ReadMappingCoords(*mesh, section);
        // These two kinds carry no data, so the position just after their header must already be
        // their end.
        case kSvxMeshEmpty4:
        case kSvxMeshEmpty6:
            if (!AtOffset(section.end)) {
                ShowError("Error loading global info");
                return false;
            }
            return true;
        default:
            return true;
        }
    });
    // Faces may come before the vertices, so their indices are checked on the whole mesh.
    if (ok && !mesh->FacesInRange()) {
        ShowError("Error loading mesh data");
        ok = false;
    }
    // The face and vertex normals that ComputeNormals makes.
    if (ok && !Reserve(BlockOf<Vector3>(mesh->faceCount) + BlockOf<Vector3>(mesh->vertexCount))) {
        ShowError("Error loading mesh data");
        ok = false;
    }
    if (!ok) {
        delete mesh;
        return false;
    }
    // Comes after the index check and the reservation, both of which can still reject the mesh.
    mesh->ComputeNormals();
    target->AddMesh(mesh);
    return true;
}

// Stores the vertices relative to their centroid and makes the centroid the mesh position, so the
// renderer's rotation and scale act about the middle of the mesh. First-axis values 1 and 3 are
// mirrored to -1 and -3, their centre is -2, and the stored x values become 1 and -1.
bool SceneReader::ReadVertices(Mesh& mesh, const ChunkHeader& section) {
    u32 count = ReadU32(file);
    // With no vertices the centroid is undefined.
    if (count == 0 || !CountFits(count, 12, section.end) || !Reserve(BlockOf<Vector3>(count))) {
        ShowError("Error loading vertices position");
        return false;
    }
    Vector3* vertices = new Vector3[count];
    // Summing in double keeps precision that float sums would lose over many vertices.
    double sumX = 0.0;
    double sumY = 0.0;
    double sumZ = 0.0;
    for (u32 i = 0; i < count; ++i) {
        float p, q, r;
        ReadVec3(file, p, q, r);
        // The file's first axis is mirrored and its second and third are swapped.
        vertices[i] = Vector3(-p, r, q);
        sumX += vertices[i].x;
        sumY += vertices[i].y;
        sumZ += vertices[i].z;
    }
    double centreX = sumX / count;
    double centreY = sumY / count;
    double centreZ = sumZ / count;
    for (u32 i = 0; i < count; ++i) {
        vertices[i].x = static_cast<float>(vertices[i].x - centreX);
        vertices[i].y = static_cast<float>(vertices[i].y - centreY);
        vertices[i].z = static_cast<float>(vertices[i].z - centreZ);
    }
    // A repeated section replaces the earlier array. The new one is attached before the end check,
    // so on failure it goes with the mesh that ReadMesh deletes, whereas the face and mapping
    // readers check first and free their own array.
    delete[] mesh.vertices;
    mesh.vertices = vertices;
    mesh.vertexCount = count;
    mesh.SetPosition(static_cast<float>(centreX), static_cast<float>(centreY),
                     static_cast<float>(centreZ));
    if (!AtOffset(section.end)) {
        ShowError("Error loading vertices position");
        return false;
    }
    return true;
}

bool SceneReader::ReadFaces(Mesh& mesh, const ChunkHeader& section) {
    u32 count = ReadU32(file);
    // A face takes 7 bytes in the file: three 16-bit indices and one flag byte. A count of zero is
    // accepted.
    if (!CountFits(count, 7, section.end) || !Reserve(BlockOf<Face>(count))) {
        ShowError("Error loading faces list");
        return false;
    }
    Face* faces = new Face[count];
    for (u32 i = 0; i < count; ++i) {
        Face& face = faces[i];
        face.indexA = ReadU16(file);
        face.indexB = ReadU16(file);
        face.indexC = ReadU16(file);
        // The low three bits say which edges the line modes draw: a value of 5 shows AB and CA but
        // not BC.
        u8 flags = ReadByte(file);
        face.edgeAB = (flags & 1) != 0;
        face.edgeBC = (flags & 2) != 0;
        face.edgeCA = (flags & 4) != 0;
        // The section holds no material, and the renderer draws a face with a null one in its
        // default material.
        face.material = nullptr;
    }
    if (!AtOffset(section.end)) {
        delete[] faces;
        ShowError("Error loading faces list");
        return false;
    }
    delete[] mesh.faces;
    mesh.faces = faces;
    mesh.faceCount = count;
    return true;
}

bool SceneReader::ReadMappingCoords(Mesh& mesh, const ChunkHeader& section) {
    u32 count = ReadU32(file);
    // A pair is two 4-byte floats. The count is not compared with the vertex count; DrawFaces
    // checks each corner against mappingCount instead.
    if (!CountFits(count, 8, section.end) || !Reserve(BlockOf<MappingCoord>(count))) {
        ShowError("Error loading mapping coords");
        return false;
    }
    MappingCoord* coords = new MappingCoord[count];
    for (u32 i = 0; i < count; ++i) {
        coords[i].u = ReadF32(file);
        coords[i].v = ReadF32(file);
    }
    if (!AtOffset(section.end)) {
        delete[] coords;
        ShowError("Error loading mapping coords");
        return false;
    }
    delete[] mesh.mappingCoords;
    mesh.mappingCoords = coords;
    mesh.mappingCount = count;
    return true;
}

// Position and colour precede the sub-chunks, and ReadSpot relies on that when it subtracts the
// position. As with a mesh, the light is deleted here unless it reaches AddLight.
bool SceneReader::ReadLight(const ChunkHeader& chunk) {
    char name[kSceneNameSize];
    // The light with its position and colour.
    if (!ReadName(file, name) || !Reserve(BlockOf<Light>() + 2 * BlockOf<Vector3>())) {
        ShowError("Error loading mesh data");
        return false;
    }
    Light* light = new Light(name);
    ReadVec3(file, light->position->x, light->position->y, light->position->z);
    ReadColor(file, light->color->x, light->color->y, light->color->z);
    bool ok = ReadSubChunks(chunk.end, [&](const ChunkHeader& section) {
        switch (section.id) {
        case kSvxOmniLight:
            light->spot = false;
            if (!AtOffset(section.end)) {
                ShowError("Error loading omni light data");
                return false;
            }
            return true;
        case kSvxSpotLight:
            return ReadSpot(*light, section);
        default:
            return true;
        }
    });
    if (!ok) {
        delete light;
        return false;
    }
    target->AddLight(light);
    return true;
}

// The file stores the point the light aims at, while the renderer needs a unit direction. A light
// at (0, 10, 0) aimed at the origin gives (0, -10, 0), normalized to (0, -1, 0).
bool SceneReader::ReadSpot(Light& light, const ChunkHeader& section) {
    if (!Reserve(BlockOf<Vector3>())) { // the direction
        ShowError("Error loading spot light data");
        return false;
    }
    light.spot = true;
    Vector3 spotTarget;
    // Stored as x, z, y.
    spotTarget.x = ReadF32(file);
    spotTarget.z = ReadF32(file);
    spotTarget.y = ReadF32(file);
    light.cutoff = ReadF32(file);
    // A second spot section in the same light replaces the first one's direction.
    delete light.direction;
    light.direction = new Vector3(spotTarget - *light.position);
    light.direction->Normalize();
    if (!AtOffset(section.end)) {
        ShowError("Error loading spot light data");
        return false;
    }
    return true;
}

bool SceneReader::ReadCamera(const ChunkHeader& chunk) {
    char name[kSceneNameSize];
    // The camera with its frame.
    if (!ReadName(file, name) || !Reserve(BlockOf<Camera>() + BlockOf<Matrix4>())) {
        ShowError("Error loading camera data");
        return false;
    }
    Camera* camera = new Camera(name);
    camera->frame->Read(file);
    // These three floats are not kept, but they must be read to bring the position to the field of
    // view.
    for (int unused = 0; unused < 3; ++unused) {
        ReadF32(file);
    }
    camera->fov = ReadF32(file);
    camera->nearPlane = ReadF32(file);
    camera->farPlane = ReadF32(file);
    // The camera is complete whatever follows it, so it stays even when the chunk is too long.
    target->AddCamera(camera);
    if (!AtOffset(chunk.end)) {
        ShowError("Error loading camera data");
        return false;
    }
    return true;
}
