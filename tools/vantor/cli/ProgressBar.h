#pragma once

#include <chrono>
#include <cstdio>

// A one-line progress bar for work counted in frames of the show: frames done,
// show time, frames per second and time left. It draws only when its stream is
// a terminal (and is wanted), and at most ten times a second.
class ProgressBar {
public:
    ProgressBar(std::FILE* stream, int totalFrames, long fps, bool wanted = true);
    void Update(int framesDone);
    // Ends the line, if one was drawn.
    void Finish();

private:
    using Clock = std::chrono::steady_clock;
    void Draw(int framesDone);

    std::FILE* stream;
    int total;
    long fps;
    bool enabled;
    bool drawn = false;
    Clock::time_point start;
    Clock::time_point lastDraw;
};
