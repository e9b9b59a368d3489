#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "AssetSettings.h"
#include "MeshBuilder.h"
#include "scene/Scene.h"
#include "scene/SceneWriter.h"

// What one scene file holds, in the engine's axes (y up): the scene, every list added in
// file order, and how the file lays it out (lights and cameras before the meshes, each
// spot's and camera's target as the source gives it).
struct SceneDescription {
    SceneDescription() { layout.meshesLast = true; }

    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    SceneWriteOptions layout;
    std::string meshWhere; // the source line that made the mesh, for messages
};

// Writes the scene as an SVX file; false with a message on standard error when the file
// cannot be written or a mesh does not fit the format (more than 65536 vertices).
bool WriteSvx(const std::string& path, const SceneDescription& description);

// "x,y,z" into a point; throws AssetError.
Vector3 ParsePoint(const std::string& text, const std::string& where);
Vector3 PointValue(const AssetStatement& statement, const std::string& name);

// The shared lines of a scene source: "scene ambient= background=", "light ..." and
// "camera ..." lines.
void ReadSceneFrame(const AssetSource& source, SceneDescription& description);

// The scene sources build each shape where it is seen in the show and say how the part
// moves it after loading ("place shown=x,y,z moved=dx,dy,dz"): the file keeps the shape
// at shown - moved, so that the part's move brings it back to where the camera looks.
Vector3 FileCentre(const AssetStatement& place);

// Stops the build at a line whose values break one of its rules, naming each value as
// the source wrote it: "cubo.txt:17: cube rounding=0.9: rounding lies between 0 and 0.5".
void Require(const AssetStatement& line, bool holds, std::initializer_list<const char*> names,
             const std::string& rule);
