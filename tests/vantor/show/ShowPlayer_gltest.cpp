// The player runs the real show in this process on SDL's offscreen driver: keys
// are posted to its window from the watch, frames are saved with its S key and
// held against what capture draws when it plays every frame from the start.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gl/StateKeeper.h"
#include "parts/ShowParts.h"
#include "platform/Messages.h"
#include "platform/Sound.h"
#include "platform/Window.h"
#include "runtime/GLWindow.h"
#include "runtime/GlBackend.h"
#include "runtime/Timeline.h"
#include "support/Png.h"
#include "support/PngRead.h"
#include "support/Vantor.h"
#include "vantor/cli/ProcFigure.h"
#include "vantor/show/ShowPlayer.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

struct Picture {
    std::vector<u32> pixels;
    int width = 0;
    int height = 0;
};

Picture Read(const fs::path& path) {
    Picture picture;
    EXPECT_TRUE(ReadPng(path.string(), &picture.pixels, &picture.width, &picture.height)) << path;
    return picture;
}

int DifferentPixels(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height) {
        return -1;
    }
    int different = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        different += (a.pixels[i] & 0xFFFFFF) != (b.pixels[i] & 0xFFFFFF) ? 1 : 0;
    }
    return different;
}

fs::path FreshFolder(const std::string& name) {
    const fs::path dir = fs::path(TestOutputPath("player")) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The frame capture saves at a moment: frame number at fps frames a second.
Picture CapturedAt(const std::string& name, const std::string& fps, const std::string& at,
                   int frame) {
    const fs::path dir = FreshFolder("capture_" + name);
    const VantorRun run =
        RunVantorProgram({"capture", "--fps", fps, "--at", at, "--frames", dir.string()});
    EXPECT_EQ(run.exit, 0) << run.err;
    char file[32];
    std::snprintf(file, sizeof file, "frame_%06d.png", frame);
    return Read(dir / file);
}

// The frame capture saves at show time 70 s at 30 frames a second, every frame
// before it drawn in full; made once per data folder.
Picture CapturedAt70(const std::string& name) {
    return CapturedAt(name, "30", "70", 2100);
}

// A part of the show that takes 40 ms over every frame it draws, as on a machine
// too slow for 60 frames a second; the frames it only runs kept cost what they do.
class SlowPart : public DemoPart {
public:
    explicit SlowPart(int number) : DemoPart(0, 0), part(MakeShowPart(number)) {}
    ~SlowPart() override { delete part; }
    void Init(int a, int b) override { part->Init(a, b); }
    void Start() override { part->Start(); }
    bool Render(int a, float t) override {
        if (!gl::Keeping()) {
            usleep(40000);
        }
        return part->Render(a, t);
    }

private:
    DemoPart* part;
};

DemoPart* MakeSlowPart(int number) {
    return new SlowPart(number);
}

struct Press {
    u32 key;
    bool shift = false;
};

// Keys pressed once the frame is on screen, paused, in the show's nth build.
struct Step {
    int builds;
    i64 frame;
    std::vector<Press> keys;
};

void PressKeys(const PlayerState& state, const std::vector<Press>& keys) {
    const WindowHandle window = state.window->GetHandle();
    for (const Press& press : keys) {
        if (press.shift) {
            PostMessage(window, WM_KEYDOWN, VK_SHIFT, 0);
        }
        PostMessage(window, WM_KEYDOWN, press.key, 0);
        PostMessage(window, WM_KEYUP, press.key, 0);
        if (press.shift) {
            PostMessage(window, WM_KEYUP, VK_SHIFT, 0);
        }
    }
}

class PlayerTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ClearMessageQueue();
    }
    void TearDown() override {
        ClearMessageQueue();
        QuitPlatform();
    }

    // Plays through the steps, then saves the frame on screen with S and quits.
    // The picture saved; empty when the player never got there.
    static Picture PlayAndSave(PlayerSettings settings, const std::vector<Step>& steps,
                               const std::string& name, int exitCode = 0) {
        settings.shotsDir = FreshFolder(name).string();
        settings.paused = true;
        if (settings.makePart == MakePlainPart) {
            settings.makePart = MakeShowPart;
        }
        std::size_t done = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
        const int exit = PlayShowInWindow(settings, Console{}, [&](const PlayerState& state) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the player did not reach step " << done;
                PressKeys(state, {{VK_ESCAPE}});
                return;
            }
            if (done >= steps.size() || state.seeking || !state.paused || state.framesShown == 0 ||
                state.builds != steps[done].builds || state.frame != steps[done].frame) {
                return;
            }
            PressKeys(state, steps[done].keys);
            ++done;
        });
        EXPECT_EQ(exit, exitCode);
        EXPECT_EQ(done, steps.size());
        std::vector<fs::path> saved;
        for (const fs::directory_entry& entry : fs::directory_iterator(settings.shotsDir)) {
            saved.push_back(entry.path());
        }
        if (saved.size() != 1) {
            ADD_FAILURE() << saved.size() << " frames saved";
            return {};
        }
        return Read(saved[0]);
    }
};

