#pragma once

#include <memory>
#include <string>

#include "scene/Camera.h"
#include "scene/Light.h"
#include "scene/Vector3.h"

// The scene objects `vantor scene` takes on its command line, each checked so that
// only what the show can use is made. Each parser returns false with the problem
// (naming the option and its value) for a wrong argument.

// The forms of the values, for the commands' usage texts (literals, so that a usage
// can be one literal made of them).
#define VANTOR_CAMERA_FORM                                                                         \
    "CAMERA is [NAME=]EX,EY,EZ,TX,TY,TZ[,FOV[,NEAR,FAR]]: the eye E looking at the target T\n"     \
    "(which it must not be), a field of view of FOV degrees (45 unless given, between 0\n"         \
    "and 180) and the clipping distances NEAR and FAR (5 and 1000, 0 < NEAR < FAR).\n"
#define VANTOR_LIGHT_FORM                                                                          \
    "LIGHT is [NAME=]X,Y,Z[,R,G,B] for an omni light at X,Y,Z (white unless coloured), or\n"       \
    "[NAME=]X,Y,Z,R,G,B,TX,TY,TZ,CUTOFF for a spot shining at T with a cut-off of CUTOFF\n"        \
    "degrees (more than 0, at most 90). Colours are R,G,B with each part 0 to 1.\n"

// "[NAME=]EX,EY,EZ,TX,TY,TZ[,FOV[,NEAR,FAR]]": a camera at E looking at T, field of
// view 45 degrees, near 5 and far 1000 unless given. The eye must differ from the
// target, the field of view lie in (0, 180), 0 < NEAR < FAR. projectionGiven tells
// whether FOV was given.
struct CameraOption {
    std::unique_ptr<Camera> camera;
    bool projectionGiven = false;
    bool vertical = false; // looks straight up or down
};
bool ParseCameraOption(const std::string& value, int number, CameraOption* out,
                       std::string* problem);

// "[NAME=]X,Y,Z[,R,G,B]" an omni light (white unless coloured), or
// "[NAME=]X,Y,Z,R,G,B,TX,TY,TZ,CUTOFF" a spot shining at T with a cut-off in (0, 90]
// degrees. Colours lie in 0 to 1.
// spotTarget, when given, receives the point the file stores for a spot (its
// writer's spotTargets): one the reader gets the spot's direction back from.
bool ParseLightOption(const std::string& value, int number, std::unique_ptr<Light>* out,
                      std::string* problem, Vector3* spotTarget = nullptr);

// "R,G,B", each 0 to 1.
bool ParseColourOption(const std::string& option, const std::string& value, Vector3* out,
                       std::string* problem);

// The frame Matrix4::LookAt builds, unless that cannot be square (a camera looking
// straight up or down has no world up to keep): then its up axis is made from -Z, the
// way the scene's far side lies, so that the frame stays orthonormal. True when it
// had to.
bool AimCamera(Camera& camera, Vector3 eye, Vector3 target);
