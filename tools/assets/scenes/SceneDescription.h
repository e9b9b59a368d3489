#pragma once

#include <string>
#include <vector>

#include "AssetSettings.h"
#include "MeshBuilder.h"

// What one scene file holds, in the engine's axes (y up); the writer converts to the
// file's axes. Lists are kept in file order: the engine's lists start with the last
// section of each kind.
struct SceneLightSpec {
    std::string name;
    Point3 position;
    Colour colour;
    bool spot = false;
    Point3 target;    // spot lights only
    float cutoff = 0; // degrees, spot lights only
};

struct SceneCameraSpec {
    std::string name;
    Point3 eye;
    Point3 target;
    float fov = 45, nearPlane = 0.1f, farPlane = 1000;
};

struct SceneDescription {
    Colour ambient;
    Colour background;
    std::vector<SceneLightSpec> lights;
    std::vector<SceneCameraSpec> cameras;
    std::vector<MeshBuilder> meshes;
};

// Writes the scene as an SVX file; false with a message on standard error when the file
// cannot be written or a mesh does not fit the format (more than 65536 vertices).
bool WriteSvx(const std::string& path, const SceneDescription& scene);

// "x,y,z" into a point; throws AssetError.
Point3 ParsePoint(const std::string& text, const std::string& where);
Point3 PointValue(const AssetStatement& statement, const std::string& name);

// The shared lines of a scene source: "scene ambient= background=", "light ..." and
// "camera ..." lines.
void ReadSceneFrame(const std::vector<AssetStatement>& source, SceneDescription& scene);

// The scene sources build each shape where it is seen in the show and say how the part
// moves it after loading ("place shown=x,y,z moved=dx,dy,dz"): the file keeps the shape
// at shown - moved, so that the part's move brings it back to where the camera looks.
Point3 FileCentre(const AssetStatement& place);
