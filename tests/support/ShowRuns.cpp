/*
 * Plays shortened runs of the show by making the virtual clock leap between parts, and gives tests
 * a private data folder to play from. PlayPartsOfTheShow turns seconds into a list of jumps, which
 * the ticksAfter callback uses up in order as the play asks for each step.
 */
#include "support/ShowRuns.h"

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "parts/ShowParts.h"
#include "platform/MessageBox.h"
#include "runtime/OffscreenPlay.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFps = 30;
// Where each part's slot begins, and a moment past the end of the show.
constexpr double kPartStarts[] = {0.0, 65.5, 81.5, 99.2};
constexpr double kPastTheEnd = 161.1;

i64 Ticks(double seconds) {
    // Adding a half rounds to the nearest tick, so 99.2 s gives 2976 even if the product lands
    // just below it.
    return static_cast<i64>(seconds * kFps + 0.5);
}

void CountMessage(const char*, const char*, void* context) {
    ++*static_cast<int*>(context);
}

} // namespace

// secondsOfEachPart must not exceed 16, the shortest gap between two starts (65.5 to 81.5), or the
// clock would step backwards.
ShowRun PlayPartsOfTheShow(double secondsOfEachPart) {
    // The ticks at which the clock jumps on, and to where.
    std::vector<std::pair<i64, i64>> jumps;
    for (std::size_t part = 0; part < std::size(kPartStarts); ++part) {
        const double next = part + 1 < std::size(kPartStarts) ? kPartStarts[part + 1] : kPastTheEnd;
        jumps.emplace_back(Ticks(kPartStarts[part] + secondsOfEachPart), Ticks(next));
    }
    OffscreenPlaySettings settings;
    settings.ticksPerSecond = kFps;
    settings.makePart = MakeShowPart;
    settings.readFrame = [](int) { return false; };
    i64 now = 0;
    std::size_t jump = 0;
    settings.ticksAfter = [&](int) {
        i64 step = 1;
        // With 2 seconds a part the first jump is 60 to 1965: at tick 59 the step is 1965 - 59 =
        // 1906, so tick 60 is never shown.
        if (jump < jumps.size() && now + 1 >= jumps[jump].first) {
            step = jumps[jump].second - now;
            ++jump;
        }
        now += step;
        return step;
    };
    ShowRun run;
    SetMessageBoxSink(CountMessage, &run.sceneMessages);
    run.exitCode = PlayOffscreen(settings, [&](const PlayedFrame& frame) {
        ++run.frames;
        run.lastSeconds = frame.seconds;
        return true;
    });
    // The sink holds a pointer into the local run, so it is taken out before the function returns.
    SetMessageBoxSink(nullptr, nullptr);
    return run;
}

DataCopy::DataCopy() {
    std::string name = (fs::temp_directory_path() / "brevanti_data_XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place.
    if (mkdtemp(name.data()) == nullptr) {
        throw std::runtime_error("no temporary folder");
    }
    folder = name;
    fs::copy(fs::path(BREVANTI_BINARY_DIR) / "data", fs::path(folder) / "data",
             fs::copy_options::recursive);
    previous = fs::current_path().string();
    fs::current_path(folder);
}

DataCopy::~DataCopy() {
    // Leaves the folder before deleting it.
    fs::current_path(previous);
    fs::remove_all(folder);
}

std::string DataCopy::File(const std::string& name) const {
    return folder + "/data/" + name;
}
