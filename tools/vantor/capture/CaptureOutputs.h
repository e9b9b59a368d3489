#pragma once

#include <string>
#include <vector>

// The files of vantor capture --audio and --video, held to the rules of every
// other writer (atomic_file/AtomicFile.h): the path names a regular file or
// nothing, one that may be written, and none of the files the run reads; a link
// is followed and the file it names replaced, keeping its permissions. The file is
// made in a scratch folder while the capture runs and then put in place through
// the same writer, whole or not at all.

// Why the file at path cannot be an output ("cannot write 'x': is a FIFO, not a
// regular file"), or empty. Checked before anything runs, by making and dropping
// the writer's own temporary file.
std::string OutputFileProblem(const std::string& path);

// The files a capture reads, for refusing an output that would replace one: every
// regular file in dataFolder/data, and the program itself.
std::vector<std::string> CaptureInputs(const std::string& dataFolder);

// Why out is one of inputs ("'x' is the show's own data/qz_anoth.it, which the
// capture reads; write to another file"), or empty.
std::string RunInputProblem(const std::string& out, const std::vector<std::string>& inputs);

// The path a link at path names, or path: where the output's file is made, so
// that moving it in place stays on one file system.
std::string OutputTarget(const std::string& path);

// Puts the finished file made in place of out, as the writer puts any file.
bool PlaceOutput(const std::string& made, const std::string& out, std::string* problem);
