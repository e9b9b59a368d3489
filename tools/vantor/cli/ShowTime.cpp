#include "ShowTime.h"

namespace {

constexpr i64 kMaxSeconds = 100000;

// Exactly two digits below 60, as minutes and seconds are written after a colon.
bool SixtyPart(const std::string& text, i64* value) {
    if (text.size() != 2 || text[0] < '0' || text[0] > '5' || text[1] < '0' || text[1] > '9') {
        return false;
    }
    *value = (text[0] - '0') * 10 + (text[1] - '0');
    return true;
}

} // namespace

bool ParseShowTime(const std::string& text, Decimal& value) {
    const std::vector<std::string> fields = SplitAt(text, ':');
    if (fields.size() == 1) {
        return ParseDecimal(text, value);
    }
    if (fields.size() > 3) {
        return false;
    }
    // The seconds: two whole digits below 60, then any fraction.
    const std::string& last = fields.back();
    const std::size_t point = last.find('.');
    i64 seconds = 0;
    Decimal fraction;
    if (!SixtyPart(last.substr(0, point), &seconds) ||
        (point != std::string::npos && !ParseDecimal("0" + last.substr(point), fraction))) {
        return false;
    }
    i64 minutes = 0;
    if (fields.size() == 3 && !SixtyPart(fields[1], &minutes)) {
        return false;
    }
    // The leading field, hours or minutes, is whole digits of any count.
    const std::string& lead = fields.front();
    if (lead.empty() || lead.size() > 6 || lead.find_first_not_of("0123456789") != lead.npos) {
        return false;
    }
    const i64 leading = std::stoll(lead);
    const i64 whole = (fields.size() == 3 ? leading * 3600 + minutes * 60 : leading * 60) + seconds;
    if (whole > kMaxSeconds || (whole == kMaxSeconds && fraction.units != 0)) {
        return false;
    }
    value = Decimal{whole * fraction.scale + fraction.units, fraction.scale};
    return true;
}

bool ParseShowTimeList(const std::string& text, std::vector<Decimal>& values) {
    return ParseTimeList(text, ParseShowTime, values);
}
