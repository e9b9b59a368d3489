/*
 * Builds a Scene from command-line options and an OBJ file, then writes it as a scene file.
 * Cameras, lights and colours enter the scene while the arguments are parsed, and the import adds
 * the meshes afterwards. The output goes through an AtomicFile: it is written and flushed, loaded
 * again from its temporary path, and committed only when that load succeeds. Usage errors return
 * 2, and failures with the files or their content return 1.
 */
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "OutputChecks.h"
#include "SceneSubcommands.h"
#include "atomic_file/AtomicFile.h"
#include "platform/MessageBox.h"
#include "scene/ObjImport.h"
#include "scene/SceneReader.h"
#include "scene/SceneWriter.h"

namespace {

const char* const kCommand = "vantor: scene from-obj";

// "[NAME=]a,b,c,...": the name (empty when not given) and the numbers.
bool SplitOption(const std::string& value, std::string& name, std::vector<float>& numbers) {
    std::string list = value;
    std::size_t equals = value.find('=');
    name.clear();
    // Only the first '=' separates the name, so `Key=1,2,3` gives "Key" and three numbers. Without
    // one the whole value is the list.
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
        // Each item must be a number to its last character, so `1,,2` and `1x` fail. The 3e38
        // bound lies just under the largest float (about 3.4e38), which keeps the cast below
        // finite. An empty list passes here and is caught by the callers' count checks.
        if (item.empty() || *end != '\0' || !std::isfinite(number) || std::fabs(number) > 3e38) {
            return false;
        }
        numbers.push_back(static_cast<float>(number));
    }
    return true;
}

// Accepts 6 numbers (eye and target), 7 (with field of view) or 9 (with near and far). Eight is
// refused, because near and far come as a pair.
bool ParseCamera(const std::string& value, int number, Scene& scene) {
    std::string name;
    std::vector<float> n;
    if (!SplitOption(value, name, n) || (n.size() != 6 && n.size() != 7 && n.size() != 9)) {
        return false;
    }
    if (name.empty()) {
        // The number counts every --camera so far, named ones included: an unnamed second camera
        // is "Camera2" even if the first had a name.
        name = "Camera" + std::to_string(number);
    }
    // Allocated only after the value has passed its checks, so the failing return above has
    // nothing to free.
    Camera* camera = new Camera(name.c_str());
    camera->frame->LookAt(Vector3(n[0], n[1], n[2]), Vector3(n[3], n[4], n[5]), 0.0f);
    camera->fov = n.size() >= 7 ? n[6] : 45.0f;
    if (n.size() == 9) {
        camera->nearPlane = n[7];
        camera->farPlane = n[8];
    }
    scene.AddCamera(camera);
    return true;
}

// The count of numbers picks the kind of light: 3 for a position, 6 with a colour, 10 for a spot
// light. A spot light therefore has to spell out its colour, even white.
bool ParseLight(const std::string& value, int number, Scene& scene) {
    std::string name;
    std::vector<float> n;
    if (!SplitOption(value, name, n) || (n.size() != 3 && n.size() != 6 && n.size() != 10)) {
        return false;
    }
    if (name.empty()) {
        name = "Light" + std::to_string(number);
    }
    Light* light = new Light(name.c_str());
    *light->position = Vector3(n[0], n[1], n[2]);
    *light->color = n.size() >= 6 ? Vector3(n[3], n[4], n[5]) : Vector3(1, 1, 1);
    if (n.size() == 10) {
        light->spot = true;
        // The option gives a target point but the light stores a direction. A light at 0,10,0
        // aimed at 0,0,0 gets (0,-10,0), which Normalize turns into (0,-1,0).
        light->direction = new Vector3(Vector3(n[6], n[7], n[8]) - *light->position);
        light->direction->Normalize();
        light->cutoff = n[9];
    }
    scene.AddLight(light);
    return true;
}

