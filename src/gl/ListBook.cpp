#include "gl/ListBook.h"

#include <unordered_map>

namespace gl {
namespace {

std::unordered_map<GLuint, std::vector<Call>>& Book() {
    static std::unordered_map<GLuint, std::vector<Call>> book;
    return book;
}

// Where the page's calls go on to: the backend whose list it is (or the one that
// backend passes them to).
const Calls* underneath = nullptr;
std::vector<Call>* page = nullptr;
extern const Calls writer;

template <Fn id, class Pointer> struct Writer;
template <Fn id, class R, class... A> struct Writer<id, R (*)(A...)> {
    static R Call(A... a) {
        const Calls* below = underneath;
        if constexpr (id == Fn::glEndList) {
            page = nullptr;
            underneath = nullptr;
            Remove(writer);
        } else {
            page->push_back(detail::SignatureOf<id>::Encode(a...));
        }
        return (below->*Row<id>::member)(a...);
    }
};

constinit const Calls writer = TableOf<Writer>();

} // namespace

void BeginListPage(GLuint list, const Calls* below) {
    std::vector<Call>& calls = Book()[list];
    calls.clear();
    page = &calls;
    underneath = below;
    Install(writer);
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
