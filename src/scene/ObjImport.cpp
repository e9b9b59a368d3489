#include "scene/ObjImport.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <tuple>
#include <vector>

namespace {

// The file stores vertex indices in 16 bits.
constexpr std::size_t kMaxMeshVertices = 65536;

struct Corner {
    long position; // index into the OBJ's positions
    long texCoord; // index into the OBJ's texture coordinates, -1 for none
    long normal;   // index into the OBJ's normals, -1 for none
};

struct Triangle {
    Corner corners[3];
    bool edgeAB, edgeBC, edgeCA;
};

struct PendingMesh {
    std::string name;
    std::vector<Triangle> triangles;
};

bool ParseFloat(const std::string& word, float& value) {
    if (word.empty()) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    double parsed = std::strtod(word.c_str(), &end);
    if (*end != '\0' || errno == ERANGE || !std::isfinite(parsed) || std::fabs(parsed) > 3.0e38) {
        return false;
    }
    value = static_cast<float>(parsed);
    return true;
}

// Resolves a 1-based or negative (relative) OBJ index against count items.
bool ResolveIndex(const std::string& word, std::size_t count, long& index) {
    if (word.empty()) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    long parsed = std::strtol(word.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || parsed == 0) {
        return false;
    }
    long resolved = parsed > 0 ? parsed - 1 : static_cast<long>(count) + parsed;
    if (resolved < 0 || static_cast<std::size_t>(resolved) >= count) {
        return false;
    }
    index = resolved;
    return true;
}

bool ParseCorner(const std::string& word, std::size_t positions, std::size_t texCoords,
                 std::size_t normals, Corner& corner, std::string& message) {
    std::string parts[3];
    int part = 0;
    for (char c : word) {
        if (c == '/') {
            if (++part > 2) {
                message = "'" + word + "' has more than three parts";
                return false;
            }
        } else {
            parts[part] += c;
        }
    }
    if (!ResolveIndex(parts[0], positions, corner.position)) {
        message = "vertex index '" + parts[0] + "' does not name a vertex";
        return false;
    }
    corner.texCoord = -1;
    corner.normal = -1;
    if (!parts[1].empty() && !ResolveIndex(parts[1], texCoords, corner.texCoord)) {
        message = "texture index '" + parts[1] + "' does not name a texture coordinate";
        return false;
    }
    if (!parts[2].empty() && !ResolveIndex(parts[2], normals, corner.normal)) {
        message = "normal index '" + parts[2] + "' does not name a normal";
        return false;
    }
    return true;
}

std::string RestOfLine(std::istringstream& words) {
    std::string rest;
    std::getline(words, rest);
    std::size_t first = rest.find_first_not_of(" \t");
    std::size_t last = rest.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : rest.substr(first, last - first + 1);
}

Mesh* BuildMesh(const PendingMesh& pending, const std::vector<Vector3>& positions,
                const std::vector<MappingCoord>& texCoords, ObjImportError& error) {
    using Key = std::tuple<long, long, long>;
    std::map<Key, u32> vertexOf;
    std::vector<Key> order;
    bool textured = false;
    for (const Triangle& triangle : pending.triangles) {
        for (const Corner& corner : triangle.corners) {
            Key key(corner.position, corner.texCoord, corner.normal);
            if (vertexOf.emplace(key, static_cast<u32>(order.size())).second) {
                order.push_back(key);
            }
            textured = textured || corner.texCoord >= 0;
        }
    }
    if (order.size() > kMaxMeshVertices) {
        error.message = "mesh '" + pending.name + "' needs " + std::to_string(order.size()) +
                        " vertices, more than the 65536 a scene file can index";
        return nullptr;
    }

    Mesh* mesh = new Mesh(pending.name.c_str());
    mesh->vertexCount = static_cast<u32>(order.size());
    mesh->vertices = new Vector3[order.size()];
    for (std::size_t i = 0; i < order.size(); ++i) {
        mesh->vertices[i] = positions[static_cast<std::size_t>(std::get<0>(order[i]))];
    }
    if (textured) {
        mesh->mappingCount = mesh->vertexCount;
        mesh->mappingCoords = new MappingCoord[order.size()];
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (std::get<1>(order[i]) >= 0) {
                mesh->mappingCoords[i] = texCoords[static_cast<std::size_t>(std::get<1>(order[i]))];
            }
        }
    }
    mesh->faceCount = static_cast<u32>(pending.triangles.size());
    mesh->faces = new Face[pending.triangles.size()];
    for (std::size_t i = 0; i < pending.triangles.size(); ++i) {
        const Triangle& triangle = pending.triangles[i];
        Face& face = mesh->faces[i];
        auto index = [&](int k) {
            const Corner& c = triangle.corners[k];
            return vertexOf[Key(c.position, c.texCoord, c.normal)];
        };
        face.indexA = index(0);
        face.indexB = index(1);
        face.indexC = index(2);
        face.edgeAB = triangle.edgeAB;
        face.edgeBC = triangle.edgeBC;
        face.edgeCA = triangle.edgeCA;
    }
    mesh->ComputeNormals();
    return mesh;
}

} // namespace

