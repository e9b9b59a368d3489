// vantor texture watch as it is used: an editor changes the script beside a
// picture viewer, and the picture follows every good version of the script.

#include "vantor/texture/TextureWatch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/TestFiles.h"
#include "support/Vantor.h"
#include "texture/ScriptReview.h"

namespace {

namespace fs = std::filesystem;

// A folder per test, since CTest runs them side by side.
fs::path Folder() {
    const fs::path dir = fs::path(BREVANTI_BINARY_DIR) / "test-output" / "vantor_texture_watch" /
                         testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string ReadAll(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        text.append(buffer, n);
    }
    return text;
}

// A flat picture of one colour as asm text; its raw picture is the colour's words.
std::string Flat(const char* colour) {
    return std::string("Checker -> layer 0, all channels, 8 x 8, cells 1 x 1, colour A ") + colour +
           ", colour B " + colour + "\n";
}

u32 FirstPixel(const fs::path& raw) {
    const std::vector<u8> bytes = ReadBytes(raw);
    if (bytes.size() < 12) {
        return 0xFFFFFFFFu;
    }
    return u32(bytes[8]) | u32(bytes[9]) << 8 | u32(bytes[10]) << 16 | u32(bytes[11]) << 24;
}

// The watch on a thread of its own; each change it has handled is counted, so
// that the test waits for the watch rather than for time.
class Watch {
public:
    explicit Watch(WatchSettings settings)
        : out(std::tmpfile()), err(std::tmpfile()), settings(std::move(settings)) {
        if (pipe(stop) != 0) {
            stop[0] = stop[1] = -1;
        }
        thread = std::thread([this] {
            exit = WatchTexture(this->settings, Console{out, err}, stop[0], [this](bool written) {
                std::lock_guard<std::mutex> lock(mutex);
                ++handled;
                lastWritten = written;
                changed.notify_all();
            });
        });
    }
    ~Watch() {
        Stop();
        std::fclose(out);
        std::fclose(err);
        close(stop[0]);
        close(stop[1]);
    }

    // Waits until the watch has handled `count` changes in all (the first render
    // included); false if it has not within a minute, which only a hang takes.
    bool Handled(int count, bool* written = nullptr) {
        std::unique_lock<std::mutex> lock(mutex);
        const bool done =
            changed.wait_for(lock, std::chrono::minutes(1), [&] { return handled >= count; });
        if (written != nullptr) {
            *written = lastWritten;
        }
        return done;
    }

    int Stop() {
        if (thread.joinable()) {
            const char byte = 1;
            EXPECT_EQ(write(stop[1], &byte, 1), 1);
            thread.join();
        }
        return exit;
    }

