#include "scene/ObjImport.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/RegularFile.h"

namespace {

// The file stores vertex indices in 16 bits.
constexpr std::size_t kMaxMeshVertices = 65536;
constexpr u32 kNone = 0xFFFFFFFFu;
// A face line holds at most this many corners: each takes a byte and a blank.
constexpr std::size_t kMaxLineCorners = kMaxObjLineBytes / 2 + 1;
// What the allocator keeps beside each block.
constexpr std::size_t kBlockOverhead = 16;

// One corner of a face: indices into the OBJ's positions, texture coordinates and
// normals (kNone when not given). Texts are at most kMaxObjBytes, so every index fits.
struct Corner {
    u32 position;
    u32 texCoord;
    u32 normal;
    bool operator==(const Corner& other) const {
        return position == other.position && texCoord == other.texCoord && normal == other.normal;
    }
};

struct CornerHash {
    std::size_t operator()(const Corner& c) const {
        u64 h = c.position * 0x9E3779B97F4A7C15ull;
        h ^= (c.texCoord + 0x632BE59BD9B4E019ull) * 0xBF58476D1CE4E5B9ull;
        h ^= (c.normal + 0x85EBCA77C2B2AE63ull) * 0x94D049BB133111EBull;
        return static_cast<std::size_t>(h ^ (h >> 31));
    }
};

using CornerMap = std::unordered_map<Corner, u32, CornerHash>;

// Whitespace as the C locale has it.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The words of one line, comments removed.
class Words {
public:
    explicit Words(std::string_view line) : rest_(line.substr(0, line.find('#'))) {}
    bool Next(std::string_view& word) {
        std::size_t start = 0;
        while (start < rest_.size() && IsSpace(rest_[start])) {
            ++start;
        }
        std::size_t end = start;
        while (end < rest_.size() && !IsSpace(rest_[end])) {
            ++end;
        }
        word = rest_.substr(start, end - start);
        rest_ = rest_.substr(end);
        return !word.empty();
    }
    // What follows the last word taken, without the blanks around it.
    std::string_view Rest() const {
        std::size_t first = rest_.find_first_not_of(" \t");
        std::size_t last = rest_.find_last_not_of(" \t\r");
        return first == std::string_view::npos ? std::string_view()
                                               : rest_.substr(first, last - first + 1);
    }

private:
    std::string_view rest_;
};

// Walks the text line by line, counting lines from 1.
class Lines {
public:
    explicit Lines(const std::string& text) : text_(text) {}
    bool Next(std::string_view& line) {
        if (position_ >= text_.size()) {
            return false;
        }
        std::size_t end = text_.find('\n', position_);
        if (end == std::string_view::npos) {
            end = text_.size();
        }
        line = text_.substr(position_, end - position_);
        position_ = end + 1;
        ++number_;
        return true;
    }
    int Number() const { return number_; }

private:
    std::string_view text_;
    std::size_t position_ = 0;
    int number_ = 0;
};

bool ParseFloat(std::string_view word, float& value) {
    if (word.empty()) {
        return false;
    }
    const std::string terminated(word);
    errno = 0;
    char* end = nullptr;
    double parsed = std::strtod(terminated.c_str(), &end);
    if (*end != '\0' || errno == ERANGE || !std::isfinite(parsed) || std::fabs(parsed) > 3.0e38) {
        return false;
    }
    value = static_cast<float>(parsed);
    return true;
}

// Resolves a 1-based or negative (relative) OBJ index against count items.
bool ResolveIndex(std::string_view word, std::size_t count, u32& index) {
    if (word.empty()) {
        return false;
    }
    const std::string terminated(word);
    errno = 0;
    char* end = nullptr;
    long parsed = std::strtol(terminated.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || parsed == 0) {
        return false;
    }
    long resolved = parsed > 0 ? parsed - 1 : static_cast<long>(count) + parsed;
    if (resolved < 0 || static_cast<std::size_t>(resolved) >= count) {
        return false;
    }
    index = static_cast<u32>(resolved);
    return true;
}

std::string Quoted(std::string_view word) {
    return "'" + std::string(word) + "'";
}

bool ParseCorner(std::string_view word, std::size_t positions, std::size_t texCoords,
                 std::size_t normals, Corner& corner, std::string& message) {
    std::string_view parts[3];
    int part = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= word.size(); ++i) {
        if (i == word.size() || word[i] == '/') {
            parts[part] = word.substr(start, i - start);
            start = i + 1;
            if (i < word.size() && ++part > 2) {
                message = Quoted(word) + " has more than three parts";
                return false;
            }
        }
    }
    if (!ResolveIndex(parts[0], positions, corner.position)) {
        message = "vertex index " + Quoted(parts[0]) + " does not name a vertex";
        return false;
    }
    corner.texCoord = kNone;
    corner.normal = kNone;
    if (!parts[1].empty() && !ResolveIndex(parts[1], texCoords, corner.texCoord)) {
        message = "texture index " + Quoted(parts[1]) + " does not name a texture coordinate";
        return false;
    }
    if (!parts[2].empty() && !ResolveIndex(parts[2], normals, corner.normal)) {
        message = "normal index " + Quoted(parts[2]) + " does not name a normal";
        return false;
    }
    return true;
}

