/*
 * Parses the values of the camera, light and colour options into engine objects that a scene file
 * can hold. SplitOption cuts a value into an optional name and its numbers; each parser then
 * checks the count and ranges, and writes its result only once everything has passed, otherwise
 * setting problem and returning false. Much of the rest guards against float rounding: AimCamera
 * falls back to steadier ways of building a frame, and StoredSpotTarget looks for a point that
 * survives the reader's arithmetic.
 */
#include "SceneOptions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "scene/Matrix4.h"

namespace {

// "[NAME=]a,b,c,...": the name (empty when not given) and the numbers.
bool SplitOption(const std::string& value, std::string& name, std::vector<float>& numbers) {
    std::string list = value;
    // The first '=' ends the name: "Key=0,0,5" gives "Key" and 0, 0, 5. A second one lands among
    // the numbers and fails there.
    std::size_t equals = value.find('=');
    name.clear();
    if (equals != std::string::npos) {
        name = value.substr(0, equals);
        list = value.substr(equals + 1);
    }
    numbers.clear();
    // An empty list yields no items and succeeds with no numbers, so callers must check the count.
    std::stringstream items(list);
    std::string item;
    while (std::getline(items, item, ',')) {
        char* end = nullptr;
        double number = std::strtod(item.c_str(), &end);
        // The whole item must be a number, so "1x" fails. The test for empty is needed because
        // strtod on "" also stops at the terminator. The limit of 3e38 lies just under the largest
        // float, about 3.4e38, so the cast below cannot overflow.
        if (item.empty() || *end != '\0' || !std::isfinite(number) || std::fabs(number) > 3e38) {
            return false;
        }
        numbers.push_back(static_cast<float>(number));
    }
    // "1,2," would otherwise pass as "1,2".
    return list.empty() || list.back() != ',';
}

std::string Quoted(const std::string& option, const std::string& value) {
    return option + " '" + value + "'";
}

bool IsColour(float r, float g, float b) {
    return r >= 0 && r <= 1 && g >= 0 && g <= 1 && b >= 0 && b <= 1;
}

// Whether the frame's first three columns are unit vectors at right angles, within 1e-5. It tells
// AimCamera when LookAt lost its precision.
bool Orthonormal(const Matrix4& frame) {
    const float* m = frame.m;
    const Vector3 axes[3] = {{m[0], m[4], m[8]}, {m[1], m[5], m[9]}, {m[2], m[6], m[10]}};
    constexpr float kSlack = 1e-5f;
    for (int i = 0; i < 3; ++i) {
        // Starting at i covers each pair once: a column with itself must give 1, two different
        // columns 0.
        for (int j = i; j < 3; ++j) {
            const float dot = axes[i].x * axes[j].x + axes[i].y * axes[j].y + axes[i].z * axes[j].z;
            // NaN compares false with everything, so without isfinite a frame full of NaN would
            // pass.
            if (!std::isfinite(dot) || std::fabs(dot - (i == j ? 1.0f : 0.0f)) > kSlack) {
                return false;
            }
        }
    }
    return true;
}

// The unit vector from one point to another, worked in double and scaled by its
// largest part first: in float the difference of points far out overflows and
// the length of a tiny one underflows to 0. False when it has no direction.
bool UnitDirection(Vector3 from, Vector3 to, double unit[3]) {
    const double d[3] = {double(to.x) - from.x, double(to.y) - from.y, double(to.z) - from.z};
    const double largest = std::max({std::fabs(d[0]), std::fabs(d[1]), std::fabs(d[2])});
    if (!(largest > 0) || !std::isfinite(largest)) {
        return false;
    }
    // For a difference of (3e-30, 4e-30, 0) the scaled parts are 0.75, 1 and 0, the length 1.25
    // and the result (0.6, 0.8, 0); squared as floats, the parts would have vanished.
    const double s[3] = {d[0] / largest, d[1] / largest, d[2] / largest};
    const double length = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
    for (int i = 0; i < 3; ++i) {
        unit[i] = s[i] / length;
    }
    return true;
}

} // namespace

