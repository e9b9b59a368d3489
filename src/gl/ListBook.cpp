#include "gl/ListBook.h"

#include <unordered_map>

namespace gl {
namespace {

std::unordered_map<GLuint, std::vector<Call>>& Book() {
    static std::unordered_map<GLuint, std::vector<Call>> book;
    return book;
}

const Calls* underneath = nullptr;
const Calls* afterwards = nullptr;
std::vector<Call>* page = nullptr;

template <Fn id, class Pointer> struct Writer;
template <Fn id, class R, class... A> struct Writer<id, R (*)(A...)> {
    static R Call(A... a) {
        const Calls* below = underneath;
        if constexpr (id == Fn::glEndList) {
            page = nullptr;
            underneath = nullptr;
            Use(afterwards);
        } else {
            page->push_back(detail::SignatureOf<id>::Encode(a...));
        }
        return (below->*Row<id>::member)(a...);
    }
};

Calls MakeWriter() {
    Calls calls{};
#define BREVANTI_GL_ROW(name, kind)                                                                \
    calls.gl##name = &Writer<Fn::gl##name, decltype(&::gl##name)>::Call;
#define BREVANTI_GLU_ROW(name, kind)                                                               \
    calls.glu##name = &Writer<Fn::glu##name, decltype(&::glu##name)>::Call;
    BREVANTI_GL_TABLE(BREVANTI_GL_ROW, BREVANTI_GLU_ROW)
#undef BREVANTI_GL_ROW
#undef BREVANTI_GLU_ROW
    return calls;
}

const Calls writer = MakeWriter();

} // namespace

void BeginListPage(GLuint list, const Calls* below, const Calls* after) {
    std::vector<Call>& calls = Book()[list];
    calls.clear();
    page = &calls;
    underneath = below;
    afterwards = after != nullptr ? after : below;
    Use(&writer);
}

const std::vector<Call>* ListPage(GLuint list) {
    const auto found = Book().find(list);
    return found == Book().end() ? nullptr : &found->second;
}

void DropListPages(GLuint first, GLsizei count) {
    for (GLsizei k = 0; k < count; ++k) {
        Book().erase(first + GLuint(k));
    }
}

} // namespace gl
