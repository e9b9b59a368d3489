#pragma once

// Display lists as a backend that keeps its own holds them: names handed out
// in ranges, and one page per list of whatever the backend runs it from. A page
// is filled aside while its list is compiled and put in place of the list's old
// page at the end, so that a list may call the one it replaces until then.
//
// Free of the GL headers: the GLES 2 pipeline, which draws through its own,
// keeps its lists here too.

#include <climits>
#include <map>
#include <optional>

namespace gl {

// How deep lists that call lists go before the next call is left out, as a
// driver's nesting limit does.
inline constexpr int kMaxListNesting = 64;

// How deep the lists running now are, one counter per backend.
class ListNesting {
public:
    bool Full() const { return depth_ >= kMaxListNesting; }
    // Runs run one list deeper, unless the lists running are as deep as they go.
    template <class Run> void Deeper(Run&& run) {
        if (Full()) {
            return;
        }
        ++depth_;
        run();
        --depth_;
    }

private:
    int depth_ = 0;
};

template <class Page> class ListPages {
public:
    // The first of range names never handed out before; 0 (no list) when range
    // is not positive or the names would run past the last one.
    unsigned MakeNames(int range) {
        if (range <= 0 || nextName_ == 0 || unsigned(range) > UINT_MAX - nextName_ + 1) {
            return 0;
        }
        const unsigned first = nextName_;
        nextName_ += unsigned(range); // 0 once the last name is handed out
        return first;
    }

    // Opens an empty page for list, aside from the page it has. Refused (false)
    // for list 0, which names no list, and while another list is being compiled.
    bool Begin(unsigned list) {
        if (list == 0 || open_) {
            return false;
        }
        open_.emplace();
        openList_ = list;
        return true;
    }
    // The page being filled, or nullptr.
    Page* Open() { return open_ ? &*open_ : nullptr; }
    // The list being compiled, or 0.
    unsigned OpenList() const { return open_ ? openList_ : 0; }

    // Puts the page being filled in place of its list's page; false when no list
    // is being compiled.
    bool End() {
        if (!open_) {
            return false;
        }
        pages_[openList_] = std::move(*open_);
        open_.reset();
        return true;
    }

    // Drops the pages of the range's lists (none past the last name). The page
    // being filled is not one of them: its list is put in place when it ends.
    void Drop(unsigned first, int range) {
        if (range <= 0) {
            return;
        }
        const unsigned last =
            unsigned(range - 1) > UINT_MAX - first ? UINT_MAX : first + unsigned(range - 1);
        pages_.erase(pages_.lower_bound(first), pages_.upper_bound(last));
    }

    // The page list runs, or nullptr when it has none.
    const Page* Find(unsigned list) const {
        const auto found = pages_.find(list);
        return found == pages_.end() ? nullptr : &found->second;
    }

private:
    std::map<unsigned, Page> pages_;
    std::optional<Page> open_;
    unsigned openList_ = 0;
    unsigned nextName_ = 1;
};

} // namespace gl
