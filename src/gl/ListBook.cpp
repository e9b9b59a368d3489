#include "gl/ListBook.h"

#include "gl/RowFacts.h"

namespace gl {
namespace {

ListPages<std::vector<Call>>& Book() {
    static ListPages<std::vector<Call>> book;
    return book;
}

// Where the page's calls go on to: the backend whose list it is (or the one that
// backend passes them to).
const Calls* underneath = nullptr;
extern const Calls writer;

template <Fn id, class Pointer> struct Writer;
template <Fn id, class R, class... A> struct Writer<id, R (*)(A...)> {
    static R Call(A... a) {
        const Calls* below = underneath;
        if constexpr (id == Fn::glEndList) {
            Book().End();
            underneath = nullptr;
            Remove(writer);
        } else if constexpr (!FactsOf(id).runsAtOnce) {
            // A page that held such a call would make names, free objects or
            // write through the caller's pointers again each time its list is run.
            Book().Open()->push_back(detail::SignatureOf<id>::Encode(a...));
        }
        return (below->*Row<id>::member)(a...);
    }
};

constinit const Calls writer = TableOf<Writer>();

} // namespace

void BeginListPage(GLuint list, const Calls* below) {
    if (list == 0 || (list != Book().OpenList() && !Book().Begin(list))) {
        return;
    }
    underneath = below;
    Install(writer);
}

const std::vector<Call>* ListPage(GLuint list) {
    return Book().Find(list);
}

void DropListPages(GLuint first, GLsizei count) {
    Book().Drop(first, count);
}

} // namespace gl
