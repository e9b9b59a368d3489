#include <cmath>

#include "Scenes.h"

namespace {
constexpr float kPi = 3.14159265359f;

struct HelixShape {
    float turns, radius, height, strandRadius, strandOffsetDegrees, rungRadius;
    int strandSides, stepsPerTurn, rungsPerTurn, rungSides;
};

Vector3 OnHelix(const HelixShape& h, float turnsFromBottom, float phase) {
    float angle = 2 * kPi * turnsFromBottom + phase;
    float y = h.height * (turnsFromBottom / h.turns - 0.5f);
    return {h.radius * std::cos(angle), y, h.radius * std::sin(angle)};
}

// One strand: a tube that winds round the vertical axis. Its rings are oriented by the
// direction out from the axis, which is never along the strand.
void AddStrand(MeshBuilder& mesh, const HelixShape& h, float phase) {
    std::vector<Vector3> path, side;
    int steps = static_cast<int>(std::lround(h.turns * h.stepsPerTurn));
    for (int i = 0; i <= steps; ++i) {
        float turn = h.turns * i / steps;
        Vector3 p = OnHelix(h, turn, phase);
        path.push_back(p);
        side.push_back(Vector3{p.x, 0, p.z});
    }
    mesh.AddTube(path, side, h.strandRadius, h.strandSides);
}

} // namespace

// A DNA double helix standing on the vertical axis, so that the part's spin about the
// mesh's vertical axis turns it in place: two strands offset round the axis (the minor and
// major grooves) and the base-pair rungs between them, all in one mesh.
SceneDescription BuildDnaScene(const std::string& sourcePath) {
    AssetSource source = ReadAssetFile(sourcePath);
    CheckKeywords(source, {"scene", "place", "helix", "light", "camera"});
    SceneDescription description;
    ReadSceneFrame(source, description);
    const AssetStatement& line = SingleStatement(source, "helix");
    HelixShape h;
    h.turns = line.Number("turns");
    h.radius = line.Number("radius");
    h.height = line.Number("height");
    h.strandRadius = line.Number("strandRadius");
    h.strandSides = line.Integer("strandSides");
    h.stepsPerTurn = line.Integer("stepsPerTurn");
    h.strandOffsetDegrees = line.Number("strandOffset");
    h.rungsPerTurn = line.Integer("rungsPerTurn");
    h.rungRadius = line.Number("rungRadius");
    h.rungSides = line.Integer("rungSides");
    Require(line, h.turns > 0 && h.turns <= 20, {"turns"}, "turns is more than 0, at most 20");
    Require(line, h.radius > 0, {"radius"}, "radius is more than 0");
    Require(line, h.height > 0, {"height"}, "height is more than 0");
    Require(line, h.strandRadius > 0, {"strandRadius"}, "strandRadius is more than 0");
    Require(line, h.strandSides >= 3 && h.strandSides <= 64, {"strandSides"},
            "strandSides is 3 to 64");
    Require(line, h.stepsPerTurn >= 4 && h.stepsPerTurn <= 256, {"stepsPerTurn"},
            "stepsPerTurn is 4 to 256");
    Require(line, h.rungsPerTurn >= 0 && h.rungsPerTurn <= 64, {"rungsPerTurn"},
            "rungsPerTurn is 0 to 64");
    Require(line, h.rungSides >= 3 && h.rungSides <= 64, {"rungSides"}, "rungSides is 3 to 64");

    MeshBuilder mesh(line.Text("name"));
    float offset = h.strandOffsetDegrees * kPi / 180;
    AddStrand(mesh, h, 0);
    AddStrand(mesh, h, offset);
    // Rungs run from strand to strand through the axis side of the pair, each ending
    // inside the strands' tubes; none at the very ends, where the caps are.
    int rungs = static_cast<int>(std::lround(h.turns * h.rungsPerTurn));
    for (int i = 1; i < rungs; ++i) {
        float turn = h.turns * i / rungs;
        Vector3 a = OnHelix(h, turn, 0), b = OnHelix(h, turn, offset);
        Vector3 inset = Normalized(b - a) * (h.strandRadius * 0.5f);
        mesh.AddBar(a + inset, b - inset, h.rungRadius, h.rungSides);
    }
    mesh.Translate(FileCentre(SingleStatement(source, "place")));
    CheckEveryValueRead(source);
    description.scene->AddMesh(mesh.MakeMesh());
    description.meshWhere = line.where;
    return description;
}
