#pragma once

#include <cstdio>

#include "base/IntTypes.h"
#include "scene/Scene.h"
#include "scene/SceneFileIo.h"

// The caption of every message box the reader shows.
constexpr const char* kSceneReaderCaption = "Error loading Selvane Scene";

// The ids of the scene file's chunks and sub-chunks.
enum SvxChunkId : u16 {
    kSvxGlobalInfo = 0x0001,
    kSvxMesh = 0x0011,
    kSvxLight = 0x0041,
    kSvxCamera = 0x0051,
    kSvxVertices = 0x0111,
    kSvxFaces = 0x0211,
    kSvxMappingCoords = 0x0311,
    kSvxMeshEmpty4 = 0x0411,
    kSvxMeshEmpty6 = 0x0611,
    kSvxOmniLight = 0x0141,
    kSvxSpotLight = 0x0241,
};

// What one file may make the reader allocate: kSvxBytesPerFileByte for every byte of
// the file, and kSvxMemoryAllowance besides. A section's data never takes more than
// 5.2 bytes of memory per byte of file (a face's 7 bytes become a 24-byte Face and a
// 12-byte normal; a vertex's 12 bytes become 24 with its normal), so only the fixed
// size of each mesh, light and camera object (some 400 bytes for a 13-byte empty
// mesh chunk) can go beyond it, and the allowance leaves room for tens of thousands
// of them. A file that would need more fails, with the text of the section that
// went over and LimitProblem() saying why, before the allocation is made.
inline constexpr u64 kSvxBytesPerFileByte = 8;
inline constexpr u64 kSvxMemoryAllowance = 16ull << 20;

// Reads one scene file into a Scene that the caller made beforehand. Every error
// is shown in a message box at once and makes the load fail; the scene keeps what
// was completed before the failure, and the mesh or light being read is dropped.
//
// Damaged files are expected: a name or a count that runs out of its section or
// the file, a chunk whose end does not lie past its own header, an empty vertex
// section and face indices past the mesh's vertices all fail with the message of
// the section they occur in, so the reader never loops, reads out of bounds or
// allocates more than the file could hold. The file end in the header must be the
// file's real length (the writer always makes it so): a header or chunk header cut
// short by the end of the file, or a length that does not match, fails with
// "Error loading main info".
class SceneReader {
public:
    SceneReader();
    ~SceneReader(); // closes the file, never deletes the target scene
    SceneReader(const SceneReader&) = delete;
    SceneReader& operator=(const SceneReader&) = delete;

    // Opens path in binary mode and fills *scene; true when every chunk was read.
    // A missing file or a wrong magic fails without a message.
    bool Load(const char* path, Scene** scene);
    // The same from a stream opened by the caller (a file or a memory stream);
    // the reader takes it over and closes it before returning.
    bool Load(std::FILE* stream, Scene** scene);
    void Close();

    // After a failed load, in English: why the file was refused beyond the texts the
    // reader showed (only when it went over its memory bound), or null.
    const char* LimitProblem() const { return limitProblem[0] != '\0' ? limitProblem : nullptr; }

    std::FILE* file = nullptr;
    Scene* target = nullptr;

private:
    bool ReadChunks();
    bool ReadGlobalInfo(const ChunkHeader& chunk);
    bool ReadMesh(const ChunkHeader& chunk);
    bool ReadVertices(Mesh& mesh, const ChunkHeader& section);
    bool ReadFaces(Mesh& mesh, const ChunkHeader& section);
    bool ReadMappingCoords(Mesh& mesh, const ChunkHeader& section);
    bool ReadLight(const ChunkHeader& chunk);
    bool ReadSpot(Light& light, const ChunkHeader& section);
    bool ReadCamera(const ChunkHeader& chunk);

    // Reads the sub-chunks of the section that ends at end, handing each to
    // readSection; false (after "Error loading mesh data") when one fails or overruns.
    template <typename ReadSection> bool ReadSubChunks(u32 end, ReadSection readSection);
    // True when count items of itemSize bytes fit between the current position
    // and both the section's end and the stream's end.
    bool CountFits(u32 count, u32 itemSize, u32 sectionEnd);
    bool AtOffset(u32 offset);
    // Counts bytes against the file's memory bound before they are allocated; false,
    // with LimitProblem() set, when they do not fit.
    bool Reserve(u64 bytes);

    long streamLength = 0;
    u64 memoryBound = 0;
    u64 memoryUsed = 0;
    char limitProblem[160] = {};
};
