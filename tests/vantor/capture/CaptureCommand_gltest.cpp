// vantor capture plays the real show offscreen, which brings up SDL's video
// driver: it runs as the program, one process per capture.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <libopenmpt/libopenmpt.h>
#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/FrameDifference.h"
#include "support/Png.h"
#include "support/PngRead.h"
#include "support/Vantor.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::vector<std::string> FilesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

fs::path FreshFolder(const std::string& name) {
    const fs::path dir = fs::path(TestOutputPath("capture")) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string FrameName(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06d.png", index);
    return name;
}

std::vector<unsigned char> Bytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// What a shell command prints on standard output.
std::string Output(const std::string& command) {
    std::string text;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[65536];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            text.append(buffer, n);
        }
        pclose(pipe);
    }
    return text;
}

// ffprobe's view of a file: one map of fields per stream, video first.
std::vector<std::map<std::string, std::string>> Streams(const fs::path& file) {
    const std::string listing =
        Output("ffprobe -v error -count_frames -show_entries "
               "stream=codec_type,codec_name,pix_fmt,width,height,sample_rate,channels,"
               "nb_read_frames,duration -of compact=p=0 '" +
               file.string() + "'");
    std::vector<std::map<std::string, std::string>> streams;
    std::size_t start = 0;
    while (start < listing.size()) {
        const std::size_t end = listing.find('\n', start);
        const std::string line = listing.substr(start, end - start);
        std::map<std::string, std::string> fields;
        std::size_t at = 0;
        while (at < line.size()) {
            const std::size_t bar = line.find('|', at);
            const std::string field = line.substr(at, bar - at);
            const std::size_t equals = field.find('=');
            if (equals != std::string::npos) {
                fields[field.substr(0, equals)] = field.substr(equals + 1);
            }
            at = bar == std::string::npos ? line.size() : bar + 1;
        }
        if (!fields.empty()) {
            streams.push_back(fields);
        }
        start = end == std::string::npos ? listing.size() : end + 1;
    }
    std::sort(streams.begin(), streams.end(),
              [](const auto& a, const auto& b) { return a.at("codec_type") > b.at("codec_type"); });
    return streams;
}

// Mean difference per channel (0 to 255) of two pictures of one size.
double MeanDifference(const std::vector<u32>& a, const std::vector<u32>& b) {
    long long total = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (int shift : {16, 8, 0}) {
            total += std::abs(int(a[i] >> shift & 255) - int(b[i] >> shift & 255));
        }
    }
    return double(total) / (3.0 * double(a.size()));
}

std::vector<u32> ReadFrame(const fs::path& path, int width, int height) {
    std::vector<u32> pixels;
    int w = 0;
    int h = 0;
    EXPECT_TRUE(ReadPng(path.string(), &pixels, &w, &h)) << path;
    EXPECT_EQ(w, width) << path;
    EXPECT_EQ(h, height) << path;
    return pixels;
}

// The module as libopenmpt renders it from its start, played once, at 48 kHz,
// without dither (whose noise differs from one render to the next).
std::vector<std::int16_t> SongFromItsStart(std::size_t frames) {
    const std::vector<unsigned char> bytes = Bytes(BREVANTI_BINARY_DIR "/data/qz_anoth.it");
    std::vector<std::int16_t> samples(frames * 2, 0);
    openmpt_module* module = openmpt_module_create_from_memory2(
        bytes.data(), bytes.size(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(module, nullptr);
    if (module == nullptr) {
        return samples;
    }
    openmpt_module_set_repeat_count(module, 0);
    EXPECT_EQ(openmpt_module_ctl_set_integer(module, "dither", 0), 1);
    for (std::size_t done = 0; done < frames;) {
        const std::size_t got = openmpt_module_read_interleaved_stereo(module, 48000, frames - done,
                                                                       samples.data() + done * 2);
        if (got == 0) {
            break;
        }
        done += got;
    }
    openmpt_module_destroy(module);
    return samples;
}

TEST(VantorCapture, SavesTheChosenFramesAsPicturesOfTheWindow) {
    const fs::path dir = fs::path(TestOutputPath("capture")) / "frames";
    fs::remove_all(dir);
    // At 10 fps: frames 2 and 3 for the range, frame 10 the first at or after 0.95 s.
    const VantorRun run = RunVantorProgram({"capture", "--fps", "10", "--from", "0.2", "--to",
                                            "0.3", "--at", "0.95", "--frames", dir.string()});
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // No progress bar when standard error is not a terminal: only the summary.
    EXPECT_TRUE(std::regex_match(
        run.err, std::regex("vantor capture: saved 3 frames at 0\\.20, 0\\.30 and 1\\.00 s in " +
                            dir.string() + "; ran 11 frames in [0-9.]+ s\n")))
        << run.err;
    ASSERT_EQ(FilesIn(dir), (std::vector<std::string>{"frame_000002.png", "frame_000003.png",
                                                      "frame_000010.png"}));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, (dir / "frame_000010.png").c_str()));
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.height, 480u);
    EXPECT_EQ(image.format, PNG_FORMAT_RGB);
    png_image_free(&image);
}