// Tries three ways in turn and keeps the first whose frame is orthonormal. Returns true only when
// the last was needed, that is when the view is all but vertical; ParseCameraOption passes this on
// as vertical.
bool AimCamera(Camera& camera, Vector3 eye, Vector3 target) {
    camera.frame->LookAt(eye, target, 0.0f);
    if (Orthonormal(*camera.frame)) {
        return false;
    }
    // Points far out or very close together: aimed along the unit direction from
    // the origin, then moved to the eye, so that no difference is taken in float.
    double forward[3] = {0, 0, -1};
    // When there is no direction, forward keeps its starting value, straight along -Z.
    UnitDirection(eye, target, forward);
    camera.frame->LookAt(Vector3(0, 0, 0),
                         Vector3(float(forward[0]), float(forward[1]), float(forward[2])), 0.0f);
    // Must follow LookAt, which was given the origin as the eye.
    camera.frame->SetPosition(eye.x, eye.y, eye.z);
    if (Orthonormal(*camera.frame)) {
        return false;
    }
    // Worked in double: the viewing axis is all but parallel to world up here.
    const double reference[3] = {0, 0, -1};
    // The part of -Z that lies along forward is taken out, which leaves an up vector at right
    // angles to it. Since forward is close to +Y or -Y here, little is removed and the length
    // stays well above 0. Looking straight down, (0,-1,0), gives up (0,0,-1) and side (-1,0,0).
    const double along = reference[2] * forward[2];
    double up[3] = {reference[0] - along * forward[0], reference[1] - along * forward[1],
                    reference[2] - along * forward[2]};
    const double ul = std::sqrt(up[0] * up[0] + up[1] * up[1] + up[2] * up[2]);
    for (double& u : up) {
        u /= ul;
    }
    // Column 0 is up x forward, as LookAt makes it.
    const double side[3] = {up[1] * forward[2] - forward[1] * up[2],
                            forward[0] * up[2] - up[0] * forward[2],
                            up[0] * forward[1] - forward[0] * up[1]};
    float* m = camera.frame->m;
    // Only the three axis columns are replaced; column 3 keeps the position set above.
    for (int row = 0; row < 3; ++row) {
        m[4 * row + 0] = float(side[row]);
        m[4 * row + 1] = float(up[row]);
        m[4 * row + 2] = float(forward[row]);
    }
    return true;
}

bool ParseCameraOption(const std::string& value, int number, CameraOption* out,
                       std::string* problem) {
    std::string name;
    std::vector<float> n;
    if (!SplitOption(value, name, n) || (n.size() != 6 && n.size() != 7 && n.size() != 9)) {
        *problem = Quoted("--camera", value) +
                   ": write [NAME=]EX,EY,EZ,TX,TY,TZ[,FOV[,NEAR,FAR]] (6, 7 or 9 numbers)";
        return false;
    }
    const Vector3 eye(n[0], n[1], n[2]);
    const Vector3 target(n[3], n[4], n[5]);
    // Compared as floats, after rounding: 16777216 and 16777217 become the same float and count as
    // the same place.
    if (eye.x == target.x && eye.y == target.y && eye.z == target.z) {
        *problem = Quoted("--camera", value) + ": the eye is the point it looks at";
        return false;
    }
    const float fov = n.size() >= 7 ? n[6] : 45.0f;
    if (!(fov > 0 && fov < 180)) {
        *problem = Quoted("--camera", value) +
                   ": the field of view lies between 0 and 180 degrees, both excluded";
        return false;
    }
    if (name.empty()) {
        name = "Camera" + std::to_string(number);
    }
    auto camera = std::make_unique<Camera>(name.c_str());
    // With 6 or 7 numbers the clipping planes stay as the Camera constructor set them.
    if (n.size() == 9) {
        if (!(n[7] > 0)) {
            *problem = Quoted("--camera", value) + ": NEAR must be more than 0";
            return false;
        }
        if (!(n[8] > n[7])) {
            *problem = Quoted("--camera", value) + ": FAR must be more than NEAR";
            return false;
        }
        camera->nearPlane = n[7];
        camera->farPlane = n[8];
    }
    camera->fov = fov;
    out->vertical = AimCamera(*camera, eye, target);
    // True as soon as FOV is given, even without NEAR and FAR.
    out->projectionGiven = n.size() >= 7;
    out->camera = std::move(camera);
    return true;
}

