/*
 * Paints a strip along the bottom of the show's box with scissored clears alone, and maps pointer
 * positions to show times. SecondsAt and ColumnOf are inverse mappings over the same columns, so
 * painting, dragging and the head agree. Draw borrows the GL scissor and clear colour and puts
 * both back before it returns.
 */
#include "TimelineBar.h"

#include <algorithm>
#include <cmath>

#include "gl/Gl.h"
#include "runtime/Timeline.h"

namespace {

constexpr double kBarShare = 1.0 / 60.0; // of the drawable's height
constexpr int kBarMinimum = 6;
constexpr int kGrabExtra = 10; // pixels above the bar that still grab it

struct Shade {
    u32 dim;
    u32 lit;
};
// The flashes, then parts 1 to 4.
constexpr Shade kShades[] = {
    {0x606060, 0xe0e0e0}, {0x28406a, 0x5c8ee0}, {0x5a2a2a, 0xd06060},
    {0x2a5436, 0x62c47c}, {0x5a4c22, 0xdcb64c},
};
constexpr u32 kHead = 0xffffff;

// Relies on the scissor test being enabled, as Draw does first; without it the clear would cover
// the whole drawable.
void Fill(int x, int y, int width, int height, u32 rgb) {
    if (width <= 0 || height <= 0) {
        return;
    }
    gl::Scissor(x, y, width, height);
    gl::ClearColor(float(rgb >> 16 & 0xff) / 255.0f, float(rgb >> 8 & 0xff) / 255.0f,
                   float(rgb & 0xff) / 255.0f, 1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT);
}

} // namespace

int TimelineBar::BarHeight() const {
    // A height of 480 gives 8 rows; below 330 the minimum of 6 takes over.
    return std::max(kBarMinimum, int(std::lround(height * kBarShare)));
}

int TimelineBar::GrabHeight() const {
    return BarHeight() + kGrabExtra;
}

bool TimelineBar::Grabs(int pointerX, int pointerY) const {
    // Pointer rows count down from the top, GL rows up from the bottom: in a drawable 480 high,
    // pointer row 479 is row 0.
    const int up = drawableHeight - 1 - pointerY; // rows from the drawable's bottom
    return pointerX >= x && pointerX < x + width && up >= y && up < y + GrabHeight();
}

double TimelineBar::SecondsAt(int pointerX) const {
    if (width <= 1) {
        return 0.0;
    }
    // Dividing by width - 1 lets the last column reach kShowEnd exactly; a drag past either end
    // stays at that end.
    const double share = std::clamp(double(pointerX - x) / double(width - 1), 0.0, 1.0);
    return share * kShowEnd;
}

int TimelineBar::ColumnOf(double seconds) const {
    const double share = std::clamp(seconds / kShowEnd, 0.0, 1.0);
    return x + int(std::lround(share * double(width - 1)));
}

u32 TimelineShade(int part, bool played) {
    const Shade& shade = kShades[part >= 1 && part <= 4 ? part : 0];
    return played ? shade.lit : shade.dim;
}

void TimelineBar::Draw(double seconds) const {
    GLint box[4] = {};
    GLfloat clear[4] = {};
    const GLboolean scissored = gl::IsEnabled(GL_SCISSOR_TEST);
    gl::GetIntegerv(GL_SCISSOR_BOX, box);
    gl::GetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    gl::Enable(GL_SCISSOR_TEST);

    const int bar = BarHeight();
    const int now = ColumnOf(seconds);
    // Each column takes the shade of what the timeline does at its time; runs of
    // one shade are one clear.
    int from = x;
    u32 runShade = 0;
    // Runs one column past the end, where no shade is looked up, just to fill the last run.
    for (int column = x; column <= x + width; ++column) {
        u32 shade = runShade;
        if (column < x + width) {
            const double t = SecondsAt(column);
            int part = 0;
            for (const TimelineSlot& slot : kTimeline) {
                if (slot.action == TimelineAction::DrawPart && SlotHolds(slot, t)) {
                    part = slot.part;
                }
            }
            shade = TimelineShade(part, column <= now);
        }
        if (column == x + width || (column > x && shade != runShade)) {
            Fill(from, y, column - from, bar, runShade);
            from = column;
        }
        runShade = shade;
    }
    const int head = std::max(2, bar / 2);
    // The inner max keeps clamp's upper bound from falling below x when the bar is narrower than
    // the head.
    Fill(std::clamp(now - head / 2, x, std::max(x, x + width - head)), y, head, bar, kHead);

    gl::Scissor(box[0], box[1], box[2], box[3]);
    gl::ClearColor(clear[0], clear[1], clear[2], clear[3]);
    if (!scissored) {
        gl::Disable(GL_SCISSOR_TEST);
    }
}