TEST(VantorCapture, JobsGiveExactlyTheFramesOfOneProcess) {
    const fs::path one = FreshFolder("jobs-1");
    const fs::path three = FreshFolder("jobs-3");
    for (const auto& [dir, jobs] : {std::pair{one, "1"}, std::pair{three, "3"}}) {
        const VantorRun run = RunVantorProgram({"capture", "--fps", "20", "--from", "1", "--to",
                                                "3", "--jobs", jobs, "--frames", dir.string()});
        ASSERT_EQ(run.exit, 0) << run.err;
    }
    const std::vector<std::string> names = FilesIn(one);
    ASSERT_EQ(names.size(), 41u);
    ASSERT_EQ(FilesIn(three), names);
    for (const std::string& name : names) {
        EXPECT_TRUE(Bytes(one / name) == Bytes(three / name)) << name;
    }
}

// At exactly 99.0 s no part and no flash draws: the frame shows again the one
// before it. However that frame is reached (alone, after a saved frame long
// before, at the start of one job of many, on GLES 2, at a rate where 99.0 is a
// whole frame), it is byte for byte the frame before it of a capture that drew
// from a little earlier on.
TEST(VantorCapture, TheFrameInNoSlotRepeatsTheFrameBeforeHoweverItIsReached) {
    struct Case {
        const char* name;
        const char* fps;
        const char* gl;
        std::vector<std::string> span; // the frames asked for
        int inNoSlot;                  // the frame at 99.0 s
    };
    const Case cases[] = {
        {"alone", "60", "driver", {"--at", "99"}, 5940},
        {"after-90", "60", "driver", {"--at", "90,99"}, 5940},
        {"six-jobs", "60", "driver", {"--from", "98.95", "--to", "99.05", "--jobs", "6"}, 5940},
        {"es2", "60", "es2", {"--at", "99"}, 5940},
        {"seven-fps", "7", "driver", {"--at", "99"}, 693},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path drawn = FreshFolder(std::string("no-slot-drawn-") + c.name);
        const fs::path reached = FreshFolder(std::string("no-slot-reached-") + c.name);
        const VantorRun reference =
            RunVantorProgram({"capture", "--fps", c.fps, "--gl", c.gl, "--from", "98.5", "--to",
                              "99", "--jobs", "1", "--frames", drawn.string()});
        ASSERT_EQ(reference.exit, 0) << reference.err;
        std::vector<std::string> arguments = {"capture", "--fps", c.fps, "--gl", c.gl};
        arguments.insert(arguments.end(), c.span.begin(), c.span.end());
        arguments.insert(arguments.end(), {"--frames", reached.string()});
        const VantorRun run = RunVantorProgram(arguments);
        ASSERT_EQ(run.exit, 0) << run.err;
        const std::vector<unsigned char> before = Bytes(drawn / FrameName(c.inNoSlot - 1));
        ASSERT_FALSE(before.empty());
        EXPECT_TRUE(Bytes(drawn / FrameName(c.inNoSlot)) == before);
        EXPECT_TRUE(Bytes(reached / FrameName(c.inNoSlot)) == before);
    }
}