const Press kSaveAndQuit[] = {{'S'}, {VK_ESCAPE}};

std::vector<Press> Then(std::vector<Press> keys) {
    keys.insert(keys.end(), std::begin(kSaveAndQuit), std::end(kSaveAndQuit));
    return keys;
}

struct ReachCase {
    const char* name;
    Decimal seek;
    std::vector<Step> steps; // the last one saves the frame
};

// Every way to the moment 70 s gives the frame the whole show draws there: a
// seek, a jump back (from a checkpoint, not built anew), a jump forward, single steps, a
// few steps at once, a reload. At 30 frames a second 70 s is frame 2100.
TEST_F(PlayerTest, EveryWayToAMomentGivesTheFrameCaptureDrawsThere) {
    const Picture captured = CapturedAt70("build_data");
    ASSERT_EQ(captured.width, 640);
    const ReachCase cases[] = {
        {"seek", {70, 1}, {{1, 2100, Then({})}}},
        {"jump_back", {75, 1}, {{1, 2250, {{VK_LEFT, true}}}, {1, 2100, Then({})}}},
        {"jump_forward", {65, 1}, {{1, 1950, {{VK_RIGHT, true}}}, {1, 2100, Then({})}}},
        {"steps",
         {6990, 100},
         {{1, 2097, {{VK_RIGHT}}},
          {1, 2098, {{VK_RIGHT}}},
          {1, 2099, {{VK_RIGHT}}},
          {1, 2100, Then({})}}},
        // Taps that all arrive before the next frame is drawn each take their step.
        {"taps",
         {6990, 100},
         {{1, 2097, {{VK_RIGHT}, {VK_RIGHT}, {VK_RIGHT}}}, {1, 2100, Then({})}}},
        {"reload", {70, 1}, {{1, 2100, {{'R'}}}, {2, 2100, Then({})}}},
    };
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerSettings settings;
        settings.fps = 30;
        settings.seek = c.seek;
        const Picture played = PlayAndSave(settings, c.steps, c.name);
        EXPECT_EQ(DifferentPixels(played, captured), 0);
    }
}

