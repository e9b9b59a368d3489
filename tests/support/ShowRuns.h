#pragma once

#include <string>

// The real show played offscreen, for tests that play it over and over: a few
// seconds of each part at 30 frames a second, the clock jumping from the end of
// one part's seconds to the start of the next and, after the last, past the end
// of the show, which then ends by itself.
struct ShowRun {
    int exitCode = -1;
    int frames = 0;
    double lastSeconds = 0.0; // the show time of the last frame drawn
    int sceneMessages = 0;    // what the scene reader would have shown in boxes
};
ShowRun PlayPartsOfTheShow(double secondsOfEachPart);

// A folder of the test's own holding a copy of the build's data/, made the
// working directory while it lives (the show reads data/... from there).
class DataCopy {
public:
    DataCopy();
    ~DataCopy();
    DataCopy(const DataCopy&) = delete;
    DataCopy& operator=(const DataCopy&) = delete;
    // data/NAME in the copy.
    std::string File(const std::string& name) const;

private:
    std::string folder;
    std::string previous;
};

// The show's data files, as the parts name them under data/.
inline constexpr const char* kShowDataFiles[] = {
    "Font.fnt", "cube_map.tga", "logo.tga", "bump.tga", "dna.svx", "cubo.svx", "qz_anoth.it"};
