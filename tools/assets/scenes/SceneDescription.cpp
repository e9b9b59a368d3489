/*
 * Turns the parsed lines of a scene source into a Scene, with a layout record kept beside it, and
 * writes the result to disk. ReadSceneFrame drives the reading: it sets the two scene colours,
 * then hands light and camera lines to their readers, which fill one object and pass it to the
 * scene. Points go through PointValue and ParsePoint, so a bad coordinate is reported with its
 * line and value name. Mistakes in the source are thrown as AssetError, while WriteSvx reports its
 * own with a message and false.
 */
#include "SceneDescription.h"

#include <cmath>
#include <cstdio>

#include "atomic_file/AtomicFile.h"

namespace {

Vector3 AsVector(Colour colour) {
    return {colour.r, colour.g, colour.b};
}

// The frame that Matrix4::LookAt builds towards a target with no roll: column 2 the
// viewing direction, column 1 the world's up made square to it, column 0 their cross
// product, column 3 the eye. Built with the shapes' Normalized, which multiplies by the
// reciprocal of a length where LookAt divides by it: the data files were made so, and for
// the cube's camera the two differ in the last place of two of its axes.
void LookFromTo(Camera& camera, Vector3 eye, Vector3 target) {
    Vector3 forward = Normalized(target - eye);
    // The dot product of the world's up with forward is just forward.y, so this removes the part
    // of up that lies along the view. A forward of (0, 0.6, 0.8) leaves (0, 0.64, -0.48), which
    // becomes (0, 0.8, -0.6). A vertical forward would leave nothing to normalise, hence
    // ReadCamera's test before the call.
    Vector3 up = Normalized(Vector3(0, 1, 0) - forward * forward.y);
    Vector3 side = CrossProduct(up, forward);
    const Vector3 columns[4] = {side, up, forward, eye};
    // The matrix is stored row by row, so a column's x, y and z lie four floats apart. Elements 12
    // to 15 are not touched here.
    float* m = camera.frame->m;
    for (int column = 0; column < 4; ++column) {
        m[column] = columns[column].x;
        m[4 + column] = columns[column].y;
        m[8 + column] = columns[column].z;
    }
}

void ReadLight(const AssetStatement& line, SceneDescription& description) {
    std::string name = line.Text("name");
    Vector3 position = PointValue(line, "position");
    Colour colour = line.Rgb("colour");
    std::string kind = line.Text("kind");
    // Held by unique_ptr until the end, so that a throw from the spot's checks below frees the
    // light.
    auto light = std::make_unique<Light>(name.c_str());
    *light->position = position;
    *light->color = AsVector(colour);
    if (kind == "spot") {
        Vector3 target = PointValue(line, "target");
        light->cutoff = line.Number("cutoff");
        // Written as a negated range so that a NaN is refused too; 0 is refused and 90 accepted.
        if (!(light->cutoff > 0 && light->cutoff <= 90))
            throw AssetError{line.where + ": a spot's cut-off is 0 to 90 degrees"};
        light->spot = true;
        light->direction = new Vector3(target - position);
        light->direction->Normalize();
        // The normalised direction no longer tells how far away the target was, so the point
        // itself is kept, keyed by the light's address, which release() below leaves unchanged.
        description.layout.spotTargets[light.get()] = target;
    } else if (kind != "omni") {
        throw AssetError{line.where + ": a light is kind=omni or kind=spot"};
    }
    description.scene->AddLight(light.release());
}

void ReadCamera(const AssetStatement& line, SceneDescription& description) {
    std::string name = line.Text("name");
    Vector3 eye = PointValue(line, "eye");
    Vector3 target = PointValue(line, "target");
    auto camera = std::make_unique<Camera>(name.c_str());
    camera->fov = line.Number("fov");
    camera->nearPlane = line.Number("near");
    camera->farPlane = line.Number("far");
    Vector3 forward = Normalized(target - eye);
    // The length needs its own test: with eye and target equal, Normalized gives a zero vector,
    // whose y would pass the second one. The limit of 0.999 refuses views within about 2.6 degrees
    // of the vertical.
    if (Length(target - eye) <= 0 || std::fabs(forward.y) > 0.999f)
        throw AssetError{line.where + ": the camera must not look straight up or down"};
    LookFromTo(*camera, eye, target);
    description.layout.cameraTargets[camera.get()] = target;
    description.scene->AddCamera(camera.release());
}

} // namespace

bool WriteSvx(const std::string& path, const SceneDescription& description) {
    // Checked before the file is opened, so a mesh that does not fit leaves the output path alone.
    for (const Mesh* mesh = description.scene->meshes; mesh != nullptr; mesh = mesh->next)
        if (mesh->vertexCount > 65536 || mesh->vertexCount == 0) {
            std::fprintf(stderr, "%s: mesh %s has %u vertices (1 to 65536 fit a file)\n",
                         description.meshWhere.c_str(), mesh->name, mesh->vertexCount);
            return false;
        }
    std::string problem;
    const bool ok = WriteFileAtomically(
        path,
        [&](std::FILE* file) { return WriteScene(file, *description.scene, description.layout); },
        &problem);
    if (!ok)
        std::fprintf(stderr, "%s: cannot be written: %s\n", path.c_str(), problem.c_str());
    return ok;
}

Vector3 ParsePoint(const std::string& text, const std::string& where) {
    Vector3 p;
    float* parts[3] = {&p.x, &p.y, &p.z};
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        size_t comma = text.find(',', start);
        // The first two numbers must be followed by a comma and the third must not: "1,2" fails at
        // the second number, "1,2,3,4" at the third.
        if ((i < 2) != (comma != std::string::npos))
            throw AssetError{where + ": a point is written x,y,z, not " + text};
        *parts[i] = ParseNumber(text.substr(start, comma - start), where);
        // After the last number comma is npos and this wraps to 0, but the loop ends before start
        // is used again.
        start = comma + 1;
    }
    return p;
}

Vector3 PointValue(const AssetStatement& statement, const std::string& name) {
    return ParsePoint(statement.Text(name), statement.where + " (" + name + ")");
}

void ReadSceneFrame(const AssetSource& source, SceneDescription& description) {
    const AssetStatement& global = SingleStatement(source, "scene");
    description.scene->ambient = new Vector3(AsVector(global.Rgb("ambient")));
    description.scene->background = new Vector3(AsVector(global.Rgb("background")));
    for (const AssetStatement* line : StatementsNamed(source, "light"))
        ReadLight(*line, description);
    for (const AssetStatement* line : StatementsNamed(source, "camera"))
        ReadCamera(*line, description);
}

Vector3 FileCentre(const AssetStatement& place) {
    // A shape shown at 10,0,5 and moved by 4,0,0 is kept at 6,0,5.
    return PointValue(place, "shown") - PointValue(place, "moved");
}

void Require(const AssetStatement& line, bool holds, std::initializer_list<const char*> names,
             const std::string& rule) {
    if (holds) {
        return;
    }
    std::string values;
    for (const char* name : names) {
        // A value the line does not give is still named in the message, with nothing after its
        // equals sign.
        const auto value = line.values.find(name);
        values += " " + std::string(name) + "=" + (value != line.values.end() ? value->second : "");
    }
    throw AssetError{line.where + ": " + line.keyword + values + ": " + rule};
}
