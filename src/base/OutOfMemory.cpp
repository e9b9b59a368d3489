/*
 * Installs a new-handler that ends the process instead of returning, so operator new neither
 * retries nor throws.
 */
#include "base/OutOfMemory.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <unistd.h>

namespace {

constexpr std::size_t kReserveBytes = 256 * 1024;

const char* programName = "program";
OutOfMemoryReport outOfMemoryReport = nullptr;
void* reserve = nullptr;
bool exiting = false;

[[noreturn]] void ExitOutOfMemory() {
    // A report that itself runs out of memory comes back here: the line still goes out.
    const bool first = !exiting;
    // Set before the report runs, so a nested failure takes the plain line instead of calling the
    // report again.
    exiting = true;
    std::free(reserve);
    reserve = nullptr;
    if (first && outOfMemoryReport != nullptr) {
        outOfMemoryReport();
    } else {
        std::fprintf(stderr, "%s: out of memory\n", programName);
    }
    // _exit does not flush stdio buffers, so it is done here.
    std::fflush(nullptr);
    _exit(1);
}

} // namespace

void ExitOnOutOfMemory(const char* program, OutOfMemoryReport report) {
    programName = program != nullptr ? program : "program";
    outOfMemoryReport = report;
    // A repeated call replaces name and report but keeps the one reserve.
    if (reserve == nullptr) {
        reserve = std::malloc(kReserveBytes);
    }
    std::set_new_handler(ExitOutOfMemory);
}
