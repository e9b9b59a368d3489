#include "gl/Recorder.h"

#include <cstdio>
#include <type_traits>

#include "gl/ListBook.h"

namespace gl {
namespace {

Recorder* recording = nullptr;
extern const Calls recorderCalls;

// What a call that makes something answers when nothing reaches OpenGL.
template <Fn id, class R, class... A> R Invent(Recorder& r, A... a) {
    const auto args = std::make_tuple(a...);
    if constexpr (id == Fn::glGenLists) {
        const GLuint first = r.NextName();
        for (GLsizei k = 1; k < std::get<0>(args); ++k) {
            r.NextName();
        }
        return first;
    } else if constexpr (id == Fn::gluNewQuadric) {
        static char quadrics[64];
        return reinterpret_cast<GLUquadric*>(&quadrics[r.NextName() % sizeof quadrics]);
    } else {
        return R{};
    }
}

template <Fn id, class... A> void FillOutputs(Recorder& r, A... a) {
    const auto args = std::make_tuple(a...);
    if constexpr (id == Fn::glGenTextures) {
        for (GLsizei k = 0; k < std::get<0>(args); ++k) {
            std::get<1>(args)[k] = r.NextName();
        }
    } else if constexpr (id == Fn::glGetIntegerv) {
        *std::get<1>(args) = std::get<0>(args) == GL_MAX_LIGHTS ? 8 : 0;
    }
}

template <Fn id, class Pointer> struct Thunk;
template <Fn id, class R, class... A> struct Thunk<id, R (*)(A...)> {
    static R Call(A... a) {
        Recorder& r = *recording;
        const auto forward = [&]() { return (r.Below()->*Row<id>::member)(a...); };
        gl::Call call = detail::SignatureOf<id>::Encode(a...);
        if constexpr (id == Fn::glNewList) {
            if (r.Forwarding()) {
                r.Below()->glNewList(a...);
            }
            r.Take(call);
            BeginListPage(static_cast<GLuint>(call.Int(0)), &recorderCalls);
            return;
        } else if constexpr (std::is_void_v<R>) {
            if (r.Forwarding()) {
                forward();
            } else {
                FillOutputs<id>(r, a...);
            }
            r.Take(call);
        } else {
            const R result = r.Forwarding() ? forward() : Invent<id, R>(r, a...);
            call.result = detail::Pack(result);
            if constexpr (id == Fn::glGenLists) {
                r.NoteLists(result);
            }
            r.Take(call);
            return result;
        }
    }
};

constinit const Calls recorderCalls = TableOf<Thunk>();

constexpr int kListDepth = 64; // lists calling lists, as OpenGL allows

} // namespace

bool DrawState::Enabled(GLenum cap) const {
    const auto found = enabled.find(cap);
    if (found != enabled.end()) {
        return found->second;
    }
    return cap == GL_DITHER || cap == GL_MULTISAMPLE;
}

double DrawState::Fog(GLenum pname) const {
    const auto found = fog.find(pname);
    if (found != fog.end()) {
        return found->second;
    }
    return pname == GL_FOG_MODE ? double(GL_EXP) : pname == GL_FOG_END ? 1.0 : 0.0;
}

std::vector<long> Text::Glyphs() const {
    std::vector<long> lists;
    for (const char c : offsets) {
        lists.push_back(long(listBase) + static_cast<signed char>(c));
    }
    return lists;
}

std::pair<double, double> Text::At() const {
    double eye[4];
    state.modelview.Apply(0, 0, 0, eye);
    double clip[4];
    state.projection.Apply(eye[0], eye[1], eye[2], clip);
    // The font's page is its orthographic projection's own units.
    const Matrix& p = state.projection;
    const double x = p[0] != 0.0 ? (clip[0] - p[12]) / p[0] : eye[0];
    const double y = p[5] != 0.0 ? (clip[1] - p[13]) / p[5] : eye[1];
    return {x, y};
}

double Text::Scale() const {
    return state.modelview[0];
}

Recorder::Recorder(Mode recordMode) : mode(recordMode) {}

Recorder::~Recorder() {
    Stop();
}

void Recorder::Start() {
    if (started) {
        return;
    }
    before = active;
    recording = this;
    started = true;
    Use(&recorderCalls);
}

void Recorder::Stop() {
    if (!started) {
        return;
    }
    started = false;
    recording = nullptr;
    Use(before == &recorderCalls ? nullptr : before);
}

void Recorder::Clear() {
    calls.clear();
    blocks.clear();
    texts.clear();
}

std::vector<Fn> Recorder::Steps() const {
    std::vector<Fn> steps;
    steps.reserve(calls.size());
    for (const Call& call : calls) {
        steps.push_back(call.fn);
    }
    return steps;
}

std::size_t Recorder::Count(Fn fn) const {
    std::size_t n = 0;
    for (const Call& call : calls) {
        n += call.fn == fn;
    }
    return n;
}

std::string Recorder::Dump() const {
    std::string text;
    for (const Call& call : calls) {
        text += FormatCall(call);
        text += '\n';
    }
    return text;
}

void Recorder::Take(const Call& call) {
    // What goes into a display list is not run now; the book keeps it.
    if (call.fn == Fn::glEndList) {
        compiling = 0;
        calls.push_back(call);
        return;
    }
    if (compiling > 0) {
        return;
    }
    calls.push_back(call);
    if (call.fn == Fn::glNewList) {
        compiling = 1;
        return;
    }
    Follow(call);
}

Matrix& Recorder::Current() {
    switch (state.matrixMode) {
    case GL_PROJECTION:
        return state.projection;
    case GL_TEXTURE:
        return textureMatrix;
    default:
        return state.modelview;
    }
}

void Recorder::RunList(GLuint list, int depth) {
    const std::vector<Call>* page = ListPage(list);
    if (page == nullptr || depth > kListDepth) {
        return;
    }
    const bool wasInBlock = inBlock;
    for (const Call& call : *page) {
        if (call.fn == Fn::glBegin) {
            inBlock = true; // the list's own quads are not the part's blocks
        } else if (call.fn == Fn::glEnd) {
            inBlock = false;
        } else if (call.fn == Fn::glCallLists) {
            continue;
        } else if (call.fn != Fn::glVertex2f && call.fn != Fn::glVertex2i &&
                   call.fn != Fn::glVertex3f) {
            Follow(call);
        }
    }
    inBlock = wasInBlock;
}

void Recorder::Follow(const Call& call) {
    const auto u = [&](int k) { return static_cast<GLenum>(call.Int(k)); };
    const auto f = [&](int k) { return static_cast<float>(call.Real(k)); };
    const auto times = [&](const Matrix& m) { Current() = Multiply(Current(), m); };
    std::vector<Matrix>* stack = state.matrixMode == GL_PROJECTION ? &projectionStack
                                 : state.matrixMode == GL_TEXTURE  ? &textureStack
                                                                   : &modelviewStack;
    switch (call.fn) {
    case Fn::glBegin: {
        inBlock = true;
        Block block;
        block.call = calls.size() - 1;
        block.fn = Fn::glBegin;
        block.mode = u(0);
        block.state = state;
        blocks.push_back(std::move(block));
        break;
    }
    case Fn::glEnd:
        inBlock = false;
        break;
    case Fn::gluSphere: {
        Block block;
        block.call = calls.size() - 1;
        block.fn = call.fn;
        block.state = state;
        blocks.push_back(std::move(block));
        break;
    }
    case Fn::glVertex2f:
    case Fn::glVertex2i:
    case Fn::glVertex3f:
        if (inBlock && !blocks.empty()) {
            const bool two = call.fn != Fn::glVertex3f;
            const bool ints = call.fn == Fn::glVertex2i;
            const auto at = [&](int k) { return ints ? float(call.Int(k)) : f(k); };
            blocks.back().vertices.push_back({at(0), at(1), two ? 0.0f : at(2)});
        }
        break;
    case Fn::glColor3f:
    case Fn::glColor4f:
        for (int k = 0; k < 3; ++k) {
            state.color[k] = f(k);
        }
        state.color[3] = call.fn == Fn::glColor4f ? f(3) : 1.0f;
        break;
    case Fn::glNormal3f:
        for (int k = 0; k < 3; ++k) {
            state.normal[k] = f(k);
        }
        break;
    case Fn::glTexCoord2f:
    case Fn::glTexCoord2d:
        state.texCoord[0] = f(0);
        state.texCoord[1] = f(1);
        break;
    case Fn::glEnable:
    case Fn::glDisable:
        state.enabled[u(0)] = call.fn == Fn::glEnable;
        break;
    case Fn::glBlendFunc:
        state.blendSrc = u(0);
        state.blendDst = u(1);
        break;
    case Fn::glCullFace:
        state.cullFace = u(0);
        break;
    case Fn::glDepthFunc:
        state.depthFunc = u(0);
        break;
    case Fn::glShadeModel:
        state.shadeModel = u(0);
        break;
    case Fn::glClearColor:
        for (int k = 0; k < 4; ++k) {
            state.clearColor[k] = call.Real(k);
        }
        break;
    case Fn::glFogf:
        state.fog[u(0)] = call.Real(1);
        break;
    case Fn::glFogi:
        state.fog[u(0)] = double(call.Int(1));
        break;
    case Fn::glFogfv:
        if (u(0) == GL_FOG_COLOR && call.floatCount == 4) {
            for (int k = 0; k < 4; ++k) {
                state.fogColor[k] = call.floats[k];
            }
        } else if (call.floatCount > 0) {
            state.fog[u(0)] = call.floats[0];
        }
        break;
    case Fn::glTexGeni:
        state.texGen[{u(0), u(1)}] = GLint(call.Int(2));
        break;
    case Fn::glHint:
        state.hints[u(0)] = u(1);
        break;
    case Fn::glBindTexture:
        if (u(0) == GL_TEXTURE_2D) {
            state.texture = u(1);
        }
        break;
    case Fn::glListBase:
        state.listBase = u(0);
        break;
    case Fn::glViewport:
        for (int k = 0; k < 4; ++k) {
            state.viewport[k] = GLint(call.Int(k));
        }
        break;
    case Fn::glMatrixMode:
        state.matrixMode = u(0);
        break;
    case Fn::glLoadIdentity:
        Current() = Matrix{};
        break;
    case Fn::glPushMatrix:
        stack->push_back(Current());
        break;
    case Fn::glPopMatrix:
        if (!stack->empty()) {
            Current() = stack->back();
            stack->pop_back();
        }
        break;
    case Fn::glTranslatef:
    case Fn::glTranslated:
        times(Translation(call.Real(0), call.Real(1), call.Real(2)));
        break;
    case Fn::glRotatef:
    case Fn::glRotated:
        times(Rotation(call.Real(0), call.Real(1), call.Real(2), call.Real(3)));
        break;
    case Fn::glScalef:
        times(Scaling(call.Real(0), call.Real(1), call.Real(2)));
        break;
    case Fn::glOrtho:
        times(OrthoMatrix(call.Real(0), call.Real(1), call.Real(2), call.Real(3), call.Real(4),
                          call.Real(5)));
        break;
    case Fn::gluPerspective:
        times(PerspectiveMatrix(call.Real(0), call.Real(1), call.Real(2), call.Real(3)));
        break;
    case Fn::gluLookAt: {
        const double eye[3] = {call.Real(0), call.Real(1), call.Real(2)};
        const double centre[3] = {call.Real(3), call.Real(4), call.Real(5)};
        const double up[3] = {call.Real(6), call.Real(7), call.Real(8)};
        times(LookAtMatrix(eye, centre, up));
        break;
    }
    case Fn::glCallLists: {
        Text text;
        text.call = calls.size() - 1;
        text.offsets = call.bytes;
        text.listBase = state.listBase;
        text.state = state;
        texts.push_back(text);
        for (const long list : text.Glyphs()) {
            if (list > 0) {
                RunList(GLuint(list), 1);
            }
        }
        break;
    }
    default:
        break;
    }
}

std::string FormatCall(const Call& call) {
    std::string line = Name(call.fn);
    line += '(';
    // Which arguments are floating point is known from the function's type only;
    // Call keeps both views, so the format asks the row.
    for (int k = 0; k < call.argc; ++k) {
        if (k > 0) {
            line += ", ";
        }
        char piece[40];
        if (IsRealArgument(call.fn, k)) {
            std::snprintf(piece, sizeof piece, "%.9g", call.args[k].d);
        } else if (IsPointerArgument(call.fn, k)) {
            std::snprintf(piece, sizeof piece, "%s", call.args[k].p != nullptr ? "&" : "NULL");
        } else {
            std::snprintf(piece, sizeof piece, "%lld", call.args[k].i);
        }
        line += piece;
    }
    line += ')';
    if (call.floatCount > 0) {
        line += " {";
        for (int k = 0; k < call.floatCount; ++k) {
            char piece[24];
            std::snprintf(piece, sizeof piece, "%s%.9g", k > 0 ? ", " : "", call.floats[k]);
            line += piece;
        }
        line += '}';
    }
    if (!call.bytes.empty()) {
        line += " \"";
        for (const char c : call.bytes) {
            if (c >= 32 && c < 127 && c != '"' && c != '\\') {
                line += c;
            } else {
                char piece[8];
                std::snprintf(piece, sizeof piece, "\\x%02x",
                              unsigned(static_cast<unsigned char>(c)));
                line += piece;
            }
        }
        line += '"';
    }
    return line;
}

} // namespace gl
