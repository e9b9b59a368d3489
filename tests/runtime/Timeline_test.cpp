#include "runtime/Timeline.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What the driver does for a frame at show time t, in slot order: "1" to "4"
// for a part, "flash" for a white clear; "" when nothing holds t.
std::string ActionsAt(float t) {
    std::string actions;
    for (const TimelineSlot& slot : kTimeline) {
        if (SlotHolds(slot, t)) {
            if (!actions.empty()) {
                actions += ",";
            }
            actions +=
                slot.action == TimelineAction::WhiteFlash ? "flash" : std::to_string(slot.part);
        }
    }
    return actions;
}

struct TimelineCase {
    float t;
    const char* actions;
    bool last; // the show ends after this frame
};

// The show time is a float widened to double: 65.3f and 81.3f lie just above
// their bounds and are flash frames, 99.1f lies just below its bound and is one
// too; 99.0f is exact and in no slot.
const TimelineCase kCases[] = {
    {0.0f, "1", false},       {65.29f, "1", false},    {65.3f, "flash", false},
    {65.35f, "flash", false}, {65.4f, "2", false},     {81.3f, "flash", false},
    {81.35f, "flash", false}, {81.4f, "3", false},     {99.0f, "", false},
    {99.05f, "flash", false}, {99.1f, "flash", false}, {99.15f, "4", false},
    {161.0f, "4", false},     {161.01f, "4", true},
};

TEST(Timeline, ChoosesTheSlotAndFlashForEachMoment) {
    for (const TimelineCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "t = " << c.t);
        EXPECT_EQ(ActionsAt(c.t), c.actions);
        EXPECT_EQ(static_cast<double>(c.t) > kShowEnd, c.last);
    }
}

TEST(Timeline, PartsAfterTheFirstClearToOpaqueBlack) {
    for (const TimelineSlot& slot : kTimeline) {
        if (slot.action == TimelineAction::DrawPart) {
            EXPECT_EQ(slot.clearBlack, slot.part != 1) << "part " << slot.part;
        }
    }
}

} // namespace