// At exactly 99.0 s nothing draws and the window shows the frame before again.
// Sought there, the player shows (and S saves) that frame as capture draws it,
// on either backend, at a larger scale and at a rate where 99.0 is frame 693.
TEST_F(PlayerTest, TheFrameInNoSlotShowsTheFrameBeforeWhenSoughtThere) {
    struct Case {
        const char* name;
        long fps;
        GlBackend gl;
        int scale;
        i64 inNoSlot; // the frame at 99.0 s
        // Sought at 104 s, then 5 s back: onto the checkpoint the show left at
        // 99.0 s itself on its way.
        bool jumpBack = false;
    };
    const Case cases[] = {
        {"driver", 60, GlBackend::Driver, 1, 5940},
        {"es2", 60, GlBackend::Es2, 1, 5940},
        {"scale_2", 60, GlBackend::Driver, 2, 5940},
        {"seven_fps", 7, GlBackend::Driver, 1, 693},
        {"jump_back", 60, GlBackend::Driver, 1, 5940, true},
        {"jump_back_es2", 60, GlBackend::Es2, 1, 5940, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = FreshFolder(std::string("capture_no_slot_") + c.name);
        const VantorRun run = RunVantorProgram(
            {"capture", "--fps", std::to_string(c.fps), "--gl", GlBackendName(c.gl), "--scale",
             std::to_string(c.scale), "--from", "98.5", "--to", "99", "--frames", dir.string()});
        ASSERT_EQ(run.exit, 0) << run.err;
        char before[32];
        std::snprintf(before, sizeof before, "frame_%06lld.png",
                      static_cast<long long>(c.inNoSlot - 1));
        const Picture captured = Read(dir / before);
        PlayerSettings settings;
        settings.fps = c.fps;
        settings.seek = c.jumpBack ? Decimal{104, 1} : Decimal{99, 1};
        settings.scale = c.scale;
        ChooseGlBackend(c.gl);
        std::vector<Step> steps;
        if (c.jumpBack) {
            steps.push_back({1, 104 * c.fps, {{VK_LEFT, true}}});
        }
        steps.push_back({1, c.inNoSlot, Then({})});
        const Picture played = PlayAndSave(settings, steps, std::string("no_slot_") + c.name);
        ChooseGlBackend(GlBackend::Driver);
        EXPECT_EQ(played.width, 640 * c.scale);
        EXPECT_EQ(DifferentPixels(played, captured), 0);
    }
}

// The show's last frame (the first past 161 s) is there to be sought, as capture
// gives it, and paused there the player holds it until it goes on.
TEST_F(PlayerTest, TheLastFrameCanBeSoughtAndIsCapturesLastFrame) {
    const fs::path dir = FreshFolder("capture_last");
    const VantorRun run =
        RunVantorProgram({"capture", "--at", "161.0166", "--frames", dir.string()});
    ASSERT_EQ(run.exit, 0) << run.err;
    const Picture captured = Read(dir / "frame_009661.png");
    PlayerSettings settings;
    settings.fps = 60;
    settings.seek = {1610166, 10000};
    const Picture played = PlayAndSave(settings, {{1, 9661, Then({})}}, "last");
    EXPECT_EQ(played.width, 640);
    EXPECT_EQ(DifferentPixels(played, captured), 0);
}

// A frame S could not save is said with the system's reason, and the player's
// exit code shows it at the end.
TEST_F(PlayerTest, AFrameThatCannotBeSavedFailsThePlayer) {
    PlayerSettings settings;
    settings.fps = 30;
    settings.seek = {1, 1};
    settings.paused = true;
    settings.shotsDir = "/proc"; // a folder nothing can be written into
    settings.makePart = MakeShowPart;
    bool pressed = false;
    testing::internal::CaptureStderr();
    const int exit = PlayShowInWindow(settings, Console{}, [&](const PlayerState& state) {
        if (!pressed && !state.seeking && state.framesShown > 0) {
            PressKeys(state, {kSaveAndQuit[0], kSaveAndQuit[1]});
            pressed = true;
        }
    });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exit, 1);
    EXPECT_EQ(err.rfind("vantor play: cannot write '/proc/frame_at_1.000.png': ", 0), 0u) << err;
    EXPECT_GT(err.find('\n'), err.rfind(": ") + 3) << err; // a reason follows
}

// With no audio device the player says so once, not again at every show it builds
// anew (R, a jump back).
TEST_F(PlayerTest, NoAudioDeviceIsSaidOncePerPlayer) {
    setenv("SDL_AUDIODRIVER", "no-such-audio-driver", 1);
    PlayerSettings settings;
    settings.fps = 30;
    settings.seek = {1, 1};
    testing::internal::CaptureStderr();
    PlayAndSave(settings, {{1, 30, {{'R'}}}, {2, 30, {{'R'}}}, {3, 30, Then({})}}, "no_audio");
    const std::string err = testing::internal::GetCapturedStderr();
    std::size_t said = 0;
    for (std::size_t at = 0; (at = err.find("no audio device", at)) != std::string::npos; ++at) {
        ++said;
    }
    EXPECT_EQ(said, 1u) << err;
}

// R rebuilds the show from the data as it is now: a scene file changed while
// the player is paused at 70 s shows at once, at the same moment, as capture
// draws it from the changed data.
TEST_F(PlayerTest, ReloadShowsAChangedDataFileAtTheSameMoment) {
    const fs::path home = fs::current_path();
    const fs::path show = FreshFolder("changed_data");
    fs::copy(home / "data", show / "data", fs::copy_options::recursive);
    fs::current_path(show);

    PlayerSettings settings;
    settings.fps = 30;
    settings.seek = {70, 1};
    const fs::path shots = FreshFolder("reload_shots");
    settings.shotsDir = shots.string();
    settings.paused = true;
    settings.makePart = MakeShowPart;
    int step = 0;
    const int exit = PlayShowInWindow(settings, Console{}, [&](const PlayerState& state) {
        if (state.seeking || !state.paused || state.framesShown == 0 || state.frame != 2100) {
            return;
        }
        if (step == 0 && state.builds == 1) {
            PressKeys(state, {{'S'}});
            ++step;
        } else if (step == 1 && state.builds == 1) {
            // The helix becomes the cube part's object.
            fs::copy_file(show / "data/cubo.svx", show / "data/dna.svx",
                          fs::copy_options::overwrite_existing);
            PressKeys(state, {{'R'}});
            ++step;
        } else if (step == 2 && state.builds == 2) {
            PressKeys(state, {{'S'}, {VK_ESCAPE}});
            ++step;
        }
    });
    EXPECT_EQ(exit, 0);
    ASSERT_EQ(step, 3);
    const Picture before = Read(shots / "frame_at_70.000.png");
    const Picture after = Read(shots / "frame_at_70.000_2.png");
    const Picture captured = CapturedAt70("changed_data");
    fs::current_path(home);

    EXPECT_GT(DifferentPixels(before, after), 640 * 480 / 50);
    EXPECT_EQ(DifferentPixels(after, captured), 0);
}

