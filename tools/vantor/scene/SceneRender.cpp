// vantor scene render FILE.svx -o OUT.png [--size WxH] [--camera CAMERA] [--look LOOK] [--quiet]:
// one picture of a scene file drawn headless by the show's renderer, as its part
// shows it, for a look at a scene without starting the show.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "SceneOptions.h"
#include "SceneSubcommands.h"
#include "gl/Gl.h"
#include "parts/SceneLook.h"
#include "parts/ScenePreview.h"
#include "platform/MessageBox.h"
#include "scene/Light.h"
#include "scene/Scene.h"
#include "scene/SceneReader.h"
#include "vantor/cli/FileNames.h"
#include "vantor/cli/FileProblems.h"
#include "vantor/cli/OutputChecks.h"
#include "vantor/cli/PngOutput.h"
#include "vantor/show/OffscreenGl.h"

namespace {

const char* const kCommand = "vantor scene render";
// The show's frame, and the band its parts draw into: 100 pixels above its bottom
// and 80 below its top.
constexpr int kFrameWidth = 640, kFrameHeight = 480;
constexpr int kBandBottom = 100, kBandHeight = 300;
constexpr int kLargestSide = 4096;

constexpr OptionSpec kRenderOptions[] = {
    TextOption("-o", "OUT.png", "the picture to write (- writes it to standard output)",
               Completion::File),
    TextOption("--size", "WxH", "the picture's size in pixels (640x480, the show's frame)"),
    TextOption("--camera", "CAMERA",
               "draw from this camera (see below) instead of the scene's own"),
    WordOption("--look", "LOOK", "dna, cube (as that part of the show draws its scene) or plain",
               [] { return std::string("dna cube plain"); }),
    FlagOption("--quiet", "print no notes"),
};
constexpr const OptionSpec& kOut = OptionNamed(kRenderOptions, "-o");
constexpr const OptionSpec& kSize = OptionNamed(kRenderOptions, "--size");
constexpr const OptionSpec& kCamera = OptionNamed(kRenderOptions, "--camera");
constexpr const OptionSpec& kLook = OptionNamed(kRenderOptions, "--look");
constexpr const OptionSpec& kQuiet = OptionNamed(kRenderOptions, "--quiet");

// How a scene is drawn: as one of the show's parts draws its scene, or plain.
struct Look {
    const char* name;
    const SceneLook* scene; // null for plain
    const char* says;       // after "look: NAME, "
};
const Look kLooks[] = {
    {"dna", &kDnaSceneLook, "as the DNA part draws dna.svx"},
    {"cube", &kCubeSceneLook, "as the cube part draws cubo.svx"},
    {"plain", nullptr, "from the scene's own camera and lights"},
};
const OperandSpec kRenderOperands[] = {{"FILE.svx"}};

struct Options {
    std::string out;
    int width = kFrameWidth;
    int height = kFrameHeight;
    CameraOption camera;
    const Look* look = nullptr; // null: by the file's name
    bool quiet = false;
};

bool ParseSide(const std::string& text, int* side) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != text.npos) {
        return false;
    }
    *side = std::atoi(text.c_str());
    return *side >= 1 && *side <= kLargestSide;
}

bool ReadOptions(const Arguments& arguments, Options* options, std::string* problem) {
    options->out = arguments.Value(kOut);
    if (options->out.empty()) {
        *problem = "say where the picture goes with -o OUT.png (or -o - for standard output)";
        return false;
    }
    if (options->out != "-" && !HasExtension(options->out, ".png")) {
        *problem = "OUT must end in .png (or be -), not '" + options->out + "'";
        return false;
    }
    if (arguments.Has(kSize)) {
        const std::string size = arguments.Value(kSize);
        const std::size_t x = size.find_first_of("xX");
        if (x == std::string::npos || !ParseSide(size.substr(0, x), &options->width) ||
            !ParseSide(size.substr(x + 1), &options->height)) {
            *problem = "--size '" + size + "': write WxH, each from 1 to " +
                       std::to_string(kLargestSide) + " pixels";
            return false;
        }
    }
    if (arguments.Has(kCamera) &&
        !ParseCameraOption(arguments.Value(kCamera), 1, &options->camera, problem)) {
        return false;
    }
    if (arguments.Has(kLook)) {
        const std::string name = arguments.Value(kLook);
        for (const Look& look : kLooks) {
            if (name == look.name) {
                options->look = &look;
            }
        }
        if (options->look == nullptr) {
            *problem = "--look '" + name + "' is not dna, cube or plain";
            return false;
        }
    }
    options->quiet = arguments.Has(kQuiet);
    return true;
}

