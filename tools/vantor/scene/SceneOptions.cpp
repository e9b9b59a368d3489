#include "SceneOptions.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "scene/Matrix4.h"

namespace {

// "[NAME=]a,b,c,...": the name (empty when not given) and the numbers.
bool SplitOption(const std::string& value, std::string& name, std::vector<float>& numbers) {
    std::string list = value;
    std::size_t equals = value.find('=');
    name.clear();
    if (equals != std::string::npos) {
        name = value.substr(0, equals);
        list = value.substr(equals + 1);
    }
    numbers.clear();
    std::stringstream items(list);
    std::string item;
    while (std::getline(items, item, ',')) {
        char* end = nullptr;
        double number = std::strtod(item.c_str(), &end);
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

bool Orthonormal(const Matrix4& frame) {
    const float* m = frame.m;
    const Vector3 axes[3] = {{m[0], m[4], m[8]}, {m[1], m[5], m[9]}, {m[2], m[6], m[10]}};
    constexpr float kSlack = 1e-5f;
    for (int i = 0; i < 3; ++i) {
        for (int j = i; j < 3; ++j) {
            const float dot = axes[i].x * axes[j].x + axes[i].y * axes[j].y + axes[i].z * axes[j].z;
            if (!std::isfinite(dot) || std::fabs(dot - (i == j ? 1.0f : 0.0f)) > kSlack) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

bool AimCamera(Camera& camera, Vector3 eye, Vector3 target) {
    camera.frame->LookAt(eye, target, 0.0f);
    if (Orthonormal(*camera.frame)) {
        return false;
    }
    // Worked in double: the viewing axis is all but parallel to world up here.
    const double f[3] = {double(target.x) - eye.x, double(target.y) - eye.y,
                         double(target.z) - eye.z};
    const double fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    const double forward[3] = {f[0] / fl, f[1] / fl, f[2] / fl};
    const double reference[3] = {0, 0, -1};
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
    out->projectionGiven = n.size() >= 7;
    out->camera = std::move(camera);
    return true;
}

bool ParseLightOption(const std::string& value, int number, std::unique_ptr<Light>* out,
                      std::string* problem) {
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
        light->direction = new Vector3(Vector3(n[6], n[7], n[8]) - position);
        light->direction->Normalize();
        light->cutoff = n[9];
    }
    *out = std::move(light);
    return true;
}

bool ParseColourOption(const std::string& option, const std::string& value, Vector3* out,
                       std::string* problem) {
    std::string name;
    std::vector<float> n;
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
