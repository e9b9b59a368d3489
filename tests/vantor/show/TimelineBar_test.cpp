#include <gtest/gtest.h>

#include "runtime/Timeline.h"
#include "vantor/show/TimelineBar.h"

namespace {

// A 1280 x 960 frame centred in a 1600 x 1000 drawable, as a desktop-filling
// window at scale 2 holds it: bars of 160 at the sides, 20 above and below.
TimelineBar Centred() {
    TimelineBar bar;
    bar.drawableHeight = 1000;
    bar.x = 160;
    bar.y = 20;
    bar.width = 1280;
    bar.height = 960;
    return bar;
}

TEST(TimelineBar, GrabsInABandAlongTheFramesBottomOnly) {
    const TimelineBar bar = Centred();
    const int bottom = 1000 - 1 - 20; // the frame's lowest row, counted from the top
    struct Case {
        int x, y;
        bool grabs;
    };
    for (const Case& c :
         {Case{160, bottom, true}, Case{1439, bottom, true},
          Case{800, bottom - bar.GrabHeight() + 1, true},
          Case{800, bottom - bar.GrabHeight(), false}, Case{159, bottom, false},
          Case{1440, bottom, false}, Case{800, bottom + 1, false}, Case{800, 500, false}}) {
        EXPECT_EQ(bar.Grabs(c.x, c.y), c.grabs) << c.x << ", " << c.y;
    }
    EXPECT_EQ(bar.BarHeight(), 16); // a sixtieth of the frame
    TimelineBar small = bar;
    small.height = 120;
    EXPECT_EQ(small.BarHeight(), 6); // never thinner than this
}

TEST(TimelineBar, SpansTheWholeShowAcrossTheFrame) {
    const TimelineBar bar = Centred();
    EXPECT_EQ(bar.SecondsAt(160), 0.0);
    EXPECT_EQ(bar.SecondsAt(1439), kShowEnd);
    EXPECT_EQ(bar.SecondsAt(0), 0.0); // beyond the ends: the ends
    EXPECT_EQ(bar.SecondsAt(5000), kShowEnd);
    for (const double t : {0.0, 27.4, 65.35, 99.0, 150.0, 161.0}) {
        const int column = bar.ColumnOf(t);
        EXPECT_NEAR(bar.SecondsAt(column), t, kShowEnd / 1279 / 2 + 1e-9) << t;
    }
    EXPECT_EQ(bar.ColumnOf(-5), 160);
    EXPECT_EQ(bar.ColumnOf(500), 1439);
}

TEST(TimelineBar, ShadesEachPartApartAndThePlayedSpanLighter) {
    for (int part = 0; part <= 4; ++part) {
        EXPECT_NE(TimelineShade(part, false), TimelineShade(part, true)) << part;
        for (int other = part + 1; other <= 4; ++other) {
            EXPECT_NE(TimelineShade(part, false), TimelineShade(other, false));
            EXPECT_NE(TimelineShade(part, true), TimelineShade(other, true));
        }
    }
}

} // namespace
