#include "gl/es2/Es2Backend.h"

#include <type_traits>

#include "gl/Gl.h"
#include "gl/ListBook.h"
#include "gl/es2/Es2Pipeline.h"

namespace gl {

namespace {

es2::Pipeline* pipeline = nullptr;

extern const Calls es2Calls;

// The pipeline's method for each row: the one of the row's name (Begin for
// glBegin, Sphere for gluSphere). A row the pipeline has no method for stops
// the build here, naming it.
template <Fn id> struct Method;
#define BREVANTI_GL_ROW(name, kind)                                                                \
    template <> struct Method<Fn::gl##name> {                                                      \
        [[maybe_unused]] static constexpr auto member = &es2::Pipeline::name;                      \
    };
#define BREVANTI_GLU_ROW(name, kind)                                                               \
    template <> struct Method<Fn::glu##name> {                                                     \
        [[maybe_unused]] static constexpr auto member = &es2::Pipeline::name;                      \
    };
BREVANTI_GL_TABLE(BREVANTI_GL_ROW, BREVANTI_GLU_ROW)
#undef BREVANTI_GL_ROW
#undef BREVANTI_GLU_ROW

es2::Quadric* AsQuadric(GLUquadric* quadric) {
    return reinterpret_cast<es2::Quadric*>(quadric);
}

// An argument as the pipeline takes it: GLU's quadric is the pipeline's own;
// GLboolean and GL's number types become its bool, int and float at the call.
template <class A> auto Pass(A a) {
    if constexpr (std::is_same_v<A, GLUquadric*>) {
        return AsQuadric(a);
    } else {
        return a;
    }
}

// The row's method on the pipeline. After LeaveEs2 the table stays in use with
// no pipeline behind it: the calls the show makes once its context is gone do
// nothing and answer zero, as the driver's do then.
template <Fn id, class R, class... A> R OnPipeline(A... a) {
    if (pipeline == nullptr) {
        return R();
    }
    return (pipeline->*Method<id>::member)(Pass(a)...);
}

template <Fn id, class Pointer> struct Entry;
template <Fn id, class R, class... A> struct Entry<id, R (*)(A...)> {
    static R Call(A... a) { return OnPipeline<id, R>(a...); }
};

// The rows that do more than the pipeline's method. Quadrics are made and freed
// here, with or without a pipeline, so that the show's are freed after
// LeaveEs2; the book of lists learns what each list holds, for the backends
// that run a list call by call (the state keeper).
template <> struct Entry<Fn::gluNewQuadric, decltype(&::gluNewQuadric)> {
    static GLUquadric* Call() { return reinterpret_cast<GLUquadric*>(new es2::Quadric); }
};
template <> struct Entry<Fn::gluDeleteQuadric, decltype(&::gluDeleteQuadric)> {
    static void Call(GLUquadric* quadric) { delete AsQuadric(quadric); }
};
template <> struct Entry<Fn::glNewList, decltype(&::glNewList)> {
    static void Call(GLuint list, GLenum mode) {
        OnPipeline<Fn::glNewList, void>(list, mode);
        BeginListPage(list, &es2Calls);
    }
};
template <> struct Entry<Fn::glDeleteLists, decltype(&::glDeleteLists)> {
    static void Call(GLuint list, GLsizei range) {
        OnPipeline<Fn::glDeleteLists, void>(list, range);
        DropListPages(list, range);
    }
};

constinit const Calls es2Calls = TableOf<Entry>();

} // namespace

bool UseEs2(std::string* why) {
    LeaveEs2();
    auto* made = new es2::Pipeline;
    if (!made->ok()) {
        if (why != nullptr) {
            *why = made->error();
        }
        delete made;
        return false;
    }
    pipeline = made;
    Install(es2Calls);
    return true;
}

void LeaveEs2() {
    delete pipeline;
    pipeline = nullptr;
}

void ForgetEs2() {
    LeaveEs2();
    Remove(es2Calls);
}

es2::Pipeline* Es2Pipeline() {
    return pipeline;
}

const Calls& Es2() {
    return es2Calls;
}

} // namespace gl