// The look asked for, else that of a show scene of the file's name, else plain; and
// the line that says which and why.
const Look& ChooseLook(const Options& options, const std::string& path, std::string* line) {
    const Look* look = options.look;
    const char* why = "";
    if (look == nullptr) {
        const SceneLook* byName = FindSceneLook(path.c_str());
        for (const Look& candidate : kLooks) {
            if (candidate.scene == byName) {
                look = &candidate;
            }
        }
        why = byName != nullptr
                  ? " (by the file's name; --look plain for the scene's own camera and lights)"
                  : " (--look dna or --look cube draws it as that part of the show does)";
    }
    *line = std::string("look: ") + look->name + ", " + look->says + why;
    return *look;
}

bool HasLight(const Scene& scene) {
    for (const Light* light = scene.lights; light != nullptr; light = light->next) {
        if (light->enabled) {
            return true;
        }
    }
    return false;
}

// A scene with no light of its own is lit by a white light at the eye, so that what
// is in view shows; the show's renderer gives a scene without lights only a dim
// ambient glow, nearly black.
void LightFromTheEye(Scene* scene, const Camera& camera) {
    Light* light = new Light("Eye");
    const float* m = camera.frame->m;
    *light->position = Vector3(m[3], m[7], m[11]);
    *light->color = Vector3(1.0f, 1.0f, 1.0f);
    light->next = scene->lights;
    scene->lights = light;
}

// The eye the renderer will draw from before it is set up: the one asked for, else the
// scene's first, else none (the renderer's own at the origin).
const Camera* EyeOf(const Scene& scene, const Options& options) {
    return options.camera.camera != nullptr ? options.camera.camera.get() : scene.cameras;
}