// A picture of the show that cannot be read is said once, in the tool's words,
// whatever the number of jobs and however often each show loads it; the show's
// reader lines are not the tool's to print.
TEST(VantorCapture, AMissingPictureIsSaidOnceInTheToolsWords) {
    const fs::path home = fs::current_path();
    const fs::path show = FreshFolder("no-font");
    fs::copy(home / "data", show / "data", fs::copy_options::recursive);
    fs::remove(show / "data/Font.fnt");
    fs::current_path(show);
    const VantorRun run = RunVantorProgram(
        {"capture", "--at", "1,5", "--jobs", "2", "--frames", (show / "frames").string()});
    fs::current_path(home);
    EXPECT_EQ(run.exit, 0) << run.err;
    const std::string said = "vantor capture: cannot read 'data/Font.fnt' as TGA: No such file or "
                             "directory; the show goes on without it\n";
    EXPECT_EQ(run.err.find(said), 0u) << run.err;
    EXPECT_EQ(run.err.find(said, 1), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("No se"), std::string::npos) << run.err;
}

// With no GL context to be had, capture says the cause EGL gave, not only that
// the show could not run.
TEST(VantorCapture, NoContextSaysTheCauseEglGave) {
    const struct {
        const char* variable;
        const char* value;
        const char* gl;
    } cases[] = {
        {"__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent.json", "driver"},
        {"MESA_GLES_VERSION_OVERRIDE", "1.0", "es2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variable);
        setenv(c.variable, c.value, 1);
        const VantorRun run = RunVantorProgram({"capture", "--at", "1", "--jobs", "1", "--gl", c.gl,
                                                "--frames", FreshFolder("no-context").string()});
        unsetenv(c.variable);
        EXPECT_EQ(run.exit, 1);
        EXPECT_TRUE(std::regex_search(
            run.err, std::regex("vantor capture: the show could not run offscreen \\(making the "
                                "[a-zA-Z ]+: [^)]*EGL[^\n]*\\)\n")))
            << run.err;
    }
}

TEST(VantorCapture, TheSoundIsTheSongFromTheShowsStartOverTheSpan) {
    const fs::path dir = FreshFolder("sound");
    const fs::path wav = dir / "song.wav";
    // Frames 20 to 27 at 10 fps: show time 2.0 s to 2.8 s, samples 96000 to 134399.
    const VantorRun run =
        RunVantorProgram({"capture", "--fps", "10", "--from", "2", "--to", "2.75", "--jobs", "2",
                          "--frames", (dir / "frames").string(), "--audio", wav.string()});
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"frames", "song.wav"}));
    EXPECT_EQ(FilesIn(dir / "frames").size(), 8u);

    const std::vector<unsigned char> file = Bytes(wav);
    constexpr std::size_t kFrames = 8 * 4800;
    ASSERT_EQ(file.size(), 44 + kFrames * 4);
    const auto u32At = [&](std::size_t at) {
        return file[at] | file[at + 1] << 8 | file[at + 2] << 16 |
               std::uint32_t(file[at + 3]) << 24;
    };
    EXPECT_EQ(u32At(24), 48000u);
    EXPECT_EQ(file[22], 2);  // stereo
    EXPECT_EQ(file[34], 16); // bits
    const std::vector<std::int16_t> song = SongFromItsStart(96000 + kFrames);
    int loudest = 0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < kFrames * 2; ++i) {
        const auto sample = std::int16_t(file[44 + 2 * i] | file[45 + 2 * i] << 8);
        differing += sample != song[96000 * 2 + i] ? 1 : 0;
        loudest = std::max(loudest, std::abs(int(sample)));
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_GT(loudest, 1000); // the song plays here: the comparison means something
}

