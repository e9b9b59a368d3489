#pragma once

#include <string>
#include <vector>

#include "scene/Scene.h"

// One line of JSON describing a loaded scene, lists head first:
// {"ok":..,"errors":[..],"ambient":..,"background":..,"meshes":[..],"lights":[..],"cameras":[..]}
// Floats are printed with %.9g, which a 32-bit float survives; values that JSON
// cannot hold (NaN, infinities, which damaged files may carry) are printed as null.
// Names are bytes: quotes, backslashes, control bytes and bytes from 0x80 up are
// written as escapes, so the line is valid JSON whatever the file held.
std::string SceneToJson(bool ok, const std::vector<std::string>& errors, const Scene& scene);
