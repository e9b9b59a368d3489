#pragma once

// A backend that writes down every call the show makes, with its arguments,
// and follows the state they leave, so that a test can read what a part did:
// the blocks it drew and under which state, the texts it printed and where, and
// the order of its steps. It can pass each call on as well (to the table it is
// installed over, the driver as a rule: the frame is drawn as always) or stand
// alone (nothing reaches OpenGL; the calls that make objects answer with names
// of their own).
//
//     gl::Recorder recorder(gl::Recorder::Forward);
//     recorder.Start();                 // the show's calls go through it now
//     part->Render(0, t);
//     recorder.Stop();
//     for (const gl::Block& b : recorder.Blocks()) { b.mode, b.vertices.size(), b.state.blendSrc }
//     for (const gl::Text& text : recorder.Texts()) { text.At(), text.Scale(), text.Glyphs() }
//     recorder.Count(gl::Fn::glClear); recorder.Dump();

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gl/GlCall.h"
#include "gl/Matrix.h"

namespace gl {

// The state in force when something was drawn, as far as the recorder has seen
// it set (a piece it never saw set reads as OpenGL's initial value).
struct RecordedState {
    GLenum matrixMode = GL_MODELVIEW;
    Matrix projection;
    Matrix modelview;
    std::map<GLenum, bool> enabled; // every capability switched while recording
    GLenum blendSrc = GL_ONE;
    GLenum blendDst = GL_ZERO;
    GLenum cullFace = GL_BACK;
    GLenum depthFunc = GL_LESS;
    GLenum shadeModel = GL_SMOOTH;
    std::map<GLenum, double> fog; // by pname; GL_FOG_COLOR not here
    float fogColor[4] = {0, 0, 0, 0};
    std::map<std::pair<GLenum, GLenum>, GLint> texGen; // (coord, pname) -> value
    std::map<GLenum, GLenum> hints;
    GLuint texture = 0; // bound to GL_TEXTURE_2D
    GLuint listBase = 0;
    float color[4] = {1, 1, 1, 1};
    float normal[3] = {0, 0, 1};
    float texCoord[2] = {0, 0};
    GLint viewport[4] = {0, 0, 0, 0};
    double clearColor[4] = {0, 0, 0, 0};

    bool Enabled(GLenum cap) const; // OpenGL's initial value when never switched
    double Fog(GLenum pname) const; // 0 when never set (GL_FOG_MODE: GL_EXP)
};

// One glBegin .. glEnd, or one GLU shape (fn says which).
struct Block {
    std::size_t call = 0; // index in Calls() of the glBegin or the GLU call
    Fn fn = Fn::glBegin;
    GLenum mode = 0;                            // glBegin's mode; 0 for a GLU shape
    std::vector<std::array<float, 3>> vertices; // as given, before any matrix
    RecordedState state;                        // at glBegin (or the GLU call)
};

// One glCallLists: a text the font printed.
struct Text {
    std::size_t call = 0;
    std::string offsets;   // the bytes given
    GLenum type = GL_BYTE; // what each offset is, as glCallLists was told
    GLuint listBase = 0;
    RecordedState state; // at the call
    // The lists run, one per offset: listBase plus the offset, read by its type.
    std::vector<long> Glyphs() const;
    // Where the first glyph's corner lands in the projection's units (the
    // font's 640 x 480 page) and the scale it is drawn with.
    std::pair<double, double> At() const;
    double Scale() const;
};

class Recorder {
public:
    enum Mode { Forward, Alone };
    explicit Recorder(Mode mode);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // The show's calls come here from Start until Stop (or the end of the recorder).
    void Start();
    void Stop();
    // Forgets what was recorded; the state followed so far stays.
    void Clear();

    const std::vector<Call>& Calls() const { return calls; }
    const std::vector<Block>& Blocks() const { return blocks; }
    const std::vector<Text>& Texts() const { return texts; }
    const RecordedState& State() const { return state; }
    // The function of each call, in order.
    std::vector<Fn> Steps() const;
    std::size_t Count(Fn fn) const;
    // The lists glGenLists made while recording, first list of each run.
    const std::vector<GLuint>& MadeLists() const { return madeLists; }
    // One line per call, "glBlendFunc(1, 769)", floats to 9 digits.
    std::string Dump() const;

    // For the backend's own functions.
    void Take(const Call& call);
    bool Forwarding() const { return mode == Forward; }
    // Where forwarded calls go: the table under the recorder's.
    const gl::Calls* Below() const;
    GLuint NextName() { return nextName++; }
    void NoteLists(GLuint first) { madeLists.push_back(first); }

private:
    // Blocks, their vertices and texts; then the state (RecorderState.cpp).
    void Follow(const Call& call);
    void FollowState(const Call& call);
    void FollowMatrices(const Call& call);
    void RunList(GLuint list);
    Matrix& Current();

    Mode mode;
    bool started = false;
    std::optional<Installation> installation; // while started
    std::vector<Call> calls;
    std::vector<Block> blocks;
    std::vector<Text> texts;
    std::vector<GLuint> madeLists;
    RecordedState state;
    std::vector<Matrix> projectionStack;
    std::vector<Matrix> modelviewStack;
    std::vector<Matrix> textureStack;
    Matrix textureMatrix;
    bool inBlock = false;
    int compiling = 0;
    GLuint nextName = 1;
};

// A call as one line of text, as Dump writes it.
std::string FormatCall(const Call& call);

} // namespace gl
