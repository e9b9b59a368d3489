// The display lists every backend keeps alike: the offsets glCallLists names
// lists with, the life of a list's page, and the book of calls that passes a
// list's calls on while it writes them down.

#include "gl/ListPages.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gl/ListBook.h"
#include "gl/ListOffsets.h"

namespace {

// The values are copied in the machine's own byte order, as a caller's typed array holds them:
// {-2, 300} as GLshort gives 4 bytes. The high-first types are spelled out by hand in the cases
// instead, since their order does not depend on the machine.
template <class T> std::string Bytes(std::initializer_list<T> values) {
    std::string bytes;
    for (const T value : values) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    return bytes;
}

struct OffsetCase {
    const char* name;
    GLenum type;
    std::string offsets; // as the caller's array holds them
    int n;
    GLuint base;
    std::vector<GLuint> lists; // the lists named, in order
    std::size_t bytes;         // what the encoder keeps of the array
};

// Each list named is the base plus one offset in unsigned arithmetic: the signed bytes 1 and -1
// over base 10 give 11 and 9, and UINT_MAX over base 2 wraps to 1. Strings with zero bytes inside
// carry an explicit length, for a plain literal would end at its first zero. The byte count covers
// the array as passed, so the float case that names list 2 alone still keeps 16 bytes.
const OffsetCase kOffsetCases[] = {
    {"SignedBytesGoBelowTheBase", GL_BYTE, "\x01\xff", 2, 10, {11, 9}, 2},
    {"UnsignedBytes", GL_UNSIGNED_BYTE, "\xff", 1, 1, {256}, 1},
    {"Shorts", GL_SHORT, Bytes<GLshort>({-2, 300}), 2, 5, {3, 305}, 4},
    {"UnsignedShorts", GL_UNSIGNED_SHORT, Bytes<GLushort>({65535}), 1, 0, {65535}, 2},
    {"IntsWrapAsNames", GL_INT, Bytes<GLint>({-1}), 1, 0, {UINT_MAX}, 4},
    {"UnsignedIntsWrapAsNames", GL_UNSIGNED_INT, Bytes<GLuint>({UINT_MAX}), 1, 2, {1}, 4},
    {"FloatsAreCutToWholeNumbers", GL_FLOAT, Bytes<GLfloat>({3.7f, -1.5f}), 2, 10, {13, 9}, 8},
    {"FloatsNoListCouldHaveNameNone",
     GL_FLOAT,
     Bytes<GLfloat>({std::nanf(""), 1e10f, -1e10f, 2.0f}),
     4,
     0,
     {2},
     16},
    {"TwoBytesHighFirst", GL_2_BYTES, "\x01\x02", 1, 0, {0x0102}, 2},
    {"ThreeBytesHighFirst",
     GL_3_BYTES,
     std::string("\x01\x02\x03\x00\x00\x01", 6),
     2,
     1,
     {0x010204, 2},
     6},
    {"FourBytesHighFirst", GL_4_BYTES, std::string("\x00\x00\x01\x00", 4), 1, 0, {256}, 4},
    {"AnUnknownTypeIsReadNot", GL_DOUBLE, Bytes<GLdouble>({1.0}), 1, 0, {}, 0},
    {"NoOffsets", GL_BYTE, "", 0, 3, {}, 0},
    {"ANegativeCount", GL_BYTE, "\x01", -1, 3, {}, 0},
};

class ListOffsetsTest : public ::testing::TestWithParam<OffsetCase> {};

// The walk over the offsets and the byte count are held to the same row, so a type that one knows
// and the other does not fails here. A count of zero or less, or an unknown type, must give no
// lists and no bytes.
TEST_P(ListOffsetsTest, NameTheListsOpenGlRuns) {
    const OffsetCase& c = GetParam();
    std::vector<GLuint> lists;
    gl::ForEachListCalled(c.n, c.type, c.offsets.data(), c.base,
                          [&](GLuint list) { lists.push_back(list); });
    EXPECT_EQ(lists, c.lists);
    EXPECT_EQ(gl::ListOffsetBytes(c.n, c.type), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Types, ListOffsetsTest, ::testing::ValuesIn(kOffsetCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Four times INT_MAX is 8589934588, more than an int or a 32-bit unsigned holds, so the count has
// to be widened before it is multiplied.
TEST(ListOffsets, ManyOffsetsAreCountedWithoutOverflow) {
    EXPECT_EQ(gl::ListOffsetBytes(INT_MAX, GL_4_BYTES), 4 * std::size_t(INT_MAX));
    EXPECT_EQ(gl::ListOffsetBytes(INT_MAX, GL_3_BYTES), 3 * std::size_t(INT_MAX));
}

TEST(ListOffsets, NoArrayNamesNoList) {
    int calls = 0;
    gl::ForEachListCalled(3, GL_BYTE, nullptr, 1, [&](GLuint) { ++calls; });
    EXPECT_EQ(calls, 0);
}

using Pages = gl::ListPages<std::string>;

// Begin opens a page apart from the finished ones, Open gives it for writing, and End puts it in
// place under its name. With no page open, Open is null, OpenList is 0 and End returns false.
TEST(ListPages, APageIsFilledAsideAndPutInPlaceAtTheEnd) {
    Pages pages;
    ASSERT_TRUE(pages.Begin(7));
    *pages.Open() = "old";
    ASSERT_TRUE(pages.End());
    ASSERT_TRUE(pages.Begin(7));
    *pages.Open() = "new";
    // Until the end, the list runs what it ran before (a list may call itself).
    ASSERT_NE(pages.Find(7), nullptr);
    EXPECT_EQ(*pages.Find(7), "old");
    EXPECT_EQ(pages.OpenList(), 7u);
    EXPECT_TRUE(pages.End());
    EXPECT_EQ(*pages.Find(7), "new");
    EXPECT_EQ(pages.Open(), nullptr);
    EXPECT_EQ(pages.OpenList(), 0u);
    EXPECT_FALSE(pages.End());
    EXPECT_EQ(pages.Find(8), nullptr);
}

// A refused Begin must leave the open page as it was: after Begin(4) fails, list 3 is still open
// and still holds its text.
TEST(ListPages, ListZeroAndAListInsideAListAreRefused) {
    Pages pages;
    EXPECT_FALSE(pages.Begin(0));
    EXPECT_EQ(pages.Open(), nullptr);
    ASSERT_TRUE(pages.Begin(3));
    *pages.Open() = "three";
    EXPECT_FALSE(pages.Begin(4));
    EXPECT_EQ(pages.OpenList(), 3u);
    EXPECT_EQ(*pages.Open(), "three");
    pages.End();
    EXPECT_EQ(pages.Find(4), nullptr);
    EXPECT_EQ(pages.Find(0), nullptr);
}

TEST(ListPages, DroppingARangeSparesTheListBeingCompiled) {
    Pages pages;
    for (unsigned list : {1u, 2u, 3u, 9u}) {
        pages.Begin(list);
        pages.End();
    }
    // List 2 now has a finished page and an open one. The drop takes the finished one, so Find
    // gives null until End puts the open one in place.
    pages.Begin(2);
    *pages.Open() = "kept";
    pages.Drop(1, 3);
    EXPECT_EQ(pages.Find(1), nullptr);
    EXPECT_EQ(pages.Find(2), nullptr);
    EXPECT_EQ(pages.Find(3), nullptr);
    EXPECT_NE(pages.Find(9), nullptr);
    pages.End();
    ASSERT_NE(pages.Find(2), nullptr);
    EXPECT_EQ(*pages.Find(2), "kept");
}

TEST(ListPages, ARangePastTheLastNameStopsThereAndAnEmptyOneDropsNothing) {
    Pages pages;
    for (unsigned list : {1u, UINT_MAX - 1, UINT_MAX}) {
        pages.Begin(list);
        pages.End();
    }
    pages.Drop(5, 0);
    pages.Drop(5, -3);
    // Start plus count passes UINT_MAX and would wrap to 2147483645. The range has to end at
    // UINT_MAX instead and take both top lists.
    pages.Drop(UINT_MAX - 1, INT_MAX);
    EXPECT_NE(pages.Find(1), nullptr);
    EXPECT_EQ(pages.Find(UINT_MAX - 1), nullptr);
    EXPECT_EQ(pages.Find(UINT_MAX), nullptr);
}

// A count of zero or less gives 0 and uses up no name: after 1 to 3 and 4 to 5 are handed out, the
// next request still gets 6.
TEST(ListPages, NamesAreMadeInRangesUntilTheyRunOut) {
    Pages pages;
    EXPECT_EQ(pages.MakeNames(3), 1u);
    EXPECT_EQ(pages.MakeNames(2), 4u);
    EXPECT_EQ(pages.MakeNames(0), 0u);
    EXPECT_EQ(pages.MakeNames(-1), 0u);
    EXPECT_EQ(pages.MakeNames(1), 6u);
    // The last names are handed out, and none twice.
    const GLuint last = pages.MakeNames(INT_MAX) + unsigned(INT_MAX) - 1;
    // Here last is 7 + 2147483647 - 1 = 2147483653, which leaves 2147483642 names, few enough for
    // an int even with one added. Asking for one too many gives 0 and must take nothing, or the
    // exact request after it would fail.
    const unsigned left = UINT_MAX - last;
    EXPECT_EQ(pages.MakeNames(int(left) + 1), 0u);
    EXPECT_EQ(pages.MakeNames(int(left)), last + 1);
    EXPECT_EQ(pages.MakeNames(1), 0u);
}

TEST(ListNesting, ListsCallingListsStopAtTheLimit) {
    gl::ListNesting nesting;
    int deepest = 0;
    std::function<void(int)> call = [&](int depth) {
        deepest = std::max(deepest, depth);
        // The lambda has no stop of its own: the recursion ends only because Deeper does not run
        // its function at the limit. Depth n runs inside n calls of Deeper, so the deepest value
        // is the limit itself.
        nesting.Deeper([&] { call(depth + 1); });
    };
    call(0);
    EXPECT_EQ(deepest, gl::kMaxListNesting);
    EXPECT_FALSE(nesting.Full()); // every level is left again
}

// Backends under the book that only count what reaches them.
int reached = 0;
// The counters sit outside the tables because a table's entries are plain function pointers, with
// nowhere to keep a count.
int reachedOther = 0;
// Only declared, so that the specialisation below can take the pointer type apart into result and
// arguments and fit Call to each signature. R() is valid for void too.
template <gl::Fn id, class Pointer> struct Counting;
template <gl::Fn id, class R, class... A> struct Counting<id, R (*)(A...)> {
    static R Call(A...) {
        ++reached;
        return R();
    }
};
template <gl::Fn id, class Pointer> struct CountingOther;
template <gl::Fn id, class R, class... A> struct CountingOther<id, R (*)(A...)> {
    static R Call(A...) {
        ++reachedOther;
        return R();
    }
};
constexpr gl::Calls kCounting = gl::TableOf<Counting>();
constexpr gl::Calls kOther = gl::TableOf<CountingOther>();

// A missing page gives the largest size_t, which kNoPage names, so it cannot be mistaken for an
// empty page's 0.
std::size_t PageSize(GLuint list) {
    const std::vector<gl::Call>* page = gl::ListPage(list);
    return page == nullptr ? std::size_t(-1) : page->size();
}
constexpr std::size_t kNoPage = std::size_t(-1);

struct BookCase {
    const char* name;
    std::function<void()> run; // the calls, list 1 being begun over kCounting
    std::size_t page1;         // calls written in list 1's page
    std::size_t page2;
    int reached; // calls that reached the backend the page was begun over
    int reachedOther;
};

// The counts of calls that arrive include glEndList, which is passed on but not written: two
// vertices make a page of 2 and a count of 3. BeginListPage and DropListPages speak to the book
// itself and are not counted.
const BookCase kBookCases[] = {
    {"CallsAreWrittenAndPassedOn",
     [] {
         gl::Vertex2i(0, 0);
         gl::Vertex2i(1, 1);
         gl::EndList();
     },
     2, kNoPage, 3, 0},
    {"ALaterBackendOfTheSameListTakesTheCalls",
     [] {
         // List 1 is already open over kCounting, so this only changes where its calls go: the
         // vertex and glEndList both reach kOther.
         gl::BeginListPage(1, &kOther);
         gl::Vertex2i(0, 0);
         gl::EndList();
     },
     1, kNoPage, 0, 2},
    {"AListInsideAListIsNeitherWrittenNorBegun",
     [] {
         gl::Vertex2i(0, 0);
         gl::NewList(2, GL_COMPILE);
         gl::BeginListPage(2, &kCounting); // as the backend underneath would
         gl::Vertex2i(1, 1);
         gl::EndList();
     },
     2, kNoPage, 4, 0},
    {"WhatOpenGlRunsAtOnceIsPassedOnUnwritten",
     [] {
         GLuint texture = 0;
         gl::GenTextures(1, &texture);
         gl::DeleteLists(5, 1);
         // The one call here that belongs in a list, so the page gets a single entry while eight
         // calls arrive.
         gl::Color3f(1, 0, 0);
         glu::DeleteQuadric(nullptr);
         GLfloat colour[4];
         gl::GetFloatv(GL_CURRENT_COLOR, colour);
         gl::IsEnabled(GL_BLEND);
         gl::GetString(GL_RENDERER);
         gl::EndList();
     },
     1, kNoPage, 8, 0},
    {"DeletingTheListBeingWrittenKeepsItsPage",
     [] {
         gl::Vertex2i(0, 0);
         // The range covers lists 1 and 2, but list 1 is still open, so the vertex written before
         // the drop stays and the page ends with 3.
         gl::DropListPages(1, 2);
         gl::Vertex2i(1, 1);
         gl::Vertex2i(2, 2);
         gl::EndList();
     },
     3, kNoPage, 4, 0},
};

class ListBookTest : public ::testing::TestWithParam<BookCase> {};

TEST_P(ListBookTest, WritesTheListsOpenGlMakes) {
    const BookCase& c = GetParam();
    // Pages outlast a case; left in place, an earlier one could be taken for this one's.
    gl::DropListPages(0, INT_MAX);
    reached = 0;
    reachedOther = 0;
    // This puts the book in use, so the gl calls in run pass through it. They end in the counting
    // tables, which is why no OpenGL context is needed.
    gl::BeginListPage(1, &kCounting);
    c.run();
    EXPECT_EQ(PageSize(1), c.page1);
    EXPECT_EQ(PageSize(2), c.page2);
    EXPECT_EQ(reached, c.reached);
    EXPECT_EQ(reachedOther, c.reachedOther);
    EXPECT_EQ(gl::active, &gl::Driver()) << "glEndList takes the book out";
}

INSTANTIATE_TEST_SUITE_P(Cases, ListBookTest, ::testing::ValuesIn(kBookCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ListBook, ListZeroGetsNoPage) {
    gl::DropListPages(0, INT_MAX);
    gl::BeginListPage(0, &kCounting);
    EXPECT_EQ(gl::active, &gl::Driver()) << "nothing is installed for list 0";
    EXPECT_EQ(gl::ListPage(0), nullptr);
}

} // namespace
