/*
 * Reads one environment variable and, if its three numbers pass every check, switches the platform
 * counter to a warped clock in a single call at the end. The text is split at its colons, each
 * piece is parsed strictly, and the values are then held to the counter's own limits. A setting
 * that fails at one of these stages is reported on standard error and leaves the counter alone.
 */
#include "TestClock.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Counter.h"

namespace {

// One line for a value the counter cannot count with; the show then keeps the real clock.
bool RateCountable(const char* name, double rate) {
    if (platform::WarpRateAllowed(rate)) {
        return true;
    }
    std::fprintf(stderr,
                 "brevanti: BREVANTI_TEST_CLOCK: %s %g is beyond the clock (%g to %g times "
                 "real speed), ignored\n",
                 name, rate, platform::kMinWarpRate, platform::kMaxWarpRate);
    return false;
}

// A plain decimal number from text to its end: digits with an optional fraction
// and exponent, nothing before or after (no spaces, signs, hex, inf or nan).
bool ReadDecimal(const std::string& text, double* value) {
    std::size_t at = 0;
    const auto digits = [&] {
        const std::size_t from = at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0) {
            ++at;
        }
        return at - from;
    };
    // Digits on both sides of the point count together, so "5." and ".5" both pass while "." and
    // an empty piece do not.
    std::size_t mantissa = digits();
    if (at < text.size() && text[at] == '.') {
        ++at;
        mantissa += digits();
    }
    if (mantissa == 0) {
        return false;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            ++at;
        }
        // strtod would read "1e+" as 1 and ignore the rest, so an exponent without digits is
        // refused here.
        if (digits() == 0) {
            return false;
        }
    }
    if (at != text.size()) {
        return false;
    }
    *value = std::strtod(text.c_str(), nullptr);
    return true;
}

// BREAK:FAST:SLOW, each a plain decimal number.
bool ReadSetting(const char* setting, double* values) {
    const std::string text = setting;
    std::size_t from = 0;
    for (int k = 0; k < 3; ++k) {
        // The last piece runs to the end of the text: "60:8:1" is cut at 0, 3 and 5. A fourth
        // number, as in "60:8:1:2", leaves "1:2" as the last piece, which ReadDecimal refuses at
        // the colon.
        const std::size_t colon = k < 2 ? text.find(':', from) : text.size();
        if (colon == std::string::npos ||
            !ReadDecimal(text.substr(from, colon - from), &values[k])) {
            return false;
        }
        from = colon + 1;
    }
    return true;
}

} // namespace

void UseTestClockIfAsked() {
    const char* setting = std::getenv("BREVANTI_TEST_CLOCK");
    if (setting == nullptr) {
        return;
    }
    double values[3] = {};
    const bool read = ReadSetting(setting, values);
    const double breakSeconds = values[0];
    const double fast = values[1];
    const double slow = values[2];
    // ReadDecimal lets no sign through but does accept 0, which is no use as a rate.
    if (!read || !(fast > 0.0) || !(slow > 0.0)) {
        std::fprintf(stderr, "brevanti: BREVANTI_TEST_CLOCK wants BREAK:FAST:SLOW, ignored\n");
        return;
    }
    if (!platform::WarpBreakAllowed(breakSeconds)) {
        std::fprintf(stderr,
                     "brevanti: BREVANTI_TEST_CLOCK: BREAK %g is beyond the clock (0 to %g "
                     "seconds), ignored\n",
                     breakSeconds, platform::kMaxWarpBreak);
        return;
    }
    // The first rate that fails ends the test, so one line is printed even when both are out of
    // range.
    if (!RateCountable("FAST", fast) || !RateCountable("SLOW", slow)) {
        return;
    }
    platform::UseWarpedCounter(breakSeconds, fast, slow);
}