// Takes the scene's pointer by reference and replaces the colour it points to, so the last of
// several options wins. A NAME= prefix is refused, since a colour has no name.
bool ParseColor(const std::string& value, Vector3*& color) {
    std::string name;
    std::vector<float> n;
    if (!SplitOption(value, name, n) || !name.empty() || n.size() != 3) {
        return false;
    }
    delete color;
    color = new Vector3(n[0], n[1], n[2]);
    return true;
}

// The file name without directory and last extension: `models/room.v2.obj` gives `room.v2`. A name
// whose only dot comes first, such as `.obj`, is kept whole so that the result is not empty.
std::string Stem(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::size_t dot = base.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

// Message sink for the read-back; its context is the error stream itself, passed as void*.
void ReportReadBack(const char* text, const char* caption, void* err) {
    std::fprintf(static_cast<std::FILE*>(err), "%s: written file does not read back: %s: %s\n",
                 kCommand, caption, text);
}

} // namespace

void PrintFromObjOptions(FILE* out) {
    std::fprintf(
        out, "from-obj converts a Wavefront OBJ (v, vt, f, o, g) into a scene file that the\n"
             "show sees in the OBJ's own coordinates. Positions below are in those coordinates.\n\n"
             "  --camera [NAME=]EX,EY,EZ,TX,TY,TZ[,FOV[,NEAR,FAR]]\n"
             "        a camera at E looking at T (field of view 45 degrees, near 5, far 1000);\n"
             "        given more than once, the last one is the camera the show uses\n"
             "  --light [NAME=]X,Y,Z[,R,G,B]\n"
             "        an omni light at X,Y,Z (colour 0 to 1, white when left out)\n"
             "  --light [NAME=]X,Y,Z,R,G,B,TX,TY,TZ,CUTOFF\n"
             "        a spot light at X,Y,Z shining towards T, cut-off angle in degrees\n"
             "  --ambient R,G,B      the ambient light colour, 0 to 1\n"
             "  --background R,G,B   the colour the frame is cleared to, 0 to 1\n");
}

