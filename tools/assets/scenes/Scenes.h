#pragma once

#include <string>

#include "SceneDescription.h"

// The show's two scenes, each built from its source in assets/scenes/. Throw AssetError
// on a source they cannot follow.
SceneDescription BuildDnaScene(const std::string& sourcePath);
SceneDescription BuildCubeScene(const std::string& sourcePath);