// What the text holds, counted before anything is made for it.
struct TextCounts {
    std::size_t positions = 0;
    std::size_t texCoords = 0;
    std::vector<std::size_t> meshTriangles; // of each mesh with faces, in order
    std::size_t largestMesh = 0;            // triangles
    std::size_t meshBytes = 0;              // what the finished meshes take at most
    std::size_t pendingTriangles = 0;       // of the mesh being counted
};

// A mesh of t triangles has at most 3t vertices, and never more than a file indexes.
std::size_t MeshBytes(std::size_t triangles) {
    const std::size_t vertices = std::min(3 * triangles, kMaxMeshVertices);
    const std::size_t object = sizeof(Mesh) + 2 * sizeof(Vector3) + 8 * kBlockOverhead;
    return object + triangles * (sizeof(Face) + sizeof(Vector3)) +
           vertices * (2 * sizeof(Vector3) + sizeof(MappingCoord));
}

void EndCountedMesh(TextCounts& counts) {
    if (counts.pendingTriangles > 0) {
        counts.meshTriangles.push_back(counts.pendingTriangles);
        counts.largestMesh = std::max(counts.largestMesh, counts.pendingTriangles);
        counts.meshBytes += MeshBytes(counts.pendingTriangles);
        counts.pendingTriangles = 0;
    }
}

std::size_t WordCount(Words words) {
    std::size_t count = 0;
    std::string_view word;
    while (words.Next(word)) {
        ++count;
    }
    return count;
}

// A polygon of n corners is fanned into n - 2 triangles.
std::size_t FanTriangles(std::size_t corners) {
    return corners >= 3 ? corners - 2 : 0;
}

// The same walk as the import, counting only; a new mesh starts where an o or g
// follows faces. The one allocation, a word per mesh, is smaller than the text.
bool CountText(const std::string& text, TextCounts& counts, ObjImportError& error) {
    Lines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        if (line.size() > kMaxObjLineBytes) {
            error.line = lines.Number();
            error.message = "the line is longer than " + std::to_string(kMaxObjLineBytes) +
                            " bytes, more than an OBJ line needs";
            return false;
        }
        Words words(line);
        std::string_view keyword;
        if (!words.Next(keyword)) {
            continue;
        }
        if (keyword == "v") {
            ++counts.positions;
        } else if (keyword == "vt") {
            ++counts.texCoords;
        } else if (keyword == "f") {
            counts.pendingTriangles += FanTriangles(WordCount(words));
        } else if (keyword == "o" || keyword == "g") {
            EndCountedMesh(counts);
        }
    }
    EndCountedMesh(counts);
    return true;
}

// The most the import allocates for what was counted: the positions and texture
// coordinates, the list and the finished meshes, the vertex table of the mesh being
// built and the corners of one face line.
std::size_t ImportBytes(const TextCounts& counts) {
    const std::size_t table = std::min(3 * counts.largestMesh, kMaxMeshVertices + 1);
    const std::size_t tableBytes = table * (sizeof(Corner) + sizeof(CornerMap::value_type) +
                                            2 * sizeof(void*) + kBlockOverhead);
    return counts.positions * sizeof(Vector3) + counts.texCoords * sizeof(MappingCoord) +
           counts.meshTriangles.size() * (sizeof(std::size_t) + sizeof(Mesh*)) + counts.meshBytes +
           tableBytes + kMaxLineCorners * sizeof(Corner) + 8 * kBlockOverhead;
}

// The mesh being read: its faces, made to the size the count gave, and its vertices,
// one for each distinct corner, in the order they first appear.
struct MeshBuilder {
    std::string name;
    Face* faces = nullptr;
    std::size_t faceCount = 0;
    std::size_t faceCapacity = 0;
    CornerMap vertexOf;
    std::vector<Corner> order;
    bool textured = false;

    ~MeshBuilder() { delete[] faces; }

    void Begin(std::size_t triangles) {
        faces = new Face[triangles];
        faceCapacity = triangles;
        const std::size_t table = std::min(3 * triangles, kMaxMeshVertices + 1);
        vertexOf.reserve(table);
        order.reserve(table);
    }

