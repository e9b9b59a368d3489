#pragma once

// A part run as the show runs it at 60 frames a second, but on the recorder
// alone: nothing reaches OpenGL, and after each frame a test reads the calls the
// frame made. Frame n of the show is drawn at the single-precision time n / 60,
// which is what every part's stopwatch reads on the show's virtual clock.

#include <functional>
#include <string>
#include <vector>

#include "gl/Recorder.h"
#include "runtime/DemoPart.h"

namespace partcalls {

inline constexpr int kFps = 60;

// The show time of frame n at 60 frames a second, widened from single precision.
double FrameTime(int n);

// Owns a part (made by the caller, not yet initialised), records its Init and
// then one frame at a time. The recorder stays in use until the part is gone.
class RecordedPart {
public:
    explicit RecordedPart(DemoPart* part);
    ~RecordedPart();
    RecordedPart(const RecordedPart&) = delete;
    RecordedPart& operator=(const RecordedPart&) = delete;

    // Init with the show's clock at 0, then Start; Init's calls stay readable
    // until the first frame. Init reads the part's files from dir when given (a
    // folder holding data/), from the working directory otherwise.
    void Init(const std::string& dir = "");
    // Draws show frame n; the recorder then holds that frame's calls only.
    void Frame(int n);
    // Frames first..last in order, fn after each with the frame's index, up to the
    // first frame at which the test has failed.
    void Frames(int first, int last, const std::function<void(int)>& fn);

    gl::Recorder& rec() { return recorder; }
    // The first display list of the font the part built in Init.
    GLuint FontBase() const { return fontBase; }

private:
    gl::Recorder recorder{gl::Recorder::Alone};
    DemoPart* part;
    GLuint fontBase = 0;
};

// A folder of the running test's own holding data/Font.fnt and, as data/<scene>,
// a small scene of one mesh: a square of two faces centred at (3, -2, -40). A
// part's frames then cost little more than the part's own calls.
std::string SmallSceneFolder(const char* scene);

// A text as the part meant it: the characters behind the glyph lists, and
// the glyph set; set -1 when the glyphs do not come from one set of the font.
struct Printed {
    std::string text;
    int set = -1;
};
Printed Decode(const gl::Text& text, GLuint fontBase);

// The arguments of every call of fn from call index begin up to (not including) end.
std::vector<std::vector<double>> ArgsOf(const gl::Recorder& rec, gl::Fn fn, std::size_t begin,
                                        std::size_t end);
// The index of the glEnd that closes the block starting at call index begin.
std::size_t BlockEnd(const gl::Recorder& rec, std::size_t begin);

// The largest difference between two matrices' elements.
double Distance(const gl::Matrix& a, const gl::Matrix& b);

// The matrix made by the product of the given factors, left to right.
gl::Matrix Product(std::initializer_list<gl::Matrix> factors);

} // namespace partcalls
