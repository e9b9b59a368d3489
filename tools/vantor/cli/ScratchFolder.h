#pragma once

#include <string>

// A hidden folder beside an output file, where the output is made under other
// names: only a finished file is moved to the output's name, and whatever is
// left (after a failure or an interrupt) goes with the folder.
class ScratchFolder {
public:
    ScratchFolder() = default;
    // Removes the folder and everything still in it.
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // output: an absolute path. Makes DIR/.NAME.vantor-PID beside it.
    bool Make(const std::string& output, std::string* problem);
    std::string Path(const std::string& name) const { return folder + "/" + name; }
    // Moves the scratch file `name` to the output's name, replacing what was there.
    bool Finish(const std::string& name, std::string* problem);
    void Remove();

private:
    std::string output;
    std::string folder;
};
