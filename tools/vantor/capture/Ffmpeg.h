#pragma once

#include <string>
#include <vector>

// The ffmpeg command lines of vantor capture --video. Each job's encoder turns
// raw frames from a pipe into an H.264 segment; the sound is encoded once to
// AAC; the join puts the segments one after the other and the sound beside them
// without encoding anything again.

struct VideoFormat {
    int width = 0;
    int height = 0;
    long fps = 0;
};

// The encoders --video needs that a listing of `ffmpeg -encoders` lacks, each
// named as ffmpeg names it with what it is for ("libx264 (H.264 video)").
std::vector<std::string> MissingEncoders(const std::string& listing);

// True when this machine's ffmpeg can make the video; otherwise problem names
// what is missing.
bool CheckFfmpegForVideo(std::string* problem);

// Frames of the format as 0xAARRGGBB words (B, G, R, A bytes), top row first.
std::vector<std::string> SegmentEncoderCommand(const VideoFormat& format, int threads,
                                               const std::string& out);
// Interleaved stereo 16-bit samples at rate.
std::vector<std::string> SoundEncoderCommand(int rate, const std::string& out);
// list: an ffmpeg concat list of the segments, in order.
std::vector<std::string> JoinCommand(const VideoFormat& format, const std::string& list,
                                     const std::string& sound, const std::string& out);
