#include "SegmentJob.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CaptureJobs.h"
#include "Ffmpeg.h"
#include "parts/ShowParts.h"
#include "pictures_io/PictureFiles.h"
#include "platform/Window.h"
#include "runtime/OffscreenPlay.h"
#include "runtime/Show.h"
#include "vantor/cli/ChildProcess.h"

namespace {

std::string FramePath(const std::string& dir, int index) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06d.png", index);
    return dir + "/" + name;
}

// A message from a job: on its own line when the parent draws a bar there.
void Say(const Console& console, const std::string& text) {
    std::fprintf(console.err, "%svantor capture: %s\n", isatty(fileno(console.err)) ? "\n" : "",
                 text.c_str());
}

// A frame read back: its number, top row first as 0xAARRGGBB, its size.
struct FramePixels {
    int index;
    const std::vector<u32>* pixels;
    int width;
    int height;
};

// The frame saved where it is saved and given to the encoder of a video. False
// to stop the show: `failed` is set, once said why, unless a stop was asked for.
bool KeepFrame(const SegmentWork& work, const VideoFormat& format, ChildProcess& encoder,
               const FramePixels& frame, const Console& console, bool& failed) {
    if (!work.framesDir.empty() && work.schedule->Saves(frame.index)) {
        const std::string path = FramePath(work.framesDir, frame.index);
        if (!WritePng(path, {frame.pixels->data(), frame.width, frame.height})) {
            Say(console, "cannot write '" + path + "': " + std::strerror(errno));
            failed = true;
            return false;
        }
    }
    if (work.videoOut.empty()) {
        return true;
    }
    if (frame.width != format.width || frame.height != format.height) {
        Say(console, "frame " + std::to_string(frame.index) + " came out " +
                         std::to_string(frame.width) + " x " + std::to_string(frame.height) +
                         ", not the video's size");
        failed = true;
        return false;
    }
    if (!encoder.Write(frame.pixels->data(), frame.pixels->size() * sizeof(u32),
                       JobSet::StopRequested)) {
        if (!JobSet::StopRequested()) {
            Say(console,
                "ffmpeg stopped taking frames (at frame " + std::to_string(frame.index) + ")");
            failed = true;
        }
        return false;
    }
    return true;
}

// How a job that ran to its end went: the show's exit code, then the encoder's.
int JobExitCode(const SegmentWork& work, int showCode, int encoderCode, const Console& console) {
    if (showCode != 0) {
        // The cause the window layer was given (EGL's, through SDL), when it was.
        const std::string cause = platform::LastFailure();
        Say(console,
            "the show could not run offscreen" + (cause.empty() ? "" : " (" + cause + ")"));
        return 1;
    }
    if (encoderCode != 0) {
        Say(console, "ffmpeg failed on frames " + std::to_string(work.first) + " to " +
                         std::to_string(work.last) + " (exit code " + std::to_string(encoderCode) +
                         ")");
        return 1;
    }
    return 0;
}

} // namespace

int CaptureSegment(const SegmentWork& work, std::atomic<int>* progress, const Console& console) {
    if (work.rasterThreads > 0 && std::getenv("LP_NUM_THREADS") == nullptr) {
        setenv("LP_NUM_THREADS", std::to_string(work.rasterThreads).c_str(), 1);
    }
    const bool video = !work.videoOut.empty();
    const VideoFormat format{kShowWidth * work.scale, kShowHeight * work.scale, work.fps};
    ChildProcess encoder;
    if (video) {
        std::string problem;
        if (!encoder.Start(SegmentEncoderCommand(format, work.encoderThreads, work.videoOut),
                           ChildProcess::Input::Pipe, ChildProcess::Output::Inherit, &problem)) {
            Say(console, "cannot start ffmpeg: " + problem);
            return 1;
        }
    }
    const auto captures = [&](int index) {
        return index >= work.first && index <= work.last && (video || work.schedule->Saves(index));
    };

    OffscreenPlaySettings settings;
    settings.ticksPerSecond = work.fps;
    settings.ticksPerFrame = 1;
    settings.makePart = MakeShowPart;
    settings.scale = work.scale;
    settings.gl = work.gl;
    settings.readFrame = captures;
    settings.rasterise = captures;

    bool failed = false;
    const int exitCode = PlayOffscreen(settings, [&](const PlayedFrame& frame) {
        if (JobSet::StopRequested() || failed) {
            return false;
        }
        if (frame.pixels == nullptr) {
            return frame.index < work.last;
        }
        if (!KeepFrame(work, format, encoder,
                       {frame.index, frame.pixels, frame.width, frame.height}, console, failed)) {
            return false;
        }
        progress->fetch_add(1, std::memory_order_relaxed);
        return frame.index < work.last;
    });
    // The encoder ends its file when its input ends; after a stop it is ended
    // whatever it does, so that nothing writes into the scratch folder once this
    // job has ended.
    if (JobSet::StopRequested()) {
        encoder.Stop(JobSet::kStopGraceMs / 2);
        return 130;
    }
    encoder.CloseInput();
    const int encoderCode = encoder.Running() ? encoder.Wait() : 0;
    return failed ? 1 : JobExitCode(work, exitCode, encoderCode, console);
}
