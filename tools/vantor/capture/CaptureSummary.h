#pragma once

#include <string>
#include <vector>

// The line every capture ends with, saying what was done: what was saved or written
// and where in the show, then what it took.
//   saved 1 frame at 21.00 s in d; ran 1261 frames in 1.4 s
//   wrote brevanti.mp4 (0.00 to 161.02 s, 9662 frames); ran 9662 frames in 33.0 s, 4.87 x real time
//   wrote song.wav (10.00 to 20.00 s); rendered 10.00 s of sound in 0.3 s, 33.33 x real time
struct CaptureDone {
    std::vector<int> frames; // the frames saved, in order (the span for sound alone)
    long fps = 60;
    std::string framesDir; // as given, or empty
    std::string videoFile;
    std::string audioFile;
    double seconds = 0; // wall time
};
std::string CaptureClosingLine(const CaptureDone& done);
