#pragma once
// Reads score files (see assets/song/README in the repository's README, "The song").

#include "Score.h"

#include <string>
#include <vector>

namespace song {

// Parses the files into one score, each as if it followed the ones read before it, in
// the order given where it can be: a file that uses a name another file defines is read
// after that one, so the files may be named in any order. Throws ScoreError naming the
// file and line of the first mistake.
Score ParseScoreFiles(const std::vector<std::string>& paths);
Score ParseScoreText(const std::string& text, const std::string& fileName, Score score = {});

// 60 = C4 (middle C); "A4" = 69. Returns -1 when the text is not a note name.
int ParseNoteName(const std::string& text);

} // namespace song
