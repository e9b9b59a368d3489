/*
 * Builds the argument lists for the ffmpeg runs behind a video, and checks beforehand that the
 * ffmpeg on this machine has the encoders those lists name. The segments and the joined movie
 * share one time scale, and the join copies streams as they are, so picture and sound quality are
 * settled by the two encoder commands.
 */
#include "Ffmpeg.h"

#include <sstream>

#include "vantor/cli/ChildProcess.h"

namespace {

struct Needed {
    const char* name;
    const char* kind;
    char type; // the first letter of ffmpeg's flags: V video, A audio
};
// These names have to match the ones given after -c:v and -c:a in the commands below, or the check
// passes on an encoder that is not the one used.
const Needed kNeeded[] = {
    {"libx264", "H.264 video", 'V'},
    {"aac", "AAC sound", 'A'},
};

// Every file ffmpeg writes here is read back by the next step or by players:
// quiet unless something fails, never asking on the terminal.
std::vector<std::string> Quiet() {
    return {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error"};
}

// A time scale of whole frames, for the movie as for the track: the join then
// adds up segment lengths without rounding them to milliseconds.
std::string TimeScale(long fps) {
    // At 60 fps the scale is 60000 and a frame lasts exactly 1000 units; in milliseconds it would
    // last 16.67 and be rounded.
    return std::to_string(fps * 1000);
}

} // namespace

std::vector<std::string> MissingEncoders(const std::string& listing) {
    std::vector<std::string> missing;
    for (const Needed& needed : kNeeded) {
        bool found = false;
        // A new stream for each encoder, since each search starts again from the top of the
        // listing.
        std::istringstream lines(listing);
        std::string flags;
        std::string name;
        std::string line;
        while (!found && std::getline(lines, line)) {
            std::istringstream words(line);
            // An encoder's line starts with six flag characters and its name, as in "V....D
            // libx264". The whole name is compared, so "libx264rgb" does not pass for libx264, and
            // the legend line "V..... = Video" yields the name "=" and matches nothing.
            found = words >> flags >> name && flags.size() == 6 && flags[0] == needed.type &&
                    name == needed.name;
        }
        if (!found) {
            missing.push_back(std::string(needed.name) + " (" + needed.kind + ")");
        }
    }
    return missing;
}

bool CheckFfmpegForVideo(std::string* problem) {
    ChildProcess ffmpeg;
    bool notFound = false;
    std::string why;
    if (!ffmpeg.Start({"ffmpeg", "-hide_banner", "-encoders"}, ChildProcess::Input::Null,
                      ChildProcess::Output::Capture, &why, &notFound)) {
        *problem = notFound ? "--video needs ffmpeg, which is not installed here "
                              "(scripts/install-deps.sh video installs it)"
                            : "cannot run ffmpeg: " + why;
        return false;
    }
    // Read before waiting: if the pipe filled up with nobody reading it, ffmpeg would block on its
    // output and Wait would not return.
    const std::string listing = ffmpeg.ReadOutput(1 << 20);
    const int exitCode = ffmpeg.Wait();
    if (exitCode != 0) {
        *problem = "ffmpeg -encoders failed (exit code " + std::to_string(exitCode) + ")";
        return false;
    }
    const std::vector<std::string> missing = MissingEncoders(listing);
    if (missing.empty()) {
        return true;
    }
    // With both lacking, this reads "libx264 (H.264 video) and aac (AAC sound)".
    std::string names = missing[0];
    for (std::size_t i = 1; i < missing.size(); ++i) {
        names += " and " + missing[i];
    }
    *problem = "--video needs ffmpeg's encoder" + std::string(missing.size() > 1 ? "s " : " ") +
               names + ", which the ffmpeg on this machine lacks";
    return false;
}

std::vector<std::string> SegmentEncoderCommand(const VideoFormat& format, int threads,
                                               const std::string& out) {
    std::vector<std::string> command = Quiet();
    // Order matters: options before -i describe the input, those after it the output. Raw frames
    // carry no header, so pixel format, size and rate must be stated and agree with what is piped
    // in. The scale filter does the conversion to BT.709 while the -color options only label the
    // stream, so the two must change together. yuv420p halves the colour planes both ways, so
    // width and height have to be even. -y is needed because ffmpeg cannot ask about an existing
    // file under -nostdin.
    const std::vector<std::string> rest = {
        "-f", "rawvideo", "-pix_fmt", "bgra", "-video_size",
        std::to_string(format.width) + "x" + std::to_string(format.height), "-framerate",
        std::to_string(format.fps), "-i", "pipe:0", "-an",
        // BT.709 colours, said so in the stream, as players assume for HD.
        "-vf", "scale=out_color_matrix=bt709:out_range=tv,format=yuv420p", "-color_primaries",
        "bt709", "-color_trc", "bt709", "-colorspace", "bt709", "-c:v", "libx264", "-preset",
        "veryfast", "-crf", "18", "-threads", std::to_string(threads), "-video_track_timescale",
        TimeScale(format.fps), "-movie_timescale", TimeScale(format.fps), "-f", "mp4", "-y", out};
    command.insert(command.end(), rest.begin(), rest.end());
    return command;
}

std::vector<std::string> SoundEncoderCommand(int rate, const std::string& out) {
    std::vector<std::string> command = Quiet();
    // Raw samples have no header either: a rate other than that of the samples would change the
    // sound's speed and pitch.
    const std::vector<std::string> rest = {"-f",   "s16le", "-ar",  std::to_string(rate),
                                           "-ac",  "2",     "-i",   "pipe:0",
                                           "-c:a", "aac",   "-b:a", "192k",
                                           "-f",   "mp4",   "-y",   out};
    command.insert(command.end(), rest.begin(), rest.end());
    return command;
}

std::vector<std::string> JoinCommand(const VideoFormat& format, const std::string& list,
                                     const std::string& sound, const std::string& out) {
    std::vector<std::string> command = Quiet();
    // -safe 0 lets the list name absolute paths, which the concat reader otherwise refuses. The
    // maps take the picture from the list (input 0) and the sound from input 1. Because -c copy
    // encodes nothing, the segments must all have been made with the same size, rate and encoder
    // settings. +faststart moves the index to the front, so playback can begin before the whole
    // file has been loaded.
    const std::vector<std::string> rest = {"-f",
                                           "concat",
                                           "-safe",
                                           "0",
                                           "-i",
                                           list,
                                           "-i",
                                           sound,
                                           "-map",
                                           "0:v:0",
                                           "-map",
                                           "1:a:0",
                                           "-c",
                                           "copy",
                                           "-movie_timescale",
                                           TimeScale(format.fps),
                                           "-movflags",
                                           "+faststart",
                                           "-f",
                                           "mp4",
                                           "-y",
                                           out};
    command.insert(command.end(), rest.begin(), rest.end());
    return command;
}
