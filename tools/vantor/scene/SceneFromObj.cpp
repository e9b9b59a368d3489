/*
 * Converts an OBJ into a scene file and proves the result readable before it takes OUT's place.
 * The command line fills a FromObjRun with cameras, lights and colours; ImportMeshes adds the
 * geometry, and PlaceCameraIfNone relies on it to find a viewpoint. WriteTemporary writes the
 * scene beside OUT and frees the meshes, ReadWrittenScene loads that temporary, and Commit comes
 * last. Options are parsed before the OBJ is opened, so wrong arguments exit with 2 without
 * reading it.
 */
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "SceneOptions.h"
#include "SceneSubcommands.h"
#include "atomic_file/AtomicFile.h"
#include "platform/MessageBox.h"
#include "scene/ObjImport.h"
#include "scene/SceneReader.h"
#include "scene/SceneWriter.h"
#include "vantor/cli/FileNames.h"
#include "vantor/cli/FileProblems.h"
#include "vantor/cli/OutputChecks.h"

namespace {

const char* const kCommand = "vantor scene from-obj";

constexpr OptionSpec kFromObjOptions[] = {
    RepeatedOption("--camera", "CAMERA",
                   "a camera (see below); the last one given is the one the show uses"),
    RepeatedOption("--light", "LIGHT",
                   "an omni or spot light (see below); may be given more than once"),
    TextOption("--ambient", "R,G,B", "the ambient light colour, each part 0 to 1"),
    TextOption("--background", "R,G,B", "the colour the frame is cleared to, each part 0 to 1"),
    FlagOption("--quiet", "print no summary and no notes"),
};
// References into the option table, not copies: SetColours tells the options apart by address.
constexpr const OptionSpec& kCamera = OptionNamed(kFromObjOptions, "--camera");
constexpr const OptionSpec& kLight = OptionNamed(kFromObjOptions, "--light");
constexpr const OptionSpec& kAmbient = OptionNamed(kFromObjOptions, "--ambient");
constexpr const OptionSpec& kBackground = OptionNamed(kFromObjOptions, "--background");
constexpr const OptionSpec& kQuiet = OptionNamed(kFromObjOptions, "--quiet");
const OperandSpec kFromObjOperands[] = {{"IN.obj"}, {"OUT.svx"}};

// The file name without directories and last extension, used to name what ImportObj makes:
// "models/cube.v2.obj" gives "cube.v2". A name whose only dot comes first, such as ".obj", is kept
// whole rather than becoming empty.
std::string Stem(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::size_t dot = base.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

// Message box sink for the read-back; context carries the error stream, which ReadWrittenScene
// must pass as a FILE pointer.
void ReportReadBack(const char* text, const char* caption, void* err) {
    std::fprintf(static_cast<std::FILE*>(err), "%s: written file does not read back: %s: %s\n",
                 kCommand, caption, text);
}

Vector3 Middle(const Vector3& a, const Vector3& b) {
    return Vector3((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f);
}

// The box around every vertex of the scene's meshes, where the show places them.
struct Bounds {
    Vector3 low{0, 0, 0}, high{0, 0, 0};
    // Stays false when no finite vertex was found, which tells an empty box from one that is a
    // single point at the origin.
    bool any = false;
};
Bounds MeshBounds(const Scene& scene) {
    Bounds b;
    for (const Mesh* mesh = scene.meshes; mesh != nullptr; mesh = mesh->next) {
        for (u32 i = 0; i < mesh->vertexCount; ++i) {
            const Vector3 v = mesh->vertices[i] + *mesh->position;
            // One NaN or infinity would spoil the box, and with it the camera's distance, so such
            // a vertex is left out.
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
                continue;
            }
            if (!b.any) {
                // The first vertex starts both corners; starting from the zero defaults would pull
                // the origin into every box.
                b.low = b.high = v;
                b.any = true;
            }
            b.low = Vector3(std::min(b.low.x, v.x), std::min(b.low.y, v.y), std::min(b.low.z, v.z));
            b.high =
                Vector3(std::max(b.high.x, v.x), std::max(b.high.y, v.y), std::max(b.high.z, v.z));
        }
    }
    return b;
}

// A camera in front of the meshes, a little above and to the right, far enough back
// that the sphere round their box fits the 45 degree view, its clipping planes close
// round that sphere (a fixed near plane would cut a small mesh or lose a large one).
std::unique_ptr<Camera> CameraSeeing(const Bounds& b) {
    const Vector3 centre = Middle(b.low, b.high);
    // Half the box's size: averaging high with the negated low gives (high - low) / 2. For low.x 1
    // and high.x 5 that is (5 - 1) * 0.5 = 2.
    const Vector3 half = Middle(b.high, Vector3(-b.low.x, -b.low.y, -b.low.z));
    // Half the box's diagonal. The floor of 0.001 keeps the distance and the clipping planes above
    // zero when all the vertices share one point.
    const double radius =
        std::max(1e-3, std::sqrt(double(half.x) * half.x + double(half.y) * half.y +
                                 double(half.z) * half.z));
    constexpr double kFov = 45.0;
    // A sphere touches the edge of the view when sin(FOV / 2) = radius / distance; the 1.1 leaves
    // a margin. A box from -1 to 1 on each axis has radius 1.732, so the distance is 1.1 * 1.732 /
    // 0.3827 = 4.98, the near plane 1.62 and the far plane 10.07.
    const double distance = 1.1 * radius / std::sin(kFov / 2 * 3.14159265358979 / 180);
    const double direction[3] = {0.5, 0.35, 1.0};
    // The length of direction, whose parts are repeated here by hand: change both together, or the
    // eye no longer sits at the computed distance.
    const double length = std::sqrt(0.5 * 0.5 + 0.35 * 0.35 + 1.0);
    const Vector3 eye(float(centre.x + distance * direction[0] / length),
                      float(centre.y + distance * direction[1] / length),
                      float(centre.z + distance * direction[2] / length));
    auto camera = std::make_unique<Camera>("Camera");
    camera->fov = float(kFov);
    camera->nearPlane = float(std::max((distance - radius) * 0.5, distance * 1e-3));
    camera->farPlane = float((distance + radius) * 1.5);
    // The result can be ignored: the fixed direction is well away from vertical, so there is
    // nothing to note.
    AimCamera(*camera, eye, centre);
    return camera;
}

} // namespace

const CommandSpec kSceneFromObjCommand = {
    "scene from-obj",
    "IN.obj OUT.svx [--camera CAMERA]... [--light LIGHT]... [--ambient R,G,B] "
    "[--background R,G,B] [--quiet]",
    "convert a Wavefront OBJ into a scene file the show sees in the OBJ's own coordinates",
    kFromObjOptions,
    kFromObjOperands,
    VANTOR_CAMERA_FORM VANTOR_LIGHT_FORM
    "\nReads v, vt, f and o/g (each starting a mesh); every position is in the OBJ's\n"
    "coordinates. Any ambient colour switches on the renderer's light 0, a white light from\n"
    "the viewer. The written file is read back before the summary line is printed. Exit 0\n"
    "on success, 1 when the OBJ cannot be read or converted or OUT not written, 2 on wrong\n"
    "arguments.\n",
};

namespace {

// The scene that the command line describes before the meshes come in, and what the
// summary and the notes count of it.
struct FromObjRun {
    // Holds the console by reference, so the console must outlive the run.
    FromObjRun(const Console& console, bool quiet) : console(console), quiet(quiet) {}

