#include <algorithm>
#include <cmath>

#include "Scenes.h"

namespace {

float SmoothStep(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

struct CubeShape {
    float size;     // half the side
    float rounding; // radius of the rounded edges, as a share of the half side
    float panel, panelHeight, panelBevel; // raised square on each face
    float inset, insetDepth;              // a square sunk into the middle of the panel
    int grid = 4;                         // evenly spread rows across a face
    int roundingRows = 3; // extra rows round each edge; the bevels get a third as many
};

// Positions along one side of a face: evenly spread, with extra rows where the surface
// bends (the rounded edge and the panel's bevels) so that those stay smooth.
std::vector<float> Ticks(const CubeShape& c) {
    std::vector<float> ticks;
    for (int i = 0; i <= c.grid; ++i)
        ticks.push_back(-1 + 2.0f * i / c.grid);
    auto addBand = [&](float from, float to, int count) {
        for (int i = 0; i <= count; ++i) {
            float t = from + (to - from) * i / count;
            ticks.push_back(t);
            ticks.push_back(-t);
        }
    };
    int bevelRows = std::max(1, c.roundingRows / 3);
    addBand(1 - c.rounding, 1, c.roundingRows);
    addBand(c.panel, c.panel + c.panelBevel, bevelRows);
    addBand(c.inset, c.inset + c.panelBevel * 0.5f, bevelRows);
    std::sort(ticks.begin(), ticks.end());
    std::vector<float> unique;
    for (float t : ticks)
        if (unique.empty() || t - unique.back() > 0.004f)
            unique.push_back(t);
    unique.back() = 1;
    unique.front() = -1;
    return unique;
}

// Height of the face's relief at (u, v), both -1 to 1 across the face.
float Relief(const CubeShape& c, float u, float v) {
    float d = std::max(std::fabs(u), std::fabs(v));
    float raised = 1 - SmoothStep(c.panel, c.panel + c.panelBevel, d);
    float sunk = 1 - SmoothStep(c.inset, c.inset + c.panelBevel * 0.5f, d);
    return c.panelHeight * raised - c.insetDepth * sunk;
}

// A point of the unit cube's surface moved onto the rounded cube: the inner box keeps
// its flat faces, and everything within `rounding` of an edge bends round it.
Vector3 Rounded(const CubeShape& c, Vector3 onCube) {
    float inner = 1 - c.rounding;
    Vector3 core{std::clamp(onCube.x, -inner, inner), std::clamp(onCube.y, -inner, inner),
                 std::clamp(onCube.z, -inner, inner)};
    return core + Normalized(onCube - core) * c.rounding;
}

void AddRoundedCube(MeshBuilder& mesh, const CubeShape& c, Vector3 centre) {
    std::vector<float> ticks = Ticks(c);
    int n = static_cast<int>(ticks.size());
    // Each face: its normal and two axes across it.
    const Vector3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& face : faces) {
        Vector3 normal = face[0], across = face[1], up = face[2];
        u32 first = static_cast<u32>(mesh.Vertices().size());
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                float u = ticks[i], v = ticks[j];
                Vector3 onCube = normal + across * u + up * v;
                Vector3 p = Rounded(c, onCube) + normal * Relief(c, u, v);
                mesh.AddVertex(centre + p * c.size);
            }
        for (int j = 0; j + 1 < n; ++j)
            for (int i = 0; i + 1 < n; ++i) {
                u32 a = first + j * n + i;
                mesh.AddQuad(a, a + 1, a + n + 1, a + n, normal);
            }
    }
}

} // namespace

// A rounded cube with a raised panel on each face and a square sunk into each panel
// (enough bends for the environment map to slide over as the part moves and turns it),
// with two smaller such cubes on rods above and below it.
SceneDescription BuildCubeScene(const std::string& sourcePath) {
    AssetSource source = ReadAssetFile(sourcePath);
    CheckKeywords(source, {"scene", "place", "cube", "satellites", "light", "camera"});
    SceneDescription description;
    ReadSceneFrame(source, description);
    const AssetStatement& line = SingleStatement(source, "cube");
    CubeShape c;
    c.size = line.Number("size");
    c.rounding = line.Number("rounding");
    c.panel = line.Number("panel");
    c.panelHeight = line.Number("panelHeight");
    c.panelBevel = line.Number("panelBevel");
    c.inset = line.Number("inset");
    c.insetDepth = line.Number("insetDepth");
    c.grid = line.Integer("grid");
    c.roundingRows = line.Integer("roundingRows");
    Require(line, c.size > 0, {"size"}, "size is more than 0");
    Require(line, c.rounding > 0 && c.rounding < 0.5f, {"rounding"},
            "rounding lies between 0 and 0.5 (a share of the half side)");
    Require(line, c.grid >= 2 && c.grid <= 64, {"grid"}, "grid is 2 to 64");
    Require(line, c.roundingRows >= 1 && c.roundingRows <= 16, {"roundingRows"},
            "roundingRows is 1 to 16");
    Require(line, c.inset > 0, {"inset"}, "inset is more than 0");
    Require(line, c.inset + c.panelBevel < c.panel, {"inset", "panelBevel", "panel"},
            "the inset sits inside the panel (inset + panelBevel < panel)");
    Require(line, c.panel + c.panelBevel < 1 - c.rounding, {"panel", "panelBevel", "rounding"},
            "the panel sits inside the flat part of the face (panel + panelBevel < 1 - rounding)");

    MeshBuilder mesh(line.Text("name"));
    AddRoundedCube(mesh, c, Vector3{0, 0, 0});

    // Two smaller cubes on rods above and below the big one. The part's path
    // is taller than any view its far plane allows, so they keep the object in sight while
    // the big cube passes out of the picture at the extremes of the path.
    const AssetStatement& moons = SingleStatement(source, "satellites");
    float distance = moons.Number("distance"), rod = moons.Number("rod");
    CubeShape small = c;
    small.size = moons.Number("size");
    small.grid = moons.Integer("grid");
    small.roundingRows = moons.Integer("roundingRows");
    Require(moons, distance > c.size + small.size, {"distance", "size"},
            "the satellites sit clear of the cube (distance > the cube's size + size)");
    Require(moons, rod > 0 && rod < small.size * 0.5f, {"rod", "size"},
            "the rod is thinner than the satellites (0 < rod < size / 2)");
    Require(moons, small.grid >= 2 && small.grid <= 64, {"grid"}, "grid is 2 to 64");
    Require(moons, small.roundingRows >= 1 && small.roundingRows <= 16, {"roundingRows"},
            "roundingRows is 1 to 16");
    for (float side : {1.0f, -1.0f}) {
        AddRoundedCube(mesh, small, Vector3{0, side * distance, 0});
        mesh.AddBar(Vector3{0, side * c.size * 0.9f, 0},
                    Vector3{0, side * (distance - small.size * 0.9f), 0}, rod, 12);
    }
    mesh.TurnAboutVertical(line.Number("turn", 0));
    mesh.Translate(FileCentre(SingleStatement(source, "place")));
    CheckEveryValueRead(source);
    description.scene->AddMesh(mesh.MakeMesh());
    description.meshWhere = line.where;
    return description;
}
