#include "runtime/DebugLog.h"

#include <cstdarg>
#include <cstdio>

namespace {
std::FILE* logFile = nullptr;
constexpr int kMessageSize = 500; // 499 characters and the terminator
} // namespace

int DebugLog::Open() {
    if (logFile != nullptr) {
        std::fclose(logFile);
    }
    logFile = std::fopen("debug.log.txt", "wt+");
    return logFile != nullptr ? 0 : -1;
}

void DebugLog::Print(const char* format, ...) {
    if (logFile == nullptr) {
        return;
    }
    char message[kMessageSize];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    if (length > 0) {
        // Written by length, not up to the first zero byte: a formatted zero
        // character is part of the message.
        const std::size_t kept = length < kMessageSize ? static_cast<std::size_t>(length)
                                                       : static_cast<std::size_t>(kMessageSize - 1);
        std::fwrite(message, 1, kept, logFile);
    }
    std::fflush(logFile);
}

void DebugLog::Close() {
    if (logFile != nullptr) {
        std::fclose(logFile);
        logFile = nullptr;
    }
}
