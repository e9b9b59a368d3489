/*
 * Installs a table of thunks over the GL table in use, so that a call is encoded, then forwarded
 * below or answered with invented results, and handed to the started recorder. Take logs it and
 * passes it to Follow, which gathers blocks and texts and leaves the rest to the state functions.
 * Calls between glNewList and glEndList are neither logged nor followed at that point; the list
 * book keeps them, and RunList follows them when a glCallLists names the list.
 */
#include "gl/Recorder.h"

#include <cstdio>
#include <type_traits>

#include "gl/ListBook.h"
#include "gl/ListOffsets.h"

namespace gl {
namespace {

// The thunks are static functions and find their recorder through this pointer. It holds the one
// started last, and is null once Stop has run.
Recorder* recording = nullptr;
extern const Calls recorderCalls;

// What a call that makes something answers when nothing reaches OpenGL.
template <Fn id, class R, class... A> R Invent(Recorder& r, A... a) {
    // Packed so that a branch can reach its arguments by position, as their number and types
    // change with id.
    const auto args = std::make_tuple(a...);
    if constexpr (id == Fn::glGenLists) {
        // The names of a run have to be consecutive, so the rest of the range is used up here:
        // with 5 as the next name and a range of 3, the answer is 5 and the next name becomes 8.
        const GLuint first = r.NextName();
        for (GLsizei k = 1; k < std::get<0>(args); ++k) {
            r.NextName();
        }
        return first;
    } else if constexpr (id == Fn::gluNewQuadric) {
        // Just a non-null address to serve as a handle; with nothing forwarded, no GLU code looks
        // behind it. Handles repeat after 64 names.
        static char quadrics[64];
        return reinterpret_cast<GLUquadric*>(&quadrics[r.NextName() % sizeof quadrics]);
    } else {
        return R{};
    }
}

// Writes what the caller expects to find behind its pointers when no driver fills them.
// GL_MAX_LIGHTS answers 8, the least OpenGL guarantees.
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
        // Encoded before the call goes on, so the record is made from the arguments as they came
        // in.
        gl::Call call = detail::SignatureOf<id>::Encode(a...);
        if constexpr (id == Fn::glNewList) {
            if (r.Forwarding()) {
                r.Below()->glNewList(a...);
            }
            r.Take(call);
            // Comes last because it installs the book's table over this one: the calls up to
            // glEndList are then written down first and still arrive here through recorderCalls.
            // The backend below has begun the page by now when forwarding, so this call makes the
            // thunks the place the book passes calls on to.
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
            // The result has to be known before Take, which stores a copy of the call with it.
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

} // namespace

std::vector<long> Text::Glyphs() const {
    std::vector<long> lists;
    const std::size_t width = ListOffsetBytes(1, type);
    // A width of 0 marks a type OpenGL refuses, and the test also keeps it out of the division.
    // Bytes that do not fill an offset are left out: 5 bytes of GL_SHORT make 2 offsets.
    const int count = width > 0 ? int(offsets.size() / width) : 0;
    ForEachListCalled(count, type, offsets.data(), listBase,
                      [&](unsigned list) { lists.push_back(long(list)); });
    return lists;
}

// Carries the modelview's origin through both matrices, then undoes the projection's scale and
// shift. Under an orthographic 0 to 640, p[0] is 2 / 640 and p[12] is -1, so a clip x of 0 gives
// (0 + 1) * 320 = 320. An axis with no projection scale falls back to the eye coordinate.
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
    // The x scale alone, which equals the text's scale as long as the modelview holds no rotation.
    return state.modelview[0];
}

Recorder::Recorder(Mode recordMode) : mode(recordMode) {}

Recorder::~Recorder() {
    Stop();
}

const Calls* Recorder::Below() const {
    // Without an installation there is no table underneath, so the driver's stands in.
    return installation ? &installation->Under() : &Driver();
}

void Recorder::Start() {
    if (started) {
        return;
    }
    // Set before the table goes in, since a thunk dereferences it on its first call.
    recording = this;
    started = true;
    installation.emplace(recorderCalls);
}

void Recorder::Stop() {
    if (!started) {
        return;
    }
    started = false;
    recording = nullptr;
    installation.reset();
}

void Recorder::Clear() {
    // Blocks and texts hold indices into calls, so the three are emptied together.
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
        // Handled ahead of the compiling test, which would drop the call and leave the recorder
        // ignoring all that follows.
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

// A glyph's list is followed one level deep: the lists it calls in turn are
// not, so no nesting can run away.
void Recorder::RunList(GLuint list) {
    const std::vector<Call>* page = ListPage(list);
    if (page == nullptr) {
        return;
    }
    // Put back at the end, so that a block open around the glCallLists goes on taking vertices
    // after the list's own glEnd.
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
            // Lets a list move the state on as running it would: a glTranslatef at a glyph's end
            // shifts the modelview for the next glyph.
            Follow(call);
        }
    }
    inBlock = wasInBlock;
}

void Recorder::Follow(const Call& call) {
    const auto u = [&](int k) { return static_cast<GLenum>(call.Int(k)); };
    const auto f = [&](int k) { return static_cast<float>(call.Real(k)); };
    switch (call.fn) {
    case Fn::glBegin: {
        inBlock = true;
        Block block;
        // Take has just logged the call, so the last index is its own; for a gluSphere inside a
        // list it is that of the glCallLists running it.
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
        // Clear can empty blocks while one is still open, hence the second test.
        if (inBlock && !blocks.empty()) {
            const bool two = call.fn != Fn::glVertex3f;
            const bool ints = call.fn == Fn::glVertex2i;
            const auto at = [&](int k) { return ints ? float(call.Int(k)) : f(k); };
            blocks.back().vertices.push_back({at(0), at(1), two ? 0.0f : at(2)});
        }
        break;
    case Fn::glCallLists: {
        Text text;
        text.call = calls.size() - 1;
        text.offsets = call.bytes;
        text.type = static_cast<GLenum>(call.Int(1));
        text.listBase = state.listBase;
        text.state = state;
        // Stored before its glyphs run, with the state copied above, because RunList changes the
        // state the text was printed under.
        texts.push_back(text);
        for (const long list : text.Glyphs()) {
            if (list > 0) {
                RunList(GLuint(list));
            }
        }
        break;
    }
    default:
        FollowState(call);
        break;
    }
}

// Writes the arguments by kind, then the floats in braces and the bytes in quotes, as in
// glCallLists(2, 5121, &) "AB". Pointers show only whether they are null, as addresses would
// differ between runs; 9 digits are enough to tell any two floats apart.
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
            // Quotes and backslashes are escaped as well, so the closing quote stays unambiguous;
            // a line feed becomes \x0a.
            if (c >= 32 && c < 127 && c != '"' && c != '\\') {
                line += c;
            } else {
                char piece[8];
                // Without the unsigned char step a negative char would be widened to eight hex
                // digits and cut off by the buffer.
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
