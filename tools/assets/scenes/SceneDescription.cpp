#include "SceneDescription.h"

#include <cmath>
#include <cstdio>

#include "scene/SceneFileIo.h"

namespace {

// Section ids of the scene file format.
constexpr u16 kGlobalInfo = 0x0001;
constexpr u16 kMesh = 0x0011;
constexpr u16 kVertices = 0x0111;
constexpr u16 kFaces = 0x0211;
constexpr u16 kLight = 0x0041;
constexpr u16 kOmni = 0x0141;
constexpr u16 kSpot = 0x0241;
constexpr u16 kCamera = 0x0051;
constexpr u8 kAllEdges = 7;

void WriteMesh(std::FILE* file, const MeshBuilder& mesh) {
    long chunk = BeginChunk(file, kMesh);
    WriteName(file, mesh.Name().c_str());
    long vertices = BeginChunk(file, kVertices);
    WriteU32(file, static_cast<u32>(mesh.Vertices().size()));
    // The file's axes are (p, q, r) with engine (x, y, z) = (-p, r, q).
    for (const Point3& v : mesh.Vertices())
        WriteVec3(file, -v.x, v.z, v.y);
    EndChunk(file, vertices, 0);
    long faces = BeginChunk(file, kFaces);
    WriteU32(file, static_cast<u32>(mesh.Triangles().size()));
    for (const Triangle& t : mesh.Triangles()) {
        WriteU16(file, static_cast<u16>(t.a));
        WriteU16(file, static_cast<u16>(t.b));
        WriteU16(file, static_cast<u16>(t.c));
        WriteByte(file, kAllEdges);
    }
    EndChunk(file, faces, 0);
    EndChunk(file, chunk, 0);
}

void WriteLight(std::FILE* file, const SceneLightSpec& light) {
    long chunk = BeginChunk(file, kLight);
    WriteName(file, light.name.c_str());
    // Light positions are in the engine's axes already.
    WriteVec3(file, light.position.x, light.position.y, light.position.z);
    WriteColor(file, light.colour.r, light.colour.g, light.colour.b);
    if (light.spot) {
        long spot = BeginChunk(file, kSpot);
        // A spot target is stored x, z, y.
        WriteVec3(file, light.target.x, light.target.z, light.target.y);
        WriteF32(file, light.cutoff);
        EndChunk(file, spot, 0);
    } else {
        long omni = BeginChunk(file, kOmni);
        EndChunk(file, omni, 0);
    }
    EndChunk(file, chunk, 0);
}

void WriteCamera(std::FILE* file, const SceneCameraSpec& camera) {
    long chunk = BeginChunk(file, kCamera);
    WriteName(file, camera.name.c_str());
    // The frame as the engine builds it when looking at a target: column 2 the viewing
    // direction, column 1 the world's up made square to it, column 0 their cross product.
    Point3 forward = Normalized(camera.target - camera.eye);
    Point3 up = Normalized(Point3{0, 1, 0} - forward * forward.y);
    Point3 side = CrossProduct(up, forward);
    WriteVec3(file, side.x, side.y, side.z);
    WriteVec3(file, up.x, up.y, up.z);
    WriteVec3(file, forward.x, forward.y, forward.z);
    WriteVec3(file, camera.eye.x, camera.eye.y, camera.eye.z);
    // Three floats the reader skips: the target, for whoever reads the file by hand.
    WriteVec3(file, camera.target.x, camera.target.y, camera.target.z);
    WriteF32(file, camera.fov);
    WriteF32(file, camera.nearPlane);
    WriteF32(file, camera.farPlane);
    EndChunk(file, chunk, 0);
}

} // namespace

bool WriteSvx(const std::string& path, const SceneDescription& scene) {
    for (const MeshBuilder& mesh : scene.meshes)
        if (mesh.Vertices().size() > 65536 || mesh.Vertices().empty()) {
            std::fprintf(stderr, "%s: mesh %s has %zu vertices (1 to 65536 fit a file)\n",
                         path.c_str(), mesh.Name().c_str(), mesh.Vertices().size());
            return false;
        }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
        return false;
    }
    long length = BeginSceneFile(file);
    long global = BeginChunk(file, kGlobalInfo);
    WriteColor(file, scene.ambient.r, scene.ambient.g, scene.ambient.b);
    WriteColor(file, scene.background.r, scene.background.g, scene.background.b);
    EndChunk(file, global, 0);
    for (const SceneLightSpec& light : scene.lights)
        WriteLight(file, light);
    for (const SceneCameraSpec& camera : scene.cameras)
        WriteCamera(file, camera);
    for (const MeshBuilder& mesh : scene.meshes)
        WriteMesh(file, mesh);
    EndChunk(file, length, 0);
    bool ok = std::ferror(file) == 0;
    if (std::fclose(file) != 0)
        ok = false;
    if (!ok)
        std::fprintf(stderr, "%s: writing failed\n", path.c_str());
    return ok;
}

Point3 ParsePoint(const std::string& text, const std::string& where) {
    Point3 p;
    float* parts[3] = {&p.x, &p.y, &p.z};
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        size_t comma = text.find(',', start);
        if ((i < 2) != (comma != std::string::npos))
            throw AssetError{where + ": a point is written x,y,z, not " + text};
        *parts[i] = ParseNumber(text.substr(start, comma - start), where);
        start = comma + 1;
    }
    return p;
}

Point3 PointValue(const AssetStatement& statement, const std::string& name) {
    return ParsePoint(statement.Text(name), statement.where + " (" + name + ")");
}

void ReadSceneFrame(const std::vector<AssetStatement>& source, SceneDescription& scene) {
    const AssetStatement& global = SingleStatement(source, "scene");
    scene.ambient = global.Rgb("ambient");
    scene.background = global.Rgb("background");
    for (const AssetStatement* line : StatementsNamed(source, "light")) {
        SceneLightSpec light;
        light.name = line->Text("name");
        light.position = PointValue(*line, "position");
        light.colour = line->Rgb("colour");
        std::string kind = line->Text("kind");
        if (kind == "spot") {
            light.spot = true;
            light.target = PointValue(*line, "target");
            light.cutoff = line->Number("cutoff");
            if (!(light.cutoff > 0 && light.cutoff <= 90))
                throw AssetError{line->where + ": a spot's cut-off is 0 to 90 degrees"};
        } else if (kind != "omni") {
            throw AssetError{line->where + ": a light is kind=omni or kind=spot"};
        }
        scene.lights.push_back(light);
    }
    for (const AssetStatement* line : StatementsNamed(source, "camera")) {
        SceneCameraSpec camera;
        camera.name = line->Text("name");
        camera.eye = PointValue(*line, "eye");
        camera.target = PointValue(*line, "target");
        camera.fov = line->Number("fov");
        camera.nearPlane = line->Number("near");
        camera.farPlane = line->Number("far");
        Point3 forward = Normalized(camera.target - camera.eye);
        if (Length(camera.target - camera.eye) <= 0 || std::fabs(forward.y) > 0.999f)
            throw AssetError{line->where + ": the camera must not look straight up or down"};
        scene.cameras.push_back(camera);
    }
}

Point3 FileCentre(const AssetStatement& place) {
    return PointValue(place, "shown") - PointValue(place, "moved");
}