    std::FILE* const out;
    std::FILE* const err;

private:
    WatchSettings settings;
    int stop[2] = {-1, -1};
    std::thread thread;
    std::mutex mutex;
    std::condition_variable changed;
    int handled = 0;
    bool lastWritten = false;
    int exit = -1;
};

// As many editors save: a new file, renamed over the old one.
void SaveByRename(const fs::path& path, const std::string& text) {
    const fs::path temporary = path.string() + ".swp";
    WriteText(temporary, text);
    fs::rename(temporary, path);
}

TEST(VantorTextureWatch, RewritesThePictureAfterEachChangeAndKeepsItOnABrokenScript) {
    const fs::path folder = Folder();
    const fs::path script = folder / "flat.txt";
    const fs::path picture = folder / "flat.raw";
    WriteText(script, Flat("#102030"));

    WatchSettings settings;
    settings.form = ScriptSource::Asm;
    settings.script = script.string();
    settings.out = picture.string();
    settings.budget = WorkBudget();
    Watch watch(settings);
    bool written = false;
    ASSERT_TRUE(watch.Handled(1, &written));
    EXPECT_TRUE(written);
    EXPECT_EQ(FirstPixel(picture), 0x102030u);

    WriteText(script, Flat("#405060"));
    ASSERT_TRUE(watch.Handled(2, &written));
    EXPECT_TRUE(written);
    EXPECT_EQ(FirstPixel(picture), 0x405060u);

    // A broken script: its one line, and the last good picture stays.
    WriteText(script, "Checker -> layer 0, all channels, 8 x 8, cells 1 x 1, colour A #4050\n");
    ASSERT_TRUE(watch.Handled(3, &written));
    EXPECT_FALSE(written);
    EXPECT_EQ(FirstPixel(picture), 0x405060u);

    // A save by rename is followed too.
    SaveByRename(script, Flat("#708090"));
    ASSERT_TRUE(watch.Handled(4, &written));
    EXPECT_TRUE(written);
    EXPECT_EQ(FirstPixel(picture), 0x708090u);

    // Files beside the script are not its changes.
    WriteText(folder / "other.txt", Flat("#FFFFFF"));
    WriteText(script, Flat("#0A0B0C"));
    ASSERT_TRUE(watch.Handled(5, &written));
    EXPECT_EQ(FirstPixel(picture), 0x0A0B0Cu);

    EXPECT_EQ(watch.Stop(), 0);
    const std::string out = ReadAll(watch.out);
    EXPECT_EQ(out, "wrote " + picture.string() + " (layer 0, 8 x 8)\n" + "wrote " +
                       picture.string() + " (layer 0, 8 x 8)\n" + "wrote " + picture.string() +
                       " (layer 0, 8 x 8)\n" + "wrote " + picture.string() + " (layer 0, 8 x 8)\n");
    EXPECT_EQ(ReadAll(watch.err), "vantor texture watch: " + script.string() +
                                      ":1:64: colour A needs six hex digits after '#'\n");
}

// Script bytes and hex text are watched the same way; a script the interpreter
// refuses, or one over the budget, is a broken script like any other.
TEST(VantorTextureWatch, WatchesBytesAndHexAndRefusesWhatRenderRefuses) {
    const fs::path folder = Folder();
    const fs::path script = folder / "checker.hex";
    const fs::path picture = folder / "checker.raw";
    WriteText(script, "0A 00 00 00 00 E0 66 00 11 22 33 11 22 33");

    WatchSettings settings;
    settings.form = ScriptSource::HexFile;
    settings.script = script.string();
    settings.out = picture.string();
    settings.quiet = true;
    settings.budget = WorkBudget();
    Watch watch(settings);
    bool written = false;
    ASSERT_TRUE(watch.Handled(1, &written));
    EXPECT_TRUE(written);
    EXPECT_EQ(FirstPixel(picture), 0x112233u);

    // An 8 x 8 layer and a block of 16.
    WriteText(script, "0D 00 00 00 00 E0 66 00 44 55 66 44 55 66 09 E0 04");
    ASSERT_TRUE(watch.Handled(2, &written));
    EXPECT_FALSE(written);
    EXPECT_EQ(FirstPixel(picture), 0x112233u);
    EXPECT_EQ(watch.Stop(), 0);
    EXPECT_EQ(ReadAll(watch.out), "");
    EXPECT_EQ(ReadAll(watch.err), "vantor texture watch: byte 16: Pixelate block 16 x 16 is "
                                  "larger than the 8 x 8 layer\n");

    const fs::path bytes = folder / "checker.bin";
    const u8 checker[] = {10, 0, 0, 0, 0, 0xE0, 0x66, 0, 0x77, 0x88, 0x99, 0x77, 0x88, 0x99};
    std::ofstream(bytes, std::ios::binary).write(reinterpret_cast<const char*>(checker), 14);
    settings.form = ScriptSource::File;
    settings.script = bytes.string();
    Watch again(settings);
    ASSERT_TRUE(again.Handled(1, &written));
    EXPECT_TRUE(written);
    EXPECT_EQ(FirstPixel(picture), 0x778899u);
}

} // namespace
