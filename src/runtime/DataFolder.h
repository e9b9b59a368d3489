#pragma once

#include <string>
#include <vector>

// The show reads its files as data/... relative to the working directory. When
// the working directory has no data/ folder, the show moves to the folder whose
// data/ holds the show's files: the program's own folder (a build tree keeps
// data/ beside the programs) or, for an installed program in PREFIX/bin, the
// installed PREFIX/share/brevanti. Nothing else changes: every part still opens
// "data/..." as written.
enum class DataFolder {
    WorkingDirectory, // data/ is where the show was started
    BesideProgram,    // moved to the program's folder
    Installed,        // moved to PREFIX/share/brevanti
    Missing,          // no data/ anywhere; the show runs without its files
};

// Moves the working directory as above. where receives the folder that holds
// data/ (empty when Missing).
DataFolder UseShowDataFolder(std::string* where);

// The files the show opens, relative to the folder above data/ ("data/logo.tga").
const std::vector<std::string>& ShowDataFiles();

// The folders UseShowDataFolder looks in, as "A, B or C": the working directory
// as it is, the program's folder, the installed one.
std::string DataFoldersLookedIn();
// What to tell the user when UseShowDataFolder found nothing: "no data/ folder
// with the show's files in A, B or C; the show runs without them".
std::string MissingDataMessage();
