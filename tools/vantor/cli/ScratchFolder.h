#pragma once

#include <string>

// A hidden folder beside an output file, where the output is made under other
// names: only a finished file is put in the output's place (CaptureOutputs.h),
// and whatever is left (after a failure or an interrupt) goes with the folder.
class ScratchFolder {
public:
    ScratchFolder() = default;
    // Removes the folder and everything still in it.
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // output: an absolute path. Makes DIR/.NAME.vantor-PID beside it, first
    // removing such folders of processes that no longer run (a capture that was
    // killed leaves its own behind).
    bool Make(const std::string& output, std::string* problem);
    std::string Path(const std::string& name) const { return folder + "/" + name; }
    void Remove();

private:
    std::string output;
    std::string folder;
};