TEST(VantorCapture, TheVideoHoldsTheSpansFramesAndTheSong) {
    const fs::path dir = FreshFolder("video");
    const fs::path video = dir / "show.mp4";
    // 31 frames at 30 fps from 64.5 s: the end of the title, its white flash and
    // the DNA part's start, so frames out of order could not pass.
    const VantorRun run =
        RunVantorProgram({"capture", "--fps", "30", "--from", "64.5", "--to", "65.5", "--jobs", "2",
                          "--video", video.string(), "--frames", (dir / "frames").string()});
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"frames", "show.mp4"}));

    const auto streams = Streams(video);
    ASSERT_EQ(streams.size(), 2u);
    const auto& picture = streams[0];
    EXPECT_EQ(picture.at("codec_type"), "video");
    EXPECT_EQ(picture.at("codec_name"), "h264");
    EXPECT_EQ(picture.at("pix_fmt"), "yuv420p");
    EXPECT_EQ(picture.at("width"), "640");
    EXPECT_EQ(picture.at("height"), "480");
    EXPECT_EQ(picture.at("nb_read_frames"), "31");
    EXPECT_NEAR(std::stod(picture.at("duration")), 31.0 / 30.0, 1e-3);
    const auto& sound = streams[1];
    EXPECT_EQ(sound.at("codec_type"), "audio");
    EXPECT_EQ(sound.at("codec_name"), "aac");
    EXPECT_EQ(sound.at("sample_rate"), "48000");
    EXPECT_EQ(sound.at("channels"), "2");
    EXPECT_NEAR(std::stod(sound.at("duration")), 31.0 / 30.0, 0.03);

    // Every frame of the video is its own frame of the show, within what H.264
    // loses (about 2 here; neighbours in the title differ by 3, the flash and
    // the DNA part's first frame by 200).
    const std::string raw =
        Output("ffmpeg -v error -i '" + video.string() + "' -f rawvideo -pix_fmt bgra -");
    constexpr std::size_t kFrameBytes = 640 * 480 * 4;
    ASSERT_EQ(raw.size(), 31 * kFrameBytes);
    double worst = 0;
    for (int i = 0; i < 31; ++i) {
        std::vector<u32> decoded(640 * 480);
        std::memcpy(decoded.data(), raw.data() + std::size_t(i) * kFrameBytes, kFrameBytes);
        const std::vector<u32> frame = ReadFrame(dir / "frames" / FrameName(1935 + i), 640, 480);
        worst = std::max(worst, MeanDifference(decoded, frame));
    }
    EXPECT_LT(worst, 4.0);
}

// Pixels averaged in 2 x 2 blocks, and how many blocks were not one colour.
std::vector<u32> HalveAndCount(const std::vector<u32>& pixels, int width, int height,
                               double* mixedBlocks) {
    const int w = width / 2;
    const int h = height / 2;
    std::vector<u32> half(std::size_t(w) * h);
    long mixed = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const u32 block[4] = {pixels[std::size_t(2 * y) * width + 2 * x],
                                  pixels[std::size_t(2 * y) * width + 2 * x + 1],
                                  pixels[std::size_t(2 * y + 1) * width + 2 * x],
                                  pixels[std::size_t(2 * y + 1) * width + 2 * x + 1]};
            u32 out = 0xFF000000u;
            for (int shift : {16, 8, 0}) {
                unsigned sum = 0;
                for (u32 p : block) {
                    sum += p >> shift & 255;
                }
                out |= ((sum + 2) / 4) << shift;
            }
            half[std::size_t(y) * w + x] = out;
            mixed += std::any_of(block, block + 4, [&](u32 p) { return p != block[0]; }) ? 1 : 0;
        }
    }
    *mixedBlocks = double(mixed) / double(half.size());
    return half;
}

