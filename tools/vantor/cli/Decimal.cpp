/*
 * Reads decimal times digit by digit into whole units and a power-of-ten scale, without floating
 * point, and splits comma-separated lists of them. The outputs are written only once the whole
 * text has proved well formed.
 */
#include "Decimal.h"

bool ParseDecimal(const std::string& text, Decimal& value) {
    constexpr int kMaxDecimals = 6;
    constexpr i64 kMaxSeconds = 100000;
    Decimal result;
    bool digits = false;
    bool point = false;
    int decimals = 0;
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            if (point && ++decimals > kMaxDecimals) {
                return false;
            }
            // "27.35" ends as units 2735 and scale 100. Testing the limit after each digit keeps
            // units at or below 100000 * 1000000, so the next multiplication cannot overflow.
            result.units = result.units * 10 + (c - '0');
            if (point) {
                result.scale *= 10;
            }
            if (result.units > kMaxSeconds * result.scale) {
                return false;
            }
            digits = true;
        } else {
            return false;
        }
    }
    // Refuses "" and ".", which pass the loop without a digit.
    if (!digits) {
        return false;
    }
    value = result;
    return true;
}

std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> fields;
    for (std::size_t start = 0;;) {
        const std::size_t at = text.find(separator, start);
        // For the last field at is npos, and substr clamps the oversized count to the end of the
        // text.
        fields.push_back(text.substr(start, at - start));
        if (at == std::string::npos) {
            return fields;
        }
        start = at + 1;
    }
}

bool ParseTimeList(const std::string& text, bool (*parse)(const std::string&, Decimal&),
                   std::vector<Decimal>& values) {
    std::vector<Decimal> parsed;
    for (const std::string& field : SplitAt(text, ',')) {
        Decimal value;
        if (!parse(field, value)) {
            return false;
        }
        parsed.push_back(value);
    }
    values.insert(values.end(), parsed.begin(), parsed.end());
    return true;
}

bool ParseDecimalList(const std::string& text, std::vector<Decimal>& values) {
    return ParseTimeList(text, ParseDecimal, values);
}