// Space stops the show time and the song and starts both again, the song at the
// show time; the song starts at the moment sought.
TEST_F(PlayerTest, PausingStopsTheShowTimeAndTheMusic) {
    PlayerSettings settings;
    settings.seek = {10, 1};
    settings.makePart = MakeShowPart;
    enum { Starting, Pausing, Paused, Resumed, Over } phase = Starting;
    double startSong = -1.0;
    double pausedTime = 0.0;
    double pausedSong = 0.0;
    double resumedTime = 0.0;
    int idlePasses = 0;
    std::chrono::steady_clock::time_point pausedAt;
    const int exit = PlayShowInWindow(settings, Console{}, [&](const PlayerState& state) {
        if (state.seeking || state.framesShown == 0) {
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        switch (phase) {
        case Starting:
            startSong = SoundPosition();
            PressKeys(state, {{VK_SPACE}});
            phase = Pausing;
            break;
        case Pausing:
            if (state.paused) {
                pausedTime = state.showTime;
                pausedSong = SoundPosition();
                pausedAt = now;
                phase = Paused;
            }
            break;
        case Paused:
            ++idlePasses;
            EXPECT_EQ(state.showTime, pausedTime);
            EXPECT_EQ(SoundPosition(), pausedSong);
            if (now - pausedAt > std::chrono::milliseconds(600)) {
                PressKeys(state, {{VK_SPACE}});
                phase = Resumed;
            }
            break;
        case Resumed:
            if (!state.paused && resumedTime == 0.0) {
                resumedTime = state.showTime;
            }
            if (SoundPosition() > pausedSong + 0.2 && state.showTime > pausedTime + 0.2) {
                PressKeys(state, {{VK_ESCAPE}});
                phase = Over;
            }
            break;
        case Over:
            break;
        }
    });
    EXPECT_EQ(exit, 0);
    EXPECT_EQ(phase, Over);
    EXPECT_GE(startSong, 10.0);
    EXPECT_LT(startSong, 10.5);
    EXPECT_GT(idlePasses, 5);
    // The song goes on from the frame on screen, not from where it would have been.
    EXPECT_LT(resumedTime - pausedTime, 0.1);
    EXPECT_FALSE(SoundIsHeld());
}

// The process's resident set in KiB.
long ResidentKiB() {
    return long(ProcFigureBytes("/proc/self/status", "VmRSS") / 1024);
}

// Every rebuild (R) takes the whole show down and makes it again, frames run on
// the keeper up to the moment included (the title's spheres among them). After
// the first builds have filled the allocators, 100 of them stay within a few
// MiB: a leak of one driver object per build (half a MiB, as selection mode
// left behind) adds up to some 50 MiB.
TEST_F(PlayerTest, RebuildingTheShowAHundredTimesKeepsTheMemoryFlat) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer holds freed memory back on purpose";
#endif
    constexpr int kSettling = 10;
    constexpr int kRebuilds = 100;
    constexpr long kFlatKiB = 8 * 1024; // the allocators' pools move by a few MiB
    PlayerSettings settings;
    settings.fps = 60;
    settings.seek = {1, 1};
    settings.paused = true;
    settings.makePart = MakeShowPart;
    std::vector<long> resident;
    const int exit = PlayShowInWindow(settings, Console{}, [&](const PlayerState& state) {
        if (state.seeking || state.framesShown == 0 || state.builds != int(resident.size()) + 1) {
            return;
        }
        resident.push_back(ResidentKiB());
        PressKeys(state, {{int(resident.size()) < kSettling + kRebuilds ? u32{'R'} : VK_ESCAPE}});
    });
    EXPECT_EQ(exit, 0);
    ASSERT_EQ(resident.size(), std::size_t(kSettling + kRebuilds));
    const auto [low, high] = std::minmax_element(resident.begin() + kSettling, resident.end());
    std::printf("resident MiB after build %d: %ld, after build %d: %ld (lowest %ld, highest %ld)\n",
                kSettling, resident[kSettling] / 1024, kSettling + kRebuilds,
                resident.back() / 1024, *low / 1024, *high / 1024);
    std::string figures;
    for (long kib : resident) {
        figures += " " + std::to_string(kib / 1024);
    }
    EXPECT_LE(*high - *low, kFlatKiB) << "resident MiB after each build:" << figures;
    std::printf("resident MiB after each build:%s\n", figures.c_str());
}

