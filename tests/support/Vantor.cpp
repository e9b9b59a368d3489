/*
 * Runs the vantor command line for tests and returns its exit code with what it printed. Two of
 * the runners call the command's entry point inside the test process; the third spawns the built
 * program. All three build argv with CommandLine, hand over the scratch files of a Streams object
 * and read them back after the run. When the scratch files cannot be made, nothing is run and the
 * VantorRun comes back as it was constructed.
 */
#include "support/Vantor.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "vantor/commands/Vantor.h"

// POSIX leaves the declaration of environ to the program; it is handed to the spawned child as its
// environment.
extern char** environ;

namespace {

// Two scratch files that stand for a run's standard output and error.
class Streams {
public:
    Streams() : out(std::tmpfile()), err(std::tmpfile()) {}
    ~Streams() {
        for (std::FILE* file : {out, err}) {
            if (file != nullptr) {
                std::fclose(file);
            }
        }
    }
    Streams(const Streams&) = delete;
    Streams& operator=(const Streams&) = delete;

    bool Ready() const { return out != nullptr && err != nullptr; }
    void Collect(VantorRun& run) const {
        run.out = ReadAll(out);
        run.err = ReadAll(err);
    }

    std::FILE* const out;
    std::FILE* const err;

private:
    static std::string ReadAll(std::FILE* file) {
        std::string text;
        std::fflush(file);
        // A spawned child writes through a duplicate of this descriptor and shares its file
        // offset, which then stands at the end of the output; reading has to go back to the start.
        std::rewind(file);
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
            text.append(buffer, n);
        }
        return text;
    }
};

// The words of a command line, the program first, as argv wants them.
class CommandLine {
public:
    CommandLine(const std::string& program, const std::vector<std::string>& arguments)
        : words{program} {
        words.insert(words.end(), arguments.begin(), arguments.end());
        // Pointers are taken only after the last insert, since a growing vector would move the
        // strings. For the same reason words must not change afterwards.
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        // argv ends with a null pointer, which Count leaves out.
        argv.push_back(nullptr);
    }
    int Count() const { return int(words.size()); }
    char** Argv() { return argv.data(); }

private:
    std::vector<std::string> words;
    std::vector<char*> argv;
};

} // namespace

VantorRun RunVantor(const std::vector<std::string>& arguments) {
    CommandLine line("vantor", arguments);
    Streams streams;
    VantorRun run;
    if (streams.Ready()) {
        run.exit = RunVantor(line.Count(), line.Argv(), Console{streams.out, streams.err});
        streams.Collect(run);
    }
    return run;
}

VantorRun RunVantorWithOutput(const std::string& outPath,
                              const std::vector<std::string>& arguments) {
    CommandLine line("vantor", arguments);
    Streams streams;
    VantorRun run;
    std::FILE* out = std::fopen(outPath.c_str(), "w");
    if (streams.Ready() && out != nullptr) {
        // Standard output goes to outPath and the scratch file for it stays unused, so run.out is
        // empty; only errors are collected.
        run.exit = RunVantor(line.Count(), line.Argv(), Console{out, streams.err});
        streams.Collect(run);
        run.out.clear();
    }
    if (out != nullptr) {
        // Closing writes out what is still buffered, so outPath is complete only after the return.
        std::fclose(out);
    }
    return run;
}

VantorRun RunVantorProgram(const std::vector<std::string>& arguments) {
    CommandLine line(BREVANTI_VANTOR, arguments);
    Streams streams;
    VantorRun run;
    if (!streams.Ready()) {
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fileno(streams.out), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fileno(streams.err), STDERR_FILENO);
    // The child finds its standard input at end of file at once and cannot wait on the terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t child = -1;
    int status = 0;
    // posix_spawn returns 0 on success and does not search PATH, so the program must be given as a
    // path.
    if (posix_spawn(&child, line.Argv()[0], &actions, nullptr, line.Argv(), environ) == 0 &&
        waitpid(child, &status, 0) == child) {
        // A normal exit gives its status, 0 to 255; a child ended by a signal gives -1.
        run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    streams.Collect(run);
    return run;
}

const char* VantorProgram() {
    return BREVANTI_VANTOR;
}
