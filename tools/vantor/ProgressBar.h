#pragma once

#include <chrono>

// A one-line progress bar on standard error for work counted in frames of the
// show: frames done, show time, frames per second and time left. It draws only
// when standard error is a terminal, and at most ten times a second.
class ProgressBar {
public:
    ProgressBar(int totalFrames, long fps);
    void Update(int framesDone);
    // Ends the line, if one was drawn.
    void Finish();

private:
    using Clock = std::chrono::steady_clock;
    void Draw(int framesDone);

    int total;
    long fps;
    bool enabled;
    bool drawn = false;
    Clock::time_point start;
    Clock::time_point lastDraw;
};