    // False when the count made before the import left no room (it never does).
    bool AddFace(u32 a, u32 b, u32 c, bool edgeAB, bool edgeCA) {
        if (faceCount >= faceCapacity) {
            return false;
        }
        Face& face = faces[faceCount++];
        face.indexA = a;
        face.indexB = b;
        face.indexC = c;
        face.edgeAB = edgeAB;
        face.edgeBC = true;
        face.edgeCA = edgeCA;
        return true;
    }

    // The mesh-local vertex of a corner; false when the mesh has no room for another.
    bool VertexOf(const Corner& corner, u32& index) {
        auto found = vertexOf.find(corner);
        if (found != vertexOf.end()) {
            index = found->second;
            return true;
        }
        if (order.size() >= kMaxMeshVertices) {
            return false;
        }
        index = static_cast<u32>(order.size());
        vertexOf.emplace(corner, index);
        order.push_back(corner);
        textured = textured || corner.texCoord != kNone;
        return true;
    }

    Mesh* Finish(const std::vector<Vector3>& positions,
                 const std::vector<MappingCoord>& texCoords) {
        Mesh* mesh = new Mesh(name.c_str());
        mesh->vertexCount = static_cast<u32>(order.size());
        mesh->vertices = new Vector3[order.size()];
        for (std::size_t i = 0; i < order.size(); ++i) {
            mesh->vertices[i] = positions[order[i].position];
        }
        if (textured) {
            mesh->mappingCount = mesh->vertexCount;
            mesh->mappingCoords = new MappingCoord[order.size()];
            for (std::size_t i = 0; i < order.size(); ++i) {
                if (order[i].texCoord != kNone) {
                    mesh->mappingCoords[i] = texCoords[order[i].texCoord];
                }
            }
        }
        mesh->faceCount = static_cast<u32>(faceCount);
        mesh->faces = faces;
        faces = nullptr;
        mesh->ComputeNormals();
        faceCount = 0;
        faceCapacity = 0;
        CornerMap().swap(vertexOf);
        std::vector<Corner>().swap(order);
        textured = false;
        return mesh;
    }
};

std::string Mebibytes(std::size_t bytes) {
    return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MiB";
}

} // namespace

bool ReadObjFile(const char* path, std::string& text, ObjImportError& error) {
    error.line = 0;
    std::string().swap(text);
    const char* problem = nullptr;
    std::FILE* file = OpenRegularFile(path, &problem);
    if (file == nullptr) {
        error.message = problem;
        return false;
    }
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        size = std::ftell(file);
    }
    bool ok = size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (!ok) {
        error.message = "gives a read error";
    } else if (static_cast<unsigned long>(size) > kMaxObjBytes) {
        error.message = "is " + Mebibytes(static_cast<std::size_t>(size)) + ", larger than the " +
                        Mebibytes(kMaxObjBytes) + " an OBJ may be";
        ok = false;
    } else {
        text.resize(static_cast<std::size_t>(size));
        // A file that grows while it is read is cut where its size was taken.
        ok = std::fread(text.data(), 1, text.size(), file) == text.size();
        if (!ok) {
            error.message = "gives a read error";
        }
    }
    std::fclose(file);
    if (!ok) {
        std::string().swap(text);
    }
    return ok;
}

namespace {

// The text counted, within the size an OBJ may have and the memory its meshes may
// take; false with the error.
bool CountWithinBounds(const std::string& text, TextCounts& counts, ObjImportError& error) {
    if (text.size() > kMaxObjBytes) {
        error.message = "the text is " + Mebibytes(text.size()) + ", larger than the " +
                        Mebibytes(kMaxObjBytes) + " an OBJ may be";
        return false;
    }
    if (!CountText(text, counts, error)) {
        return false;
    }
    const std::size_t needed = ImportBytes(counts);
    const std::size_t bound = kObjBytesPerInputByte * text.size() + kObjMemoryAllowance;
    if (needed > bound) {
        error.message = "the meshes would take up to " + Mebibytes(needed) + ", more than the " +
                        Mebibytes(bound) + " allowed for " + std::to_string(text.size()) +
                        " bytes of OBJ (" + std::to_string(kObjBytesPerInputByte) +
                        " per byte and " + Mebibytes(kObjMemoryAllowance) + ")";
        return false;
    }
    return true;
}

// What the lines read so far have made: the positions and texture coordinates, the
// meshes finished and the one being read. Each step returns the problem with its
// line, empty when there is none.
class ObjReading {
public:
    ObjReading(const TextCounts& counts, std::string fallbackName)
        : counts_(counts), fallbackName_(std::move(fallbackName)) {
        positions_.reserve(counts.positions);
        texCoords_.reserve(counts.texCoords);
        meshes_.reserve(counts.meshTriangles.size());
        lineCorners_.reserve(kMaxLineCorners);
        building_.name = fallbackName_;
    }