// Whether every pixel is the clear colour: nothing of the scene was drawn.
bool OnlyBackground(const std::vector<u32>& pixels, const Vector3& clear) {
    auto channel = [](float c) { return u32(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    const u32 background = channel(clear.x) << 16 | channel(clear.y) << 8 | channel(clear.z);
    return std::all_of(pixels.begin(), pixels.end(),
                       [&](u32 p) { return (p & 0xFFFFFFu) == background; });
}

void ShowReaderMessage(const char* text, const char* caption, void* err) {
    std::fprintf(static_cast<std::FILE*>(err), "%s: %s\n", caption, text);
}

// The scene as the show's reader loads it; null (with the reason printed) when it
// does not.
Scene* LoadScene(const std::string& path, const Console& console) {
    const std::string problem = ReadProblem(path);
    if (!problem.empty()) {
        std::fprintf(console.err, "%s: cannot read '%s': %s\n", kCommand, path.c_str(),
                     problem.c_str());
        return nullptr;
    }
    Scene* scene = new Scene;
    SetMessageBoxSink(ShowReaderMessage, console.err);
    SceneReader reader;
    const bool loaded = reader.Load(path.c_str(), &scene);
    SetMessageBoxSink(nullptr, nullptr);
    if (!loaded) {
        std::fprintf(console.err, "%s: '%s' is not a scene file the show can load\n", kCommand,
                     path.c_str());
        delete scene;
        return nullptr;
    }
    return scene;
}

// Column 2 of the frame is the viewing direction; the show views with world up.
bool LooksStraightUpOrDown(const Camera& camera) {
    const float* m = camera.frame->m;
    return m[2] * m[2] + m[10] * m[10] < 1e-8f * (m[6] * m[6]);
}

// What the camera in use will not show: none in the file, or one looking straight
// up or down.
void NoteCameraProblems(const ScenePreview& preview, const std::string& path,
                        const Console& console) {
    if (preview.renderer.camera == preview.renderer.freeCamera) {
        std::fprintf(console.err,
                     "%s: note: '%s' has no camera; drawn from the origin looking along -Z\n",
                     kCommand, path.c_str());
    }
    if (LooksStraightUpOrDown(*preview.renderer.camera)) {
        std::fprintf(console.err,
                     "%s: note: the camera looks straight up or down; the show views with "
                     "world up (0, 1, 0), so it sees nothing from there\n",
                     kCommand);
    }
}

struct Drawn {
    std::vector<u32> pixels;
    Vector3 clear;
};

// The scene's first view drawn into the band and read back.
Drawn DrawPreview(Scene* scene, const Look& look, const Options& options, const std::string& path,
                  OffscreenGl& offscreen, const Console& console) {
    ScenePreview preview(scene, look.scene);
    if (options.camera.camera != nullptr) {
        preview.renderer.camera = options.camera.camera.get();
    }
    if (!options.quiet) {
        NoteCameraProblems(preview, path, console);
    }
    SceneView view = preview.FirstView();
    if (options.camera.projectionGiven) {
        view.fov = options.camera.camera->fov;
        view.nearPlane = options.camera.camera->nearPlane;
        view.farPlane = options.camera.camera->farPlane;
    }
    // The band, at the share of the frame it has in the show's.
    const double scale = double(options.height) / kFrameHeight;
    gl::Viewport(0, int(std::lround(kBandBottom * scale)), options.width,
                 int(std::lround(kBandHeight * scale)));
    preview.Draw(view);
    return {offscreen.ReadPixels(), view.clearColour};
}

// False once said why.
bool WritePicture(const Options& options, const std::vector<u32>& pixels, const Console& console) {
    errno = 0;
    std::string reason;
    if (WritePngOutput(options.out, {pixels.data(), options.width, options.height}, console.out,
                       &reason)) {
        return true;
    }
    if (reason.empty() && errno != 0) {
        reason = std::strerror(errno);
    }
    if (options.out == "-" && !reason.empty()) {
        // The picture's own file could not be made: that says it all.
        std::fprintf(console.err, "%s: %s\n", kCommand, reason.c_str());
        return false;
    }
    std::fprintf(console.err, "%s: cannot write '%s'%s%s\n", kCommand, options.out.c_str(),
                 reason.empty() ? "" : ": ", reason.c_str());
    return false;
}

} // namespace

const CommandSpec kSceneRenderCommand = {
    "scene render",
    "FILE.svx -o OUT.png [--size WxH] [--camera CAMERA] [--look LOOK] [--quiet]",
    "draw a scene file headless with the show's renderer, as the show shows it",
    kRenderOptions,
    kRenderOperands,
    VANTOR_CAMERA_FORM
    "\nThe picture is a frame of the show: the scene drawn in the band 100 pixels above\n"
    "the bottom and 80 below the top of a 640 x 480 frame (at that share of the frame for\n"
    "other sizes), under a 4:3 projection that the band stretches, as every part does.\n"
    "LOOK dna or cube draws the scene as that part draws its own on its first frame: the\n"
    "first mesh placed as the part places it, before the part's motion, with its\n"
    "sphere-mapped environment texture, lit (dna) or unlit (cube), under the part's 45\n"
    "degree projection, on black. LOOK plain draws it lit and untextured under its\n"
    "camera's projection, on its background colour, from its own lights (a scene with\n"
    "none is lit by a white light at the eye); a CAMERA with FOV brings its own\n"
    "projection. Without --look, a file named dna.svx or cubo.svx gets that part's look\n"
    "and any other the plain one; a line on standard error says which. Exit 0 when\n"
    "written, 1 when FILE cannot be loaded, no OpenGL context comes up or OUT cannot be\n"
    "written, 2 on wrong arguments.\n",
};

int RunSceneRender(int argc, char** argv, const Console& console) {
    Arguments arguments;
    const int early = ReadCommandLine(kSceneRenderCommand, argc - 1, argv + 1, console, &arguments);
    if (early >= 0) {
        return early;
    }
    Options options;
    std::string problem;
    if (!ReadOptions(arguments, &options, &problem) ||
        !(problem = TerminalOutputProblem(console, options.out)).empty()) {
        return WrongArgument(kSceneRenderCommand, console, problem);
    }
    const std::string& path = arguments.Operands()[0];
    if (RefusesToOverwriteInput(console, kCommand, path, options.out)) {
        return 1;
    }
    Scene* scene = LoadScene(path, console);
    if (scene == nullptr) {
        return 1;
    }
    OffscreenGl offscreen(options.width, options.height);
    if (!offscreen.ok()) {
        std::fprintf(console.err, "%s: no offscreen OpenGL context: %s\n", kCommand,
                     offscreen.Failure().c_str());
        delete scene;
        return 1;
    }
    std::string lookLine;
    const Look& look = ChooseLook(options, path, &lookLine);
    const Camera* eye = EyeOf(*scene, options);
    const bool lightAdded = look.scene == nullptr && !HasLight(*scene) && eye != nullptr;
    if (lightAdded) {
        LightFromTheEye(scene, *eye);
        lookLine += "; it has no light, so a white one at the eye lights it";
    }
    if (!options.quiet) {
        std::fprintf(console.err, "%s: %s\n", kCommand, lookLine.c_str());
    }
    const Drawn drawn = DrawPreview(scene, look, options, path, offscreen, console);
    if (!options.quiet && OnlyBackground(drawn.pixels, drawn.clear)) {
        std::fprintf(console.err, "%s: note: nothing of the scene is in view%s\n", kCommand,
                     look.scene != nullptr ? ""
                                           : " (a scene of the show keeps its mesh out of view "
                                             "until its part places it: --look dna or cube)");
    }
    if (!WritePicture(options, drawn.pixels, console)) {
        return 1;
    }
    return 0;
}
