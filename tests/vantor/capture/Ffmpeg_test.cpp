// What vantor capture --video asks of ffmpeg, and how it says what is missing.
#include "vantor/capture/Ffmpeg.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/Png.h"
#include "support/Vantor.h"

namespace {

// Laid out as ffmpeg prints its encoders: flags, whose first letter gives the kind, then the name,
// then free text. The name libx264 also turns up in the text of libx264rgb, so a plain search
// wouldn't prove that the encoder is there.
const char kListing[] = "Encoders:\n"
                        " V..... = Video\n"
                        " A..... = Audio\n"
                        " ------\n"
                        " V....D libx264              libx264 H.264 / AVC (codec h264)\n"
                        " V....D libx264rgb           libx264 H.264 RGB (codec h264)\n"
                        " A..... aac                  AAC (Advanced Audio Coding)\n"
                        " A....D libmp3lame           libmp3lame MP3 (codec mp3)\n";

TEST(Ffmpeg, EncodersAreFoundByTheirExactNameAndKind) {
    EXPECT_TRUE(MissingEncoders(kListing).empty());
    const struct {
        std::string listing;
        std::vector<std::string> missing;
    } cases[] = {
        {"", {"libx264 (H.264 video)", "aac (AAC sound)"}},
        // Near names are not the encoder: libx264rgb alone, aac_at, a video "aac".
        {" V....D libx264rgb  x\n A..... aac_at  y\n",
         {"libx264 (H.264 video)", "aac (AAC sound)"}},
        {" V....D libx264  x\n V..... aac  y\n", {"aac (AAC sound)"}},
        {" A..... aac  AAC\n", {"libx264 (H.264 video)"}},
        // The legend names neither.
        {" V..... = Video\n A..... = Audio\n", {"libx264 (H.264 video)", "aac (AAC sound)"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MissingEncoders(c.listing), c.missing) << c.listing;
    }
}

// A stand-in ffmpeg on PATH whose encoder list is the given text.
class FakeFfmpeg {
public:
    // PATH is replaced, not extended, so an ffmpeg installed on the machine can't be found in
    // place of this one. The folder is emptied first, which keeps a script from an earlier run out
    // of the case with no ffmpeg. The old PATH is copied before setenv, which may invalidate the
    // pointer from getenv.
    explicit FakeFfmpeg(const std::string& name) : dir(TestOutputPath("fake-ffmpeg/" + name)) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        saved = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
        setenv("PATH", dir.c_str(), 1);
    }
    // Puts PATH back at the end of each loop turn, so the next FakeFfmpeg saves the real one.
    ~FakeFfmpeg() { setenv("PATH", saved.c_str(), 1); }

    void Lists(const std::string& listing) {
        const std::string path = dir + "/ffmpeg";
        // The script names /bin/sh and /bin/cat in full because PATH leads to this folder alone.
        // The listing has to end in a newline, or END would not stand on its own line. The
        // temporary stream is closed at the end of this statement, before the script can be run.
        std::ofstream(path) << "#!/bin/sh\n/bin/cat <<'END'\n" << listing << "END\n";
        chmod(path.c_str(), 0755);
    }

private:
    std::string dir;
    std::string saved;
};

TEST(VantorCapture, VideoWithoutTheEncodersSaysWhatIsMissing) {
    const std::string out = TestOutputPath("fake-ffmpeg/show.mp4");
    const struct {
        const char* name;
        const char* listing; // null: no ffmpeg at all
        const char* says;
    } cases[] = {
        {"none", nullptr,
         "vantor capture: --video needs ffmpeg, which is not installed here "
         "(scripts/install-deps.sh video installs it)\n"},
        {"no-x264", " A..... aac  AAC\n",
         "vantor capture: --video needs ffmpeg's encoder libx264 (H.264 video), which the ffmpeg "
         "on this machine lacks\n"},
        {"no-aac", " V....D libx264  H.264\n",
         "vantor capture: --video needs ffmpeg's encoder aac (AAC sound), which the ffmpeg on "
         "this machine lacks\n"},
        {"neither", " V....D mpeg4  MPEG-4\n",
         "vantor capture: --video needs ffmpeg's encoders libx264 (H.264 video) and aac (AAC "
         "sound), which the ffmpeg on this machine lacks\n"},
    };
    for (const auto& c : cases) {
        FakeFfmpeg ffmpeg(c.name);
        // Without a call to Lists the folder stays empty, which is how a machine with no ffmpeg is
        // played.
        if (c.listing != nullptr) {
            ffmpeg.Lists(c.listing);
        }
        // Refused before the show starts, so it runs in this process.
        const VantorRun run = RunVantor({"capture", "--to", "1", "--video", out});
        // 1, not 2: the arguments are right, but the machine can't carry them out.
        EXPECT_EQ(run.exit, 1) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_EQ(run.err, c.says) << c.name;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.name;
    }
}

} // namespace
