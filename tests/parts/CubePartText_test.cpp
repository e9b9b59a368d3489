/*
 * Checks the cube part's text table as plain data, with no GL context or font loaded. The first
 * test walks the table block by block and shows that the index constants split it without gaps or
 * overlaps. The later tests lean on that, since they pick their entries through the same constants
 * and check wording, widths and content.
 */
#include "parts/CubePartText.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace {

using namespace cubetext;

// Returns a view so that EXPECT_EQ compares characters; two const char pointers would be compared
// by address.
std::string_view Text(int i) {
    return kCubeText[i].text;
}

// The blocks of the column, where they sit and at which x: lists step 20 units.
TEST(CubePartText, BlocksSitAtTheirOffsetsAndColumns) {
    struct Block {
        int first, count, offset, x;
    };
    const Block blocks[] = {
        {0, 1, 10, 10},
        {kGreetings, kGreetingCount, 50, 10},
        {kThanksHeading, 1, 610, 10},
        {kThanks, kThanksCount, 650, 10},
        {kSpecialHeading, 1, 770, 10},
        {kSpecialGroup, 1, 810, 10},
        {kSpecialPersons, kSpecialPersonLines, 830, 10},
        {kCredits, 3, 970, 240},
        {kCredits + 3, 1, 1030, 200},
        {kClosing, 1, 1050, 50},
    };
    // Index at which the next block must begin. The check on it is an ASSERT because after a gap
    // or overlap the remaining rows would be compared with the wrong entries.
    int next = 0;
    for (const Block& b : blocks) {
        ASSERT_EQ(b.first, next) << "blocks follow each other";
        for (int i = 0; i < b.count; ++i) {
            SCOPED_TRACE(kCubeText[b.first + i].text);
            EXPECT_EQ(kCubeText[b.first + i].offset, b.offset + 20 * i);
            EXPECT_EQ(kCubeText[b.first + i].x, b.x);
        }
        next = b.first + b.count;
    }
    EXPECT_EQ(next, 47);
    EXPECT_EQ(kCubeTextLines, 47);
}

TEST(CubePartText, HeadingsAndCreditsAreWordForWord) {
    EXPECT_EQ(Text(0), "Greets go to");
    EXPECT_EQ(Text(kThanksHeading), "Special thanks to Selvane's members for their great support");
    EXPECT_EQ(Text(kSpecialHeading), "Special greets to");
    EXPECT_EQ(Text(kCredits + 0), "Music: Kanu");
    EXPECT_EQ(Text(kCredits + 1), "GFX 3D: Brem");
    EXPECT_EQ(Text(kCredits + 2), "Logo: Sibra");
    EXPECT_EQ(Text(kCredits + 3), "Code & GFX 2D: Tovrel");
}

// Set 0 of the font has glyphs for codes 32 to 127 only; a line that runs past
// the 640-unit frame is cut off.
TEST(CubePartText, EveryLineIsPrintableAndFitsTheFrame) {
    for (const CubeTextLine& line : kCubeText) {
        const std::string_view text = line.text;
        SCOPED_TRACE(line.text);
        EXPECT_FALSE(text.empty());
        for (char c : text) {
            // Bytes above 127 fail whether char is signed or not: they come out either negative or
            // too large.
            EXPECT_TRUE(c >= 32 && c < 127) << int(c);
        }
        // Each character advances 10 units, so a line at x = 10 may hold 63 characters and one at
        // x = 240 only 40.
        EXPECT_LE(line.x + 10 * int(text.size()), 640);
    }
    // The entries of the lists keep left of the cube; the headings need not.
    for (int i = kGreetings; i < kCredits; ++i) {
        if (i != kThanksHeading && i != kSpecialHeading) {
            EXPECT_LE(Text(i).size(), kEntryWidth) << Text(i);
        }
    }
    EXPECT_LE(Text(kClosing).size(), kClosingWidth);
}

// Web addresses among the greetings are only under the reserved example domains.
TEST(CubePartText, GreetedSitesUseOnlyReservedDomains) {
    int sites = 0;
    for (int i = kGreetings; i < kGreetings + kGreetingCount; ++i) {
        const std::string_view text = Text(i);
        if (text.find('.') == std::string_view::npos) {
            continue;
        }
        ++sites;
        const bool reserved = text.ends_with(".example.org") || text.ends_with(".example.net") ||
                              text.ends_with(".example.com");
        EXPECT_TRUE(reserved) << text;
    }
    // Without this the test would pass on a list with no sites at all.
    EXPECT_GT(sites, 0);
}

TEST(CubePartText, TheClosingLineNamesTheProductionAndAYear) {
    const std::string_view text = Text(kClosing);
    EXPECT_NE(text.find("Brevanti"), std::string_view::npos);
    bool year = false;
    // Adding 4 to i avoids size() - 4, which would wrap around for a text shorter than four
    // characters.
    for (std::size_t i = 0; i + 4 <= text.size(); ++i) {
        year = year || (text.substr(i, 2) == "20" &&
                        std::isdigit(static_cast<unsigned char>(text[i + 2])) &&
                        std::isdigit(static_cast<unsigned char>(text[i + 3])));
    }
    EXPECT_TRUE(year) << text;
}

} // namespace
