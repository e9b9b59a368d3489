#pragma once
// Reads score files (see assets/song/README in the repository's README, "The song").

#include "Score.h"

#include <string>
#include <vector>

namespace song {

// Parses the files in order into one score, as if they were one text.
// Throws ScoreError naming the file and line of the first mistake.
Score ParseScoreFiles(const std::vector<std::string>& paths);
Score ParseScoreText(const std::string& text, const std::string& fileName, Score score = {});

// 60 = C4 (middle C); "A4" = 69. Returns -1 when the text is not a note name.
int ParseNoteName(const std::string& text);

} // namespace song