    const Console& console;
    bool quiet = false;
    Scene scene;
    // Its spotTargets map is keyed by the address of lights that scene owns, so those lights must
    // stay alive until WriteScene has run.
    SceneWriteOptions writing;
    int cameras = 0;
    int lights = 0;
};

bool AddCameras(const Arguments& arguments, FromObjRun& run, std::string* problem) {
    for (const std::string& value : arguments.Values(kCamera)) {
        CameraOption camera;
        // Counting before parsing makes the number of an unnamed camera start at 1: the second
        // --camera without a name is "Camera2", even if the first had one.
        if (!ParseCameraOption(value, ++run.cameras, &camera, problem)) {
            return false;
        }
        if (camera.vertical && !run.quiet) {
            std::fprintf(run.console.err,
                         "%s: note: --camera '%s' looks straight up or down; the show views "
                         "with world up (0, 1, 0), so it sees nothing from there\n",
                         kCommand, value.c_str());
        }
        // The scene takes the camera over from here; releasing it any earlier would leak it on a
        // failed parse.
        run.scene.AddCamera(camera.camera.release());
    }
    return true;
}

bool AddLights(const Arguments& arguments, FromObjRun& run, std::string* problem) {
    for (const std::string& value : arguments.Values(kLight)) {
        std::unique_ptr<Light> light;
        Vector3 spotTarget;
        if (!ParseLightOption(value, ++run.lights, &light, problem, &spotTarget)) {
            return false;
        }
        if (light->spot) {
            // The Light keeps only a direction, while the file stores a point. The point travels
            // to the writer in this map, under an address that release() below does not change.
            run.writing.spotTargets[light.get()] = spotTarget;
        }
        run.scene.AddLight(light.release());
    }
    return true;
}

bool SetColours(const Arguments& arguments, Scene& scene, std::string* problem) {
    for (const OptionSpec* option : {&kAmbient, &kBackground}) {
        if (!arguments.Has(*option)) {
            continue;
        }
        Vector3 colour;
        if (!ParseColourOption(option->name, arguments.Value(*option), &colour, problem)) {
            return false;
        }
        // A reference to the scene's own pointer, so that the old colour is freed and the new one
        // stored in the right member. Deleting a null slot does nothing, and an option not given
        // leaves its slot as it was.
        Vector3*& slot = option == &kAmbient ? scene.ambient : scene.background;
        delete slot;
        slot = new Vector3(colour);
    }
    return true;
}

// The OBJ's meshes into the scene; false once said why.
bool ImportMeshes(const std::string& in, Scene& scene, const Console& console) {
    std::string text;
    ObjImportError error;
    if (!ReadObjFile(in.c_str(), text, error)) {
        // The system's words where it gave some; else what the reader found, as "it is
        // 70 MiB, larger than ...".
        const std::string problem = ReadProblem(in);
        std::fprintf(console.err, "%s: cannot read '%s': %s\n", kCommand, in.c_str(),
                     problem.empty() ? ("it " + error.message).c_str() : problem.c_str());
        return false;
    }
    const bool imported = ImportObj(text, Stem(in).c_str(), scene, error);
    // Swapping with an empty temporary gives the buffer back at once; clear() may keep its
    // capacity.
    std::string().swap(text); // the meshes are made: the text's room goes to what follows
    if (!imported) {
        // A line above 0 places the problem in the OBJ and is printed as "FILE:LINE:"; otherwise
        // the message concerns the file as a whole.
        if (error.line > 0) {
            std::fprintf(console.err, "%s: %s:%d: %s\n", kCommand, in.c_str(), error.line,
                         error.message.c_str());
        } else {
            std::fprintf(console.err, "%s: %s: %s\n", kCommand, in.c_str(), error.message.c_str());
        }
        return false;
    }
    // An import can succeed and still add no mesh; stopping here keeps an empty scene from
    // replacing OUT.
    if (scene.meshes == nullptr) {
        std::fprintf(console.err, "%s: %s: no faces, nothing to convert\n", kCommand, in.c_str());
        return false;
    }
    return true;
}

// Without a camera the show would look from the origin along -Z, where the mesh
// seldom is: a camera that sees the whole mesh is placed instead.
void PlaceCameraIfNone(FromObjRun& run) {
    // Needs the meshes in place, so it must be called after ImportMeshes and before
    // WriteTemporary, which frees them.
    if (run.cameras != 0) {
        return;
    }
    const Bounds bounds = MeshBounds(run.scene);
    // With no finite vertex there is nothing to aim at, and the scene is written without a camera.
    if (!bounds.any) {
        return;
    }
    std::unique_ptr<Camera> camera = CameraSeeing(bounds);
    const float* m = camera->frame->m;
    const Vector3 centre = Middle(bounds.low, bounds.high);
    if (!run.quiet) {
        std::fprintf(run.console.err,
                     "%s: note: no --camera: 'Camera' placed at %.6g,%.6g,%.6g looking "
                     "at the meshes' middle %.6g,%.6g,%.6g sees all of them (FOV 45, "
                     "NEAR %.6g, FAR %.6g)\n",
                     kCommand, m[3], m[7], m[11], centre.x, centre.y, centre.z, camera->nearPlane,
                     camera->farPlane);
    }
    run.scene.AddCamera(camera.release());
    // Keeps the summary's count right, since this camera did not come through AddCameras.
    run.cameras = 1;
}

void NoteIfUnlit(const FromObjRun& run) {
    // Tests whether an ambient colour was given, not how bright it is: "--ambient 0,0,0" also
    // silences the note.
    if (run.lights == 0 && run.scene.ambient == nullptr && !run.quiet) {
        std::fprintf(run.console.err,
                     "%s: note: no --light and no --ambient: the show will draw the meshes "
                     "nearly black (lit by its dim default glow alone)\n",
                     kCommand);
    }
}

// The scene into the file's temporary beside OUT; the meshes are freed once in the
// file, since reading it back takes their room. False once said why.
bool WriteTemporary(AtomicFile& file, const std::string& out, FromObjRun& run) {
    // Cleared so that an error left by an earlier call is not reported as the reason for this one.
    errno = 0;
    const bool written =
        file.Open() && WriteScene(file.Stream(), run.scene, run.writing) && file.Flush();
    // Saved at once, because freeing the meshes or building the message could change errno.
    const int reason = errno;
    while (run.scene.meshes != nullptr) {
        Mesh* mesh = run.scene.meshes;
        // The head moves on before the mesh is deleted, so the scene never points at a freed mesh
        // and its destructor finds an empty list. This runs after a failed write too.
        run.scene.meshes = mesh->next;
        delete mesh;
    }
    if (!written) {
        // The file's own explanation comes first, then the system's words for errno, then a bare
        // "writing failed" when neither is known.
        const std::string problem = !file.Problem().empty() ? file.Problem()
                                    : reason != 0
                                        ? std::string("writing failed: ") + std::strerror(reason)
                                        : std::string("writing failed");
        std::fprintf(run.console.err, "%s: cannot write '%s': %s\n", kCommand, out.c_str(),
                     problem.c_str());
    }
    return written;
}

// What was counted in the file itself. The summary needs it because run.scene has lost its meshes
// by then.
struct ReadBack {
    bool readable = false;
    int meshes = 0;
    u32 triangles = 0;
};

// What the show will do with the file: read it.
ReadBack ReadWrittenScene(const std::string& path, const Console& console) {
    SetMessageBoxSink(ReportReadBack, console.err);
    // Handed over by address, so check is read again after Load, and whatever it then points at is
    // counted and deleted, even after a failed load.
    Scene* check = new Scene();
    SceneReader reader;
    ReadBack result;
    result.readable = reader.Load(path.c_str(), &check);
    // Put back before returning, so that later message boxes are not reported as read-back errors.
    SetMessageBoxSink(nullptr, nullptr);
    for (const Mesh* mesh = check->meshes; mesh != nullptr; mesh = mesh->next) {
        ++result.meshes;
        result.triangles += mesh->faceCount;
    }
    delete check;
    return result;
}

} // namespace

int RunSceneFromObj(int argc, char** argv, const Console& console) {
    Arguments arguments;
    const int early =
        ReadCommandLine(kSceneFromObjCommand, argc - 1, argv + 1, console, &arguments);
    // Zero or more is a finished exit code; a negative value means the arguments were read and the
    // command goes on.
    if (early >= 0) {
        return early;
    }
    const std::string& in = arguments.Operands()[0];
    const std::string& out = arguments.Operands()[1];
    if (!HasExtension(out, ".svx")) {
        return WrongArgument(kSceneFromObjCommand, console,
                             "OUT must end in .svx, not '" + out + "'");
    }
    FromObjRun run(console, arguments.Has(kQuiet));
    std::string problem;
    if (!AddCameras(arguments, run, &problem) || !AddLights(arguments, run, &problem) ||
        !SetColours(arguments, run.scene, &problem)) {
        return WrongArgument(kSceneFromObjCommand, console, problem);
    }
    // The overwrite check comes before the import, so a refused pair of names costs no reading.
    // Both have already said why when they fail, hence the bare exit code.
    if (RefusesToOverwriteInput(console, kCommand, in, out) ||
        !ImportMeshes(in, run.scene, console)) {
        return 1;
    }
    PlaceCameraIfNone(run);
    NoteIfUnlit(run);

    // Written beside OUT and read back there, so that a file the show could not
    // read never replaces the one at OUT.
    AtomicFile file(out);
    if (!WriteTemporary(file, out, run)) {
        return 1;
    }
    // Reads the temporary, not OUT, which still holds whatever was there before; the messages name
    // OUT because that is the name the user gave.
    const ReadBack check = ReadWrittenScene(file.TemporaryPath(), console);
    if (!check.readable) {
        std::fprintf(console.err, "%s: '%s' does not read back as a scene\n", kCommand,
                     out.c_str());
        return 1;
    }
    if (!file.Commit()) {
        std::fprintf(console.err, "%s: cannot write '%s': %s\n", kCommand, out.c_str(),
                     file.Problem().c_str());
        return 1;
    }
    if (!run.quiet) {
        // Meshes and triangles are those read back from the file; lights and cameras are those
        // counted while the scene was built.
        std::fprintf(console.out, "%s: %d meshes, %u triangles, %d lights, %d cameras\n",
                     out.c_str(), check.meshes, check.triangles, run.lights, run.cameras);
    }
    return 0;
}
