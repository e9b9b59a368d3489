#pragma once

#include <cstddef>
#include <string_view>

// The column of greetings and credits that scrolls up over the cube scene. Each
// line is printed at y = scroll - offset, so a larger offset enters later; list
// entries are 20 units apart. Every group, handle, site and event named here is
// made up.
struct CubeTextLine {
    int offset;
    int x;
    const char* text;
};

inline constexpr CubeTextLine kCubeText[] = {
    {10, 10, "Greets go to"},

    {50, 10, "Quillomer"},
    {70, 10, "Vastrel Nine"},
    {90, 10, "Ombrifax"},
    {110, 10, "Tessaloon Brothers"},
    {130, 10, "Drabwhistle"},
    {150, 10, "Pellucid Ants"},
    {170, 10, "Zorvath & Minchkin"},
    {190, 10, "Ulmfrosk"},
    {210, 10, "Sabrovia Demolabs"},
    {230, 10, "Nixtapolka"},
    {250, 10, "Glimmerhalt"},
    {270, 10, "Orbelquist"},
    {290, 10, "Fenorbax"},
    {310, 10, "Wobbleglas"},
    {330, 10, "Hexaplume"},
    {350, 10, "Tarnquillo"},
    {370, 10, "Lumbrisonic"},
    {390, 10, "Mokkavelt"},
    {410, 10, "Brindlequark"},
    {430, 10, "Yrvandel"},
    {450, 10, "Quaxon Guild"},
    {470, 10, "Vellimunt"},
    {490, 10, "Plovmarrow"},
    {510, 10, "Spunderkin Rasters"},
    {530, 10, "zundergrot.example.org"},
    {550, 10, "www.pixelmoth.example.net"},
    {570, 10, "krimblewick.example.com"},

    {610, 10, "Special thanks to Selvane's members for their great support"},

    {650, 10, "Morvikka"},
    {670, 10, "Quenzelot"},
    {690, 10, "Izzabrand"},
    {710, 10, "Okrafyn"},
    {730, 10, "Dulvemar"},

    {770, 10, "Special greets to"},

    {810, 10, "The Hobbledune Collective"},
    {830, 10, "Yarrowick, Plenthe, Gudmoss, Tibbersnook"},
    {850, 10, "Wuvvle, Zelminta, Krubbin, Fessaly"},
    {870, 10, "Dorrimack, Snevvle, Pontiflux, Arbadee"},
    {890, 10, "Mirelquin, Tofflebar, Ghastrum, Ivvorin"},
    {910, 10, "Bexenwald, Quimbelo, Rattlecorn, Juniprax"},
    {930, 10, "Nobblegast, Pelliwig, the Hobbledune crew"},

    {970, 240, "Music: Kanu"},
    {990, 240, "GFX 3D: Brem"},
    {1010, 240, "Logo: Sibra"},
    {1030, 200, "Code & GFX 2D: Tovrel"},

    {1050, 50, "Brevanti - Selvane 2026 - Vindrupp Meet"},
};

inline constexpr int kCubeTextLines = int(sizeof kCubeText / sizeof kCubeText[0]);

// Where each block of the column starts, and how long a line of it may be: the
// entries of the lists keep left of the cube at the right of the picture, and the
// closing line inside the 640-unit frame.
namespace cubetext {

inline constexpr int kGreetings = 1, kGreetingCount = 27;
inline constexpr int kThanksHeading = kGreetings + kGreetingCount;
inline constexpr int kThanks = kThanksHeading + 1, kThanksCount = 5;
inline constexpr int kSpecialHeading = kThanks + kThanksCount;
inline constexpr int kSpecialGroup = kSpecialHeading + 1;
inline constexpr int kSpecialPersons = kSpecialGroup + 1, kSpecialPersonLines = 6;
inline constexpr int kCredits = kSpecialPersons + kSpecialPersonLines, kCreditCount = 4;
inline constexpr int kClosing = kCredits + kCreditCount;

inline constexpr std::size_t kEntryWidth = 42;
inline constexpr std::size_t kClosingWidth = 52;

// Every entry of the greetings, the thanks and the special greets; the headings and
// the credits are not entries.
constexpr bool EntriesFit() {
    for (int i = kGreetings; i < kCredits; ++i) {
        if (i != kThanksHeading && i != kSpecialHeading &&
            std::string_view(kCubeText[i].text).size() > kEntryWidth) {
            return false;
        }
    }
    return true;
}

} // namespace cubetext

static_assert(kCubeTextLines == cubetext::kClosing + 1, "47 lines: 1 + 27 + 1 + 5 + 1 + 7 + 4 + 1");
static_assert(kCubeTextLines == 47);
static_assert(cubetext::EntriesFit(), "an entry of the lists is wider than 42 characters");
static_assert(std::string_view(kCubeText[cubetext::kClosing].text).size() <=
                  cubetext::kClosingWidth,
              "the closing line is wider than 52 characters");
