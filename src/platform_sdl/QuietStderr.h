#pragma once

namespace platform {

// While one lives, the process's standard error goes nowhere. SDL's back-ends
// (the sound servers and ALSA, the Wayland probe) print their own complaints
// there when they find no device; the show says what matters in one line.
class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved;
};

} // namespace platform