// At the end the player stops as the show does, or with --loop starts again.
TEST_F(PlayerTest, TheEndStopsThePlayerOrStartsTheShowAgain) {
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "loop" : "once");
        PlayerSettings settings;
        settings.fps = 10;
        settings.seek = {1609, 10};
        settings.loop = loop;
        settings.makePart = MakeShowPart;
        double latest = 0.0;
        bool startedAgain = false;
        const int exit = PlayShowInWindow(settings, Console{}, [&](const PlayerState& state) {
            if (state.builds == 1 && state.framesShown > 0) {
                latest = std::max(latest, state.showTime);
            }
            if (state.seeking || state.framesShown == 0) {
                return;
            }
            if (state.builds > 1 && state.frame == 0) {
                startedAgain = true;
                PressKeys(state, {{VK_ESCAPE}});
            }
        });
        EXPECT_EQ(exit, 0);
        EXPECT_GT(latest, 161.0);
        EXPECT_EQ(startedAgain, loop);
    }
}

struct FreeRunCase {
    const char* name;
    PartMaker makePart;
    bool slow; // draws under 60 frames a second
};

// Free-running, every frame shown is a frame of the 60 fps show, each after the one
// before; a player too slow for 60 passes frames over, run kept, and the frame S
// saves is still the one capture draws at its moment.
TEST_F(PlayerTest, FreeRunningShowsFramesOfTheSixtyFpsShow) {
    const FreeRunCase cases[] = {{"display_speed", MakeShowPart, false},
                                 {"slow", MakeSlowPart, true}};
    for (const FreeRunCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerSettings settings;
        settings.seek = {10, 1};
        settings.makePart = c.makePart;
        const fs::path shots = FreshFolder(std::string("free_") + c.name);
        settings.shotsDir = shots.string();
        std::vector<i64> frames;
        bool onTheGrid = true;
        const int exit = PlayShowInWindow(settings, Console{}, [&](const PlayerState& state) {
            if (state.seeking || state.framesShown <= static_cast<int>(frames.size())) {
                return;
            }
            frames.push_back(state.frame);
            onTheGrid = onTheGrid && state.showTime == FrameShowTime(state.frame, 60);
            if (frames.size() == 20) {
                PressKeys(state, {{'S'}});
            } else if (frames.size() == 25) {
                PressKeys(state, {{VK_ESCAPE}});
            }
        });
        EXPECT_EQ(exit, 0);
        EXPECT_TRUE(onTheGrid);
        ASSERT_GE(frames.size(), 25u);
        EXPECT_GE(frames.front(), 600); // the first frame at or after the seek, or one due later
        bool passedOver = false;
        for (std::size_t n = 1; n < frames.size(); ++n) {
            EXPECT_GT(frames[n], frames[n - 1]) << "frame " << n;
            passedOver = passedOver || frames[n] > frames[n - 1] + 1;
        }
        if (c.slow) {
            EXPECT_TRUE(passedOver);
        }
        std::vector<fs::path> saved;
        for (const fs::directory_entry& entry : fs::directory_iterator(shots)) {
            saved.push_back(entry.path());
        }
        ASSERT_EQ(saved.size(), 1u);
        // The time in the name is the one to give capture for the frame.
        const std::string name = saved[0].stem().string();
        const std::string at = name.substr(std::string("frame_at_").size());
        const long frame = std::lround(std::stod(at) * 60.0);
        const Picture captured =
            CapturedAt(std::string("free_") + c.name, "60", at, static_cast<int>(frame));
        EXPECT_EQ(DifferentPixels(Read(saved[0]), captured), 0) << "frame " << frame;
    }
}

} // namespace
