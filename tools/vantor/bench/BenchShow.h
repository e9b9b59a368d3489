#pragma once

#include <string>

#include "PeakMemory.h"

// The real show played offscreen, timed: each part's Init (together
// the precalc), then a span of frames in the middle of each part's slot, every
// one rasterised and finished (glFinish) before the next. The frames before and
// between the spans run on the state keeper, so that every per-frame counter
// reaches the spans as in the show, and the show ends after the last span.
// Then the seek: the show played again up to one moment, drawing only that
// frame, once with the frames before on the state keeper and once drawn behind
// a 1 x 1 scissor box (the way of reaching a moment before the keeper).
struct ShowBenchSettings {
    int scale = 1;       // the 640 x 480 frame drawn with scale x scale pixels per unit
    int fps = 60;        // the virtual clock's frame rate
    int frames = 300;    // measured per part; at most the part's slot
    double seekTo = 150; // the moment the seek reaches; 0: no seek
};

// Reaching one moment from the start: the whole wall time (start-up included)
// and what the frames before cost part by part.
struct SeekFigures {
    double seconds = 0;
    int partFrames[4] = {};
    double partSeconds[4] = {};
    double PartMs(int i) const {
        return partFrames[i] > 0 ? partSeconds[i] * 1e3 / partFrames[i] : 0;
    }
};

// Seeking through checkpoints on one show built offscreen: first from its
// start-up to the moment (cold: every frame before it run once, leaving a
// checkpoint every so often), then, the show having run that far, seeks between
// moments before it, forward and back, and a drag across the show, each drawn
// and finished.
struct SeekTimes {
    int count = 0;
    double totalSeconds = 0;
    double worstSeconds = 0;
    void Add(double seconds);
    double MeanMs() const { return count > 0 ? totalSeconds * 1e3 / count : 0; }
    double WorstMs() const { return worstSeconds * 1e3; }
};

struct CheckpointSeekFigures {
    double startupSeconds = 0; // the show built, prepared and begun
    double coldSeconds = 0;    // then the frames up to the moment, and the moment
    SeekTimes forward;
    SeekTimes backward;
    SeekTimes drag;
    double dragShowSeconds = 0; // how far the drag moved along the show
    int checkpoints = 0;
    double checkpointBytes = 0;
    double spacingSeconds = 0;
    // Frames shown per second while dragging, each position's frame in turn.
    double DragFps() const { return drag.totalSeconds > 0 ? drag.count / drag.totalSeconds : 0; }
};

struct PartFigures {
    int number = 0;
    const char* name = "";
    double initSeconds = 0;
    int firstFrame = 0; // the measured span
    int frameCount = 0;
    double fromSeconds = 0;
    double toSeconds = 0;
    double seconds = 0;     // wall time of the span's frames, loop, draw and finish
    double drawSeconds = 0; // of that, inside the part's Render
    double slowest = 0;     // the longest frame of the span
    // The frames of the slot outside the span, run on the state keeper: what a
    // frame costs that is run only to reach a later one.
    int runOnlyFrames = 0;
    double runOnlySeconds = 0;

    double Fps() const { return seconds > 0 ? frameCount / seconds : 0; }
};

struct ShowFigures {
    ShowBenchSettings settings;
    int width = 0;
    int height = 0;
    std::string renderer; // GL_RENDERER
    PartFigures parts[4];
    SeekFigures seekKept;  // frames before the moment on the state keeper
    SeekFigures seekBoxed; // drawn behind the 1 x 1 box
    CheckpointSeekFigures checkpointSeek;
    PeakMemory peak;
    int exitCode = 0;

    double PrecalcSeconds() const;
    // The lowest of the parts' frame rates.
    double SlowestPartFps() const;
};

ShowFigures BenchShow(const ShowBenchSettings& settings);
