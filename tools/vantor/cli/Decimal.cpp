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
    if (!digits) {
        return false;
    }
    value = result;
    return true;
}

bool ParseDecimalList(const std::string& text, std::vector<Decimal>& values) {
    std::vector<Decimal> parsed;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        Decimal value;
        if (!ParseDecimal(text.substr(start, comma - start), value)) {
            return false;
        }
        parsed.push_back(value);
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    values.insert(values.end(), parsed.begin(), parsed.end());
    return true;
}