TEST(VantorCapture, AFrameAtScaleTwoIsTheSameFrameDrawnWithFourTimesThePixels) {
    const fs::path one = FreshFolder("scale-1");
    const fs::path two = FreshFolder("scale-2");
    for (const auto& [dir, scale] : {std::pair{one, "1"}, std::pair{two, "2"}}) {
        const VantorRun run = RunVantorProgram(
            {"capture", "--at", "20,70", "--scale", scale, "--frames", dir.string()});
        ASSERT_EQ(run.exit, 0) << run.err;
    }
    for (int index : {1200, 4200}) {
        SCOPED_TRACE(index);
        const std::vector<u32> small = ReadFrame(one / FrameName(index), 640, 480);
        const std::vector<u32> large = ReadFrame(two / FrameName(index), 1280, 960);
        double mixed = 0;
        const std::vector<u32> halved = HalveAndCount(large, 1280, 960, &mixed);
        EXPECT_LT(MeanDifference(halved, small), 4.0);
        // Drawn, not enlarged: inside most blocks of the band the pixels differ.
        EXPECT_GT(mixed, 0.3);
    }
    // The tolerance tells frames apart.
    const std::vector<u32> title = ReadFrame(one / FrameName(1200), 640, 480);
    double mixed = 0;
    const std::vector<u32> dna =
        HalveAndCount(ReadFrame(two / FrameName(4200), 1280, 960), 1280, 960, &mixed);
    EXPECT_GT(MeanDifference(dna, title), 20.0);
}

// The same moments drawn by the GLES 2 pipeline on an OpenGL ES 2.0 context agree
// with the driver's frames, and the tolerance still tells two moments apart.
TEST(VantorCapture, FramesDrawnOnGles2AreTheDriversFrames) {
    const fs::path driver = FreshFolder("gl-driver");
    const fs::path es2 = FreshFolder("gl-es2");
    for (const auto& [dir, gl] : {std::pair{driver, "driver"}, std::pair{es2, "es2"}}) {
        const VantorRun run =
            RunVantorProgram({"capture", "--at", "30,70,95", "--gl", gl, "--frames", dir.string()});
        ASSERT_EQ(run.exit, 0) << run.err;
    }
    for (int index : {1800, 4200, 5700}) {
        SCOPED_TRACE(index);
        const FrameDifference d = CompareFrames(ReadFrame(driver / FrameName(index), 640, 480),
                                                ReadFrame(es2 / FrameName(index), 640, 480));
        EXPECT_LT(d.meanLevels, 1.5);
        EXPECT_LT(d.largeShare, 0.01);
    }
    const FrameDifference apart = CompareFrames(ReadFrame(driver / FrameName(1800), 640, 480),
                                                ReadFrame(es2 / FrameName(4200), 640, 480));
    EXPECT_GT(apart.meanLevels, 20.0);
}

// Every process whose command line names `text` (the capture's scratch folder).
std::vector<pid_t> ProcessesNaming(const std::string& text) {
    std::vector<pid_t> found;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::vector<unsigned char> line = Bytes(entry.path() / "cmdline");
        std::replace(line.begin(), line.end(), '\0', ' ');
        if (std::string(line.begin(), line.end()).find(text) != std::string::npos) {
            found.push_back(pid_t(std::stol(name)));
        }
    }
    return found;
}

TEST(VantorCapture, AnInterruptedCaptureLeavesNoFileBehind) {
    const fs::path dir = FreshFolder("interrupted");
    const std::string video = (dir / "show.mp4").string();
    const std::string audio = (dir / "show.wav").string();
    std::vector<std::string> words = {VantorProgram(), "capture", "--to",    "60", "--jobs", "2",
                                      "--video",       video,     "--audio", audio};
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO,
                                     (dir.parent_path() / "interrupted.err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = -1;
    ASSERT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    // Interrupted once its encoders have begun writing.
    const auto started = std::chrono::steady_clock::now();
    bool writing = false;
    while (!writing && std::chrono::steady_clock::now() - started < std::chrono::seconds(60)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
            if (entry.is_directory() && fs::exists(entry.path() / "segment_000.mp4")) {
                writing = true;
            }
        }
    }
    ASSERT_TRUE(writing);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(child, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);
    const std::vector<unsigned char> err = Bytes(dir.parent_path() / "interrupted.err");
    EXPECT_EQ(std::string(err.begin(), err.end()),
              "vantor capture: interrupted; no unfinished file is left behind\n");
    EXPECT_TRUE(FilesIn(dir).empty());
    // Nothing of it still runs to write there again.
    EXPECT_TRUE(ProcessesNaming(dir.string()).empty());
}

} // namespace