int RunSceneFromObj(int argc, char** argv, const Console& console) {
    std::vector<std::string> paths;
    Scene scene;
    int cameras = 0;
    int lights = 0;
    for (int i = 0; i < argc; ++i) {
        std::string argument = argv[i];
        bool takesValue = argument == "--camera" || argument == "--light" ||
                          argument == "--ambient" || argument == "--background";
        if (!takesValue) {
            // rfind with position 0 tests for a prefix. Only a leading "--" marks an option, so a
            // path starting with a single dash is taken as a path.
            if (argument.rfind("--", 0) == 0) {
                std::fprintf(console.err, "%s: unknown option '%s'\n", kCommand, argument.c_str());
                return 2;
            }
            paths.push_back(argument);
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(console.err, "%s: %s needs a value\n", kCommand, argument.c_str());
            return 2;
        }
        // The next argument is taken as it stands and skipped by the loop, so values that begin
        // with a minus sign, such as `-1,2,3`, work.
        std::string value = argv[++i];
        bool ok = argument == "--camera"    ? ParseCamera(value, ++cameras, scene)
                  : argument == "--light"   ? ParseLight(value, ++lights, scene)
                  : argument == "--ambient" ? ParseColor(value, scene.ambient)
                                            : ParseColor(value, scene.background);
        if (!ok) {
            std::fprintf(console.err, "%s: bad value '%s' for %s (see vantor scene --help)\n",
                         kCommand, value.c_str(), argument.c_str());
            return 2;
        }
    }
    if (paths.size() != 2) {
        std::fprintf(console.err, "usage: vantor scene from-obj IN.obj OUT.svx [OPTIONS]\n");
        return 2;
    }
    const std::string& in = paths[0];
    const std::string& out = paths[1];
    // Comes before anything is read or created, so a refused run leaves both paths untouched.
    if (RefusesToOverwriteInput(console, kCommand, in, out)) {
        return 1;
    }

    std::string text;
    ObjImportError error;
    if (!ReadObjFile(in.c_str(), text, error)) {
        std::fprintf(console.err, "%s: cannot read '%s', which %s\n", kCommand, in.c_str(),
                     error.message.c_str());
        return 1;
    }
    const bool imported = ImportObj(text, Stem(in).c_str(), scene, error);
    std::string().swap(text); // the meshes are made: the text's room goes to what follows
    if (!imported) {
        if (error.line > 0) {
            std::fprintf(console.err, "%s: %s:%d: %s\n", kCommand, in.c_str(), error.line,
                         error.message.c_str());
        } else {
            std::fprintf(console.err, "%s: %s: %s\n", kCommand, in.c_str(), error.message.c_str());
        }
        return 1;
    }
    // An OBJ can import without error and still hold no faces; stopping here avoids writing a
    // scene without meshes.
    if (scene.meshes == nullptr) {
        std::fprintf(console.err, "%s: %s: no faces, nothing to convert\n", kCommand, in.c_str());
        return 1;
    }

    // Written beside OUT and read back there, so that a file the show could not
    // read never replaces the one at OUT.
    AtomicFile file(out);
    // Cleared so that a nonzero value afterwards comes from the write steps and not from an
    // earlier call.
    errno = 0;
    // Stops at the first step that fails. The flush matters even on success, because the read-back
    // opens the file by name and would miss bytes still buffered in this stream.
    const bool written = file.Open() && WriteScene(file.Stream(), scene) && file.Flush();
    // Saved at once, since freeing the meshes below may change errno before the message is built.
    const int writeError = errno;
    // The meshes are in the file: reading it back below takes their room.
    while (scene.meshes != nullptr) {
        Mesh* mesh = scene.meshes;
        // Moves the list head on before the delete, so the scene never points at a freed mesh and
        // ends with an empty list.
        scene.meshes = mesh->next;
        delete mesh;
    }
    if (!written) {
        // Picks the most specific reason there is: the AtomicFile's own text, then the saved
        // errno, then a bare "writing failed".
        const std::string problem =
            !file.Problem().empty() ? file.Problem()
            : writeError != 0       ? std::string("writing failed: ") + std::strerror(writeError)
                                    : std::string("writing failed");
        std::fprintf(console.err, "%s: cannot write '%s': %s\n", kCommand, out.c_str(),
                     problem.c_str());
        return 1;
    }

    // What the show will do with it: read it back.
    SetMessageBoxSink(ReportReadBack, console.err);
    // Load receives the address of this pointer, so the count and the delete below use whatever
    // scene it holds afterwards.
    Scene* check = new Scene();
    SceneReader reader;
    bool readable = reader.Load(file.TemporaryPath().c_str(), &check);
    SetMessageBoxSink(nullptr, nullptr);
    // Meshes and triangles are counted in the scene that was read back, so the summary reports
    // what the file yields; lights and cameras are the numbers of options given.
    int meshes = 0;
    u32 triangles = 0;
    for (const Mesh* mesh = check->meshes; mesh != nullptr; mesh = mesh->next) {
        ++meshes;
        triangles += mesh->faceCount;
    }
    delete check;
    if (!readable) {
        std::fprintf(console.err, "%s: '%s' does not read back as a scene\n", kCommand,
                     out.c_str());
        return 1;
    }
    // The last step that can fail, and the one that puts the new file at OUT. The returns above
    // leave without committing.
    if (!file.Commit()) {
        std::fprintf(console.err, "%s: cannot write '%s': %s\n", kCommand, out.c_str(),
                     file.Problem().c_str());
        return 1;
    }
    std::fprintf(console.out, "%s: %d meshes, %u triangles, %d lights, %d cameras\n", out.c_str(),
                 meshes, triangles, lights, cameras);
    return 0;
}