namespace {

// The point a spot file stores for the spot at position shining along unit: one
// from which the reader, working in float, gets unit back. Far out, the gap
// between floats is so wide that no stored point gives a direction whose length
// float can square: false then.
bool StoredSpotTarget(Vector3 position, const double unit[3], Vector3* target, Vector3* direction) {
    const Vector3 wanted{float(unit[0]), float(unit[1]), float(unit[2])};
    // Steps away from the position until the sum moves in float. At x = 1e9 neighbouring floats
    // are 64 apart: shining along +X, reaches 1 and 16 round back to 1e9, while 256 lands exactly
    // and reads back as (1,0,0).
    for (double reach = 1; reach < 1e20; reach *= 16) {
        const Vector3 point{float(position.x + unit[0] * reach),
                            float(position.y + unit[1] * reach),
                            float(position.z + unit[2] * reach)};
        Vector3 read = point - position; // as the reader takes it
        // The point rounded back onto the position and so gives no direction; a longer reach may
        // still clear the gap.
        if (read.x == 0 && read.y == 0 && read.z == 0) {
            continue;
        }
        read.Normalize();
        const float along = read.x * wanted.x + read.y * wanted.y + read.z * wanted.z;
        // The lower bound accepts a direction up to about a quarter of a degree off; the upper one
        // and isfinite refuse a vector that Normalize could not bring to length 1.
        if (std::isfinite(along) && along > 0.99999f && along < 1.00001f) {
            *target = point;
            *direction = read;
            return true;
        }
    }
    return false;
}

} // namespace

bool ParseLightOption(const std::string& value, int number, std::unique_ptr<Light>* out,
                      std::string* problem, Vector3* spotTarget) {
    std::string name;
    std::vector<float> n;
    if (!SplitOption(value, name, n) || (n.size() != 3 && n.size() != 6 && n.size() != 10)) {
        *problem = Quoted("--light", value) +
                   ": write [NAME=]X,Y,Z[,R,G,B] or [NAME=]X,Y,Z,R,G,B,TX,TY,TZ,CUTOFF "
                   "(3, 6 or 10 numbers)";
        return false;
    }
    if (n.size() >= 6 && !IsColour(n[3], n[4], n[5])) {
        *problem = Quoted("--light", value) + ": the colour's parts lie between 0 and 1";
        return false;
    }
    const Vector3 position(n[0], n[1], n[2]);
    if (n.size() == 10) {
        // Tested apart from the direction search below, so that this plain mistake gets its own
        // message.
        if (n[6] == position.x && n[7] == position.y && n[8] == position.z) {
            *problem = Quoted("--light", value) + ": the spot shines at its own position";
            return false;
        }
        if (!(n[9] > 0 && n[9] <= 90)) {
            *problem = Quoted("--light", value) +
                       ": a spot's cut-off lies between 0 (excluded) and 90 degrees";
            return false;
        }
    }
    if (name.empty()) {
        name = "Light" + std::to_string(number);
    }
    auto light = std::make_unique<Light>(name.c_str());
    *light->position = position;
    *light->color = n.size() >= 6 ? Vector3(n[3], n[4], n[5]) : Vector3(1, 1, 1);
    if (n.size() == 10) {
        light->spot = true;
        double unit[3];
        Vector3 target;
        Vector3 direction;
        // UnitDirection must come first, since it fills the unit that StoredSpotTarget works from.
        if (!UnitDirection(position, Vector3(n[6], n[7], n[8]), unit) ||
            !StoredSpotTarget(position, unit, &target, &direction)) {
            *problem = Quoted("--light", value) +
                       ": a spot this far out has no direction a scene file can hold";
            return false;
        }
        // The direction as the reader will compute it from the stored point, not the exact one, so
        // the light in memory matches the one loaded from the file.
        light->direction = new Vector3(direction);
        // Callers that do not write a file may pass null here.
        if (spotTarget != nullptr) {
            *spotTarget = target;
        }
        light->cutoff = n[9];
    }
    *out = std::move(light);
    return true;
}

bool ParseColourOption(const std::string& option, const std::string& value, Vector3* out,
                       std::string* problem) {
    std::string name;
    std::vector<float> n;
    // Colours take no name, so "Red=1,0,0" is refused along with a wrong count.
    if (!SplitOption(value, name, n) || !name.empty() || n.size() != 3) {
        *problem = Quoted(option, value) + ": write R,G,B";
        return false;
    }
    if (!IsColour(n[0], n[1], n[2])) {
        *problem = Quoted(option, value) + ": the colour's parts lie between 0 and 1";
        return false;
    }
    *out = Vector3(n[0], n[1], n[2]);
    return true;
}
