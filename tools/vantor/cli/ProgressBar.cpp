/*
 * Redraws one terminal line in place: Update decides whether a draw is due, Draw works out and
 * writes the figures, and Finish moves to the next line. When the bar is not enabled nothing is
 * drawn, so Finish writes nothing either.
 */
#include "ProgressBar.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

ProgressBar::ProgressBar(std::FILE* stream, int totalFrames, long fps, bool wanted)
    : stream(stream), total(std::max(totalFrames, 1)), fps(fps),
      enabled(wanted && isatty(fileno(stream)) == 1), start(Clock::now()), lastDraw(start) {}

void ProgressBar::Update(int framesDone) {
    if (!enabled) {
        return;
    }
    const Clock::time_point now = Clock::now();
    // The last frame skips the wait, so the bar ends full however soon it follows the draw before.
    if (framesDone < total && now - lastDraw < std::chrono::milliseconds(100)) {
        return;
    }
    lastDraw = now;
    Draw(framesDone);
}

void ProgressBar::Draw(int framesDone) {
    constexpr int kWidth = 30;
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const double rate = elapsed > 0.0 ? framesDone / elapsed : 0.0;
    const double left = rate > 0.0 ? (total - framesDone) / rate : 0.0;
    // 45 of 90 frames fill 15 of the 30 places. The product is a long long because an int would
    // overflow past 71 million frames.
    const int filled = static_cast<int>(static_cast<long long>(framesDone) * kWidth / total);
    char bar[kWidth + 1];
    for (int i = 0; i < kWidth; ++i) {
        bar[i] = i < filled ? '#' : '.';
    }
    bar[kWidth] = '\0';
    // The escape at the end clears what a longer earlier line left behind.
    std::fprintf(stream, "\r[%s] frame %d/%d  t %.2f s  %.0f fps  %.0f s left \x1b[K", bar,
                 framesDone, total, static_cast<double>(framesDone) / fps, rate, left);
    std::fflush(stream);
    drawn = true;
}

void ProgressBar::Finish() {
    if (drawn) {
        std::fputc('\n', stream);
    }
}