    std::string ReadLine(std::string_view line) {
        Words words(line);
        std::string_view keyword;
        if (!words.Next(keyword)) {
            return {};
        }
        if (keyword == "v" || keyword == "vt") {
            return ReadVertex(keyword, words);
        }
        if (keyword == "vn") {
            ++normals_; // only counted: a normal index marks a seam, the engine makes its own
        } else if (keyword == "f") {
            return ReadFace(words);
        } else if (keyword == "o" || keyword == "g") {
            const std::string_view name = words.Rest();
            EndMesh();
            building_.name = name.empty() ? fallbackName_ : std::string(name);
        }
        return {};
    }

    void EndMesh() {
        if (building_.faceCount > 0) {
            meshes_.push_back(building_.Finish(positions_, texCoords_));
        }
    }

    // The meshes go to the scene, or are freed after a problem.
    void GiveMeshesTo(Scene& scene) {
        for (Mesh* mesh : meshes_) {
            scene.AddMesh(mesh);
        }
        meshes_.clear();
    }
    void DropMeshes() {
        for (Mesh* done : meshes_) {
            delete done;
        }
        meshes_.clear();
    }

private:
    std::string ReadVertex(std::string_view keyword, Words& words) {
        std::string_view word;
        float values[3] = {0, 0, 0};
        // A position needs x, y, z; a texture coordinate u, with v optional.
        int wanted = keyword == "v" ? 3 : 1;
        int allowed = keyword == "v" ? 3 : 2;
        for (int i = 0; i < allowed; ++i) {
            if (!words.Next(word)) {
                if (i < wanted) {
                    return Quoted(keyword) + " needs " + std::to_string(wanted) + " numbers";
                }
                break;
            }
            if (!ParseFloat(word, values[i])) {
                return Quoted(word) + " is not a number";
            }
        }
        if (keyword == "v") {
            positions_.emplace_back(values[0], values[1], values[2]);
        } else {
            texCoords_.push_back({values[0], values[1]});
        }
        return {};
    }

    // Every corner is read before the face is made, so that a bad corner is
    // reported before a count that is too small.
    std::string ReadFace(Words& words) {
        lineCorners_.clear();
        std::string_view word;
        while (words.Next(word)) {
            Corner corner;
            std::string message;
            if (!ParseCorner(word, positions_.size(), texCoords_.size(), normals_, corner,
                             message)) {
                return message;
            }
            lineCorners_.push_back(corner);
        }
        if (lineCorners_.size() < 3) {
            return "a face needs at least 3 vertices";
        }
        if (building_.faces == nullptr) {
            if (meshes_.size() >= counts_.meshTriangles.size()) {
                return "the face does not match the count made before";
            }
            building_.Begin(counts_.meshTriangles[meshes_.size()]);
        }
        return AddFan();
    }

    // The face's fan of triangles (0, i, i + 1); the polygon's own edges are
    // flagged, its inner diagonals are not.
    std::string AddFan() {
        const std::size_t corners = lineCorners_.size();
        u32 first = 0;
        u32 previous = 0;
        for (std::size_t i = 0; i < corners; ++i) {
            u32 vertex = 0;
            if (!building_.VertexOf(lineCorners_[i], vertex)) {
                return "mesh '" + building_.name + "' needs more than the " +
                       std::to_string(kMaxMeshVertices) + " vertices a scene file can index";
            }
            if (i >= 2 && !building_.AddFace(first, previous, vertex, i == 2, i + 1 == corners)) {
                return "the face does not match the count made before";
            }
            if (i == 0) {
                first = vertex;
            }
            previous = vertex;
        }
        return {};
    }

    const TextCounts& counts_;
    const std::string fallbackName_;
    std::vector<Vector3> positions_;
    std::vector<MappingCoord> texCoords_;
    std::vector<Mesh*> meshes_;
    std::size_t normals_ = 0;
    std::vector<Corner> lineCorners_; // of the face being read
    MeshBuilder building_;
};

} // namespace

bool ImportObj(const std::string& text, const char* defaultName, Scene& scene,
               ObjImportError& error) {
    error.line = 0;
    TextCounts counts;
    if (!CountWithinBounds(text, counts, error)) {
        return false;
    }
    ObjReading reading(counts, defaultName != nullptr ? defaultName : "Mesh");
    Lines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        std::string problem = reading.ReadLine(line);
        if (!problem.empty()) {
            error.line = lines.Number();
            error.message = std::move(problem);
            reading.DropMeshes();
            return false;
        }
    }
    reading.EndMesh();
    reading.GiveMeshesTo(scene);
    return true;
}
