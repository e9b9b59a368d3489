// One drawn frame of each part, its calls recorded while they go on to the
// driver, held against the stream stored in tests/gl/streams/. A change to what
// a part calls, or to the order or arguments of its calls, shows here line by
// line. The frames before each run on the state keeper. After a change that is
// meant, look at the new streams in build/test-output/streams/ and copy them over.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gl/Recorder.h"
#include "parts/ShowParts.h"
#include "runtime/OffscreenPlay.h"
#include "support/Png.h"

namespace {

constexpr int kFps = 60;

struct Moment {
    const char* name;
    int frame;
};
// A frame well inside each part, where every one of its pieces is drawn.
const Moment kMoments[] = {
    {"title", 40 * kFps}, {"dna", 70 * kFps}, {"logo", 88 * kFps}, {"cube", 130 * kFps}};

bool VertexLevel(gl::Fn fn) {
    switch (fn) {
    case gl::Fn::glBegin:
    case gl::Fn::glEnd:
    case gl::Fn::glVertex2f:
    case gl::Fn::glVertex2i:
    case gl::Fn::glVertex3f:
    case gl::Fn::glColor3f:
    case gl::Fn::glColor4f:
    case gl::Fn::glNormal3f:
    case gl::Fn::glTexCoord2f:
    case gl::Fn::glTexCoord2d:
    case gl::Fn::glMaterialf:
    case gl::Fn::glMaterialfv:
        return true;
    default:
        return false;
    }
}

std::string Folded(const std::vector<gl::Call>& calls) {
    constexpr std::size_t kShortestFold = 8;
    std::string text;
    for (std::size_t k = 0; k < calls.size();) {
        std::size_t end = k;
        while (end < calls.size() && VertexLevel(calls[end].fn)) {
            ++end;
        }
        if (end - k < kShortestFold) {
            end = std::max(end, k + 1);
            for (; k < end; ++k) {
                text += gl::FormatCall(calls[k]) + "\n";
            }
            continue;
        }
        unsigned long long digest = 14695981039346656037ull; // FNV-1a
        std::size_t blocks = 0;
        for (std::size_t j = k; j < end; ++j) {
            blocks += calls[j].fn == gl::Fn::glBegin;
            for (const char c : gl::FormatCall(calls[j])) {
                digest = (digest ^ static_cast<unsigned char>(c)) * 1099511628211ull;
            }
        }
        char line[128];
        std::snprintf(line, sizeof line, "[%zu vertex-level calls, %zu blocks, digest %016llx]\n",
                      end - k, blocks, digest);
        text += line;
        k = end;
    }
    return text;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first line where two streams part, for the message.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream x(a);
    std::istringstream y(b);
    std::string p;
    std::string q;
    for (int line = 1;; ++line) {
        const bool more = bool(std::getline(x, p));
        const bool moreToo = bool(std::getline(y, q));
        if (!more && !moreToo) {
            return "none";
        }
        if (p != q || more != moreToo) {
            return "line " + std::to_string(line) + ": stored '" + p + "', now '" + q + "'";
        }
    }
}

TEST(ShowStream, EachPartsFrameMakesTheStoredCalls) {
    std::set<int> drawn;
    for (const Moment& m : kMoments) {
        drawn.insert(m.frame - 1);
        drawn.insert(m.frame);
    }
    std::map<int, std::string> streams;
    gl::Recorder recorder(gl::Recorder::Forward);
    OffscreenPlaySettings settings;
    settings.ticksPerSecond = kFps;
    settings.makePart = MakeShowPart;
    settings.readFrame = [&](int index) { return drawn.count(index) != 0; };
    settings.rasterise = settings.readFrame;
    const int last = kMoments[std::size(kMoments) - 1].frame;
    const int exitCode = PlayOffscreen(settings, [&](const PlayedFrame& frame) {
        if (drawn.count(frame.index + 1) != 0 && drawn.count(frame.index) != 0) {
            recorder.Clear();
            recorder.Start(); // from the preparation of the next frame to its read-back
        } else if (drawn.count(frame.index) != 0) {
            recorder.Stop();
            streams[frame.index] = Folded(recorder.Calls());
        }
        return frame.index < last;
    });
    ASSERT_EQ(exitCode, 0);

    const std::filesystem::path folder = TestOutputPath("streams");
    std::filesystem::create_directories(folder);
    for (const Moment& m : kMoments) {
        SCOPED_TRACE(m.name);
        const std::string& now = streams[m.frame];
        ASSERT_FALSE(now.empty());
        const std::string file = std::string(m.name) + ".txt";
        std::ofstream(folder / file) << now;
        const std::string stored =
            ReadText(std::string(BREVANTI_SOURCE_DIR) + "/tests/gl/streams/" + file);
        EXPECT_TRUE(stored == now) << FirstDifference(stored, now)
                                   << " (look at build/test-output/streams/" << file << ")";
    }
}

} // namespace
