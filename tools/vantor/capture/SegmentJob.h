#pragma once

#include <atomic>
#include <string>

#include "CaptureSchedule.h"
#include "runtime/GlBackend.h"
#include "vantor/cli/Console.h"

// What one job of a capture does: plays the show from its first frame, draws
// only the frames first to last that it captures, and hands each to the frames
// folder (the ones the schedule saves) and to its video encoder (all of them).
struct SegmentWork {
    long fps = 60;
    int scale = 1;
    GlBackend gl = GlBackend::Driver;
    int first = 0;
    int last = 0;
    const CaptureSchedule* schedule = nullptr;
    std::string framesDir; // empty: no pictures
    std::string videoOut;  // empty: no video
    int encoderThreads = 1;
    int rasterThreads = 0; // llvmpipe's threads; 0 leaves its choice
};

// The job's exit code: 0 when every frame went where it should. progress counts
// the frames captured. Stops early, quietly, when the job is asked to stop.
int CaptureSegment(const SegmentWork& work, std::atomic<int>* progress, const Console& console);
