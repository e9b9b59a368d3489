#include "base/OutOfMemory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The sanitizers' allocators report a failed new themselves and never call the
// new handler, so the handler can only be seen in an ordinary build.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kOwnAllocator = false;
#else
constexpr bool kOwnAllocator = true;
#endif
#else
constexpr bool kOwnAllocator = true;
#endif

struct Outcome {
    int exitCode = -1; // -1: killed by a signal
    std::string err;
};

// Runs body in a child process with standard error going to a file; exit code 3
// when std::bad_alloc came out of it.
template <typename Body> Outcome InChild(Body body) {
    // Each test runs in a process of its own beside the others: a file of its own.
    const std::string path = std::string(BREVANTI_BINARY_DIR) + "/test-output/out_of_memory_" +
                             std::to_string(getpid()) + ".txt";
    const pid_t child = fork();
    if (child == 0) {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 2);
        // The child never goes back into the test program.
        try {
            body();
        } catch (const std::bad_alloc&) {
            _exit(3);
        } catch (...) {
            _exit(4);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    Outcome outcome;
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (std::FILE* file = std::fopen(path.c_str(), "r")) {
        char buffer[256];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
            outcome.err.append(buffer, n);
        }
        std::fclose(file);
    }
    std::remove(path.c_str());
    return outcome;
}

// More than any machine has: the allocation fails at once, with no limit to set.
// operator new called by name, since a new-expression whose result goes unused may
// be left out altogether.
void AllocateTooMuch() {
    void* bytes = ::operator new (std::size_t{1} << 60);
    ::operator delete(bytes);
}

void ReportToStderr() {
    std::fputs("svxVantor Error: out of memory\n", stderr);
}

void ReportThatRunsOutToo() {
    AllocateTooMuch();
}

struct Case {
    const char* name;
    OutOfMemoryReport report;
    const char* err;
};

const Case kCases[] = {
    {"line", nullptr, "probe: out of memory\n"},
    {"report", ReportToStderr, "svxVantor Error: out of memory\n"},
    {"report-out-of-memory", ReportThatRunsOutToo, "probe: out of memory\n"},
};

TEST(OutOfMemory, AFailedAllocationEndsWithAMessageAndExitCode1) {
    if (!kOwnAllocator) {
        GTEST_SKIP() << "the sanitizer's allocator reports failed allocations itself";
    }
    for (const Case& c : kCases) {
        const Outcome outcome = InChild([&] {
            ExitOnOutOfMemory("probe", c.report);
            AllocateTooMuch();
        });
        EXPECT_EQ(outcome.exitCode, 1) << c.name;
        EXPECT_EQ(outcome.err, c.err) << c.name;
    }
    // Without the handler std::bad_alloc comes out of the same allocation, to end
    // in std::terminate's abort wherever nothing catches it.
    const Outcome plain = InChild([] { AllocateTooMuch(); });
    EXPECT_EQ(plain.exitCode, 3);
}

TEST(OutOfMemory, OrdinaryAllocationsAreLeftAlone) {
    const Outcome outcome = InChild([] {
        ExitOnOutOfMemory("probe");
        std::vector<int> numbers(1000, 7);
        _exit(numbers[999] == 7 ? 0 : 2);
    });
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.err, "");
}

} // namespace
