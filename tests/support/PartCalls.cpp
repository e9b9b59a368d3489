/*
 * Runs a part on the recorder and turns the recorded calls into values a test can compare. A
 * RecordedPart goes through construction, Init and then frames, with the virtual counter set
 * before each step that reads the time. It switches the platform's counter to virtual and its
 * destructor switches it back, so two of them must not overlap. The free functions below it read
 * the recorded calls and glyphs, or prepare the small scene a part can load in Init.
 */
#include "support/PartCalls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "base/IntTypes.h"
#include "platform/Counter.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/SceneWriter.h"

namespace partcalls {

double FrameTime(int n) {
    // The division is done in double and then rounded to float, so the result equals the part's
    // single-precision time exactly; n / 60.0 kept in double would differ for most frames.
    return static_cast<float>(static_cast<double>(n) / kFps);
}

RecordedPart::RecordedPart(DemoPart* made) : part(made) {
    platform::UseVirtualCounter(kFps);
    platform::SetVirtualCounter(0);
    recorder.Start();
}

RecordedPart::~RecordedPart() {
    // The part's last calls (its lists and quadric going) are made on the recorder too:
    // the names it holds were never the driver's.
    delete part;
    // Must follow the delete above, which still records calls.
    recorder.Stop();
    platform::UseRealCounter();
}

void RecordedPart::Init(const std::string& dir) {
    platform::SetVirtualCounter(0);
    // The part opens its files by relative path, so the working directory is switched for Init
    // alone and put back before Start.
    const std::filesystem::path saved = std::filesystem::current_path();
    if (!dir.empty()) {
        std::filesystem::current_path(dir);
    }
    part->Init(0, 0);
    std::filesystem::current_path(saved);
    if (!recorder.MadeLists().empty()) {
        // Takes the last lists made in Init as the font's, so a part has to build its font after
        // any other lists; with no lists, fontBase stays 0.
        fontBase = recorder.MadeLists().back();
    }
    part->Start();
}

void RecordedPart::Frame(int n) {
    // Dropping the earlier calls first means that indices into the recorder start at 0 for each
    // frame.
    recorder.Clear();
    platform::SetVirtualCounter(n);
    part->Render(0, float(FrameTime(n)));
}

void RecordedPart::Frames(int first, int last, const std::function<void(int)>& fn) {
    // The first frame that fails is the one to read; the frames after it would
    // only repeat the failure.
    for (int n = first; n <= last && !testing::Test::HasFailure(); ++n) {
        Frame(n);
        fn(n);
    }
}

std::string SmallSceneFolder(const char* scene) {
    // There is a current test only while one runs, so this cannot be called from outside a test.
    // Suite and test name in the path keep tests running side by side apart.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path dir = std::filesystem::path(BREVANTI_BINARY_DIR) / "test-output" /
                                      "part-calls" / test->test_suite_name() / test->name();
    // Clears what an earlier run of the same test left behind.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    std::filesystem::copy_file(std::filesystem::path(BREVANTI_BINARY_DIR) / "data" / "Font.fnt",
                               dir / "data" / "Font.fnt");
    Scene square;
    Mesh* mesh = new Mesh("Square");
    mesh->vertexCount = 4;
    mesh->vertices = new Vector3[4]{{1, -4, -40}, {5, -4, -40}, {5, 0, -40}, {1, 0, -40}};
    mesh->faceCount = 2;
    mesh->faces = new Face[2];
    for (u32 f = 0; f < 2; ++f) {
        // Both faces share corner 0: the first is 0, 1, 2 and the second 0, 2, 3.
        mesh->faces[f].indexA = 0;
        mesh->faces[f].indexB = f + 1;
        mesh->faces[f].indexC = f + 2;
    }
    square.AddMesh(mesh);
    const std::string path = (dir / "data" / scene).string();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr) << path;
    if (file != nullptr) {
        EXPECT_TRUE(WriteScene(file, square));
        std::fclose(file);
    }
    return dir.string();
}

Printed Decode(const gl::Text& text, GLuint fontBase) {
    Printed printed;
    for (std::size_t k = 0; k < text.Glyphs().size(); ++k) {
        // List fontBase - 32 + 128 * set + code draws code from the given set; list
        // names are unsigned and wrap as OpenGL's do.
        const long v = long(u32(text.Glyphs()[k] - long(fontBase) + 32));
        // With fontBase 1000, list 1161 gives v = 193, so set 1 and code 193 - 128 = 65, an 'A'.
        // With fontBase 1, code 10 of set 0 is list -21, stored as 4294967275, and the cast to u32
        // brings v back to 10.
        const int set = v >= 0 ? int(v / 128) : -1;
        if (k == 0) {
            printed.set = set;
        } else if (set != printed.set) {
            // Once glyphs of two sets have met, the set stays -1, while the characters are still
            // decoded.
            printed.set = -1;
        }
        printed.text += char(v - 128 * set);
    }
    return printed;
}

std::vector<std::vector<double>> ArgsOf(const gl::Recorder& rec, gl::Fn fn, std::size_t begin,
                                        std::size_t end) {
    std::vector<std::vector<double>> found;
    for (std::size_t i = begin; i < end && i < rec.Calls().size(); ++i) {
        const gl::Call& call = rec.Calls()[i];
        if (call.fn != fn) {
            continue;
        }
        std::vector<double> args;
        for (int k = 0; k < call.argc; ++k) {
            // Each argument is read by the type its place in the call has; a 32-bit integer fits a
            // double exactly.
            args.push_back(gl::IsRealArgument(fn, k) ? call.Real(k) : double(call.Int(k)));
        }
        found.push_back(args);
    }
    return found;
}

std::size_t BlockEnd(const gl::Recorder& rec, std::size_t begin) {
    std::size_t i = begin;
    while (i < rec.Calls().size() && rec.Calls()[i].fn != gl::Fn::glEnd) {
        ++i;
    }
    // Without a glEnd this is the number of calls, which still serves as the end for ArgsOf.
    return i;
}

double Distance(const gl::Matrix& a, const gl::Matrix& b) {
    double d = 0.0;
    for (int k = 0; k < 16; ++k) {
        d = std::max(d, std::abs(a[k] - b[k]));
    }
    return d;
}

gl::Matrix Product(std::initializer_list<gl::Matrix> factors) {
    gl::Matrix m;
    for (const gl::Matrix& f : factors) {
        // Multiplies onto the right of the running product, so {A, B, C} gives (A * B) * C, given
        // that a default Matrix is the identity.
        m = gl::Multiply(m, f);
    }
    return m;
}

} // namespace partcalls