bool ImportObj(const std::string& text, const char* defaultName, Scene& scene,
               ObjImportError& error) {
    std::vector<Vector3> positions;
    std::vector<MappingCoord> texCoords;
    std::size_t normals = 0;
    std::vector<PendingMesh> pending(1);
    pending.back().name = defaultName != nullptr ? defaultName : "Mesh";

    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    auto fail = [&](const std::string& message) {
        error.line = lineNumber;
        error.message = message;
        return false;
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        std::size_t hash = line.find('#');
        if (hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword)) {
            continue;
        }
        if (keyword == "v" || keyword == "vt") {
            std::string word;
            float values[3] = {0, 0, 0};
            // A position needs x, y, z; a texture coordinate u, with v optional.
            int wanted = keyword == "v" ? 3 : 1;
            int allowed = keyword == "v" ? 3 : 2;
            for (int i = 0; i < allowed; ++i) {
                if (!(words >> word)) {
                    if (i < wanted) {
                        return fail("'" + keyword + "' needs " + std::to_string(wanted) +
                                    " numbers");
                    }
                    break;
                }
                if (!ParseFloat(word, values[i])) {
                    return fail("'" + word + "' is not a number");
                }
            }
            if (keyword == "v") {
                positions.emplace_back(values[0], values[1], values[2]);
            } else {
                texCoords.push_back({values[0], values[1]});
            }
        } else if (keyword == "vn") {
            ++normals; // only counted: a normal index marks a seam, the engine makes its own
        } else if (keyword == "f") {
            std::vector<Corner> corners;
            std::string word;
            while (words >> word) {
                Corner corner;
                std::string message;
                if (!ParseCorner(word, positions.size(), texCoords.size(), normals, corner,
                                 message)) {
                    return fail(message);
                }
                corners.push_back(corner);
            }
            if (corners.size() < 3) {
                return fail("a face needs at least 3 vertices");
            }
            std::size_t last = corners.size() - 1;
            for (std::size_t i = 1; i < last; ++i) {
                pending.back().triangles.push_back(
                    {{corners[0], corners[i], corners[i + 1]}, i == 1, true, i + 1 == last});
            }
        } else if (keyword == "o" || keyword == "g") {
            std::string name = RestOfLine(words);
            if (!pending.back().triangles.empty()) {
                pending.emplace_back();
            }
            pending.back().name =
                name.empty() ? std::string(defaultName ? defaultName : "Mesh") : name;
        }
    }

    std::vector<Mesh*> meshes;
    for (const PendingMesh& mesh : pending) {
        if (mesh.triangles.empty()) {
            continue;
        }
        Mesh* built = BuildMesh(mesh, positions, texCoords, error);
        if (built == nullptr) {
            for (Mesh* done : meshes) {
                delete done;
            }
            error.line = 0;
            return false;
        }
        meshes.push_back(built);
    }
    for (Mesh* mesh : meshes) {
        scene.AddMesh(mesh);
    }
    return true;
}
