// vantor capture plays the real show offscreen, which brings up SDL's video
// driver: it runs as the program, one process per capture.
#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/Png.h"
#include "support/Vantor.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> FramesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(VantorCapture, SavesTheChosenFramesAsPicturesOfTheWindow) {
    const fs::path dir = fs::path(TestOutputPath("capture")) / "frames";
    fs::remove_all(dir);
    // At 10 fps: frames 2 and 3 for the range, frame 10 the first at or after 0.95 s.
    const VantorRun run = RunVantorProgram({"capture", "--fps", "10", "--from", "0.2", "--to",
                                            "0.3", "--at", "0.95", "--frames", dir.string()});
    ASSERT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, ""); // no progress bar when standard error is not a terminal
    ASSERT_EQ(FramesIn(dir), (std::vector<std::string>{"frame_000002.png", "frame_000003.png",
                                                       "frame_000010.png"}));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, (dir / "frame_000010.png").c_str()));
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.height, 480u);
    EXPECT_EQ(image.format, PNG_FORMAT_RGB);
    png_image_free(&image);
}

} // namespace
