#include "NearestName.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

std::string Lower(const std::string& text) {
    std::string lower = text;
    for (char& c : lower) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

// Edits between a and b, a swap of neighbours counting as one.
std::size_t EditDistance(const std::string& a, const std::string& b) {
    const std::size_t n = a.size(), m = b.size();
    std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1));
    for (std::size_t i = 0; i <= n; ++i) {
        d[i][0] = i;
    }
    for (std::size_t j = 0; j <= m; ++j) {
        d[0][j] = j;
    }
    for (std::size_t i = 1; i <= n; ++i) {
        for (std::size_t j = 1; j <= m; ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[n][m];
}

// How many edits still read as a slip of the fingers for a word this long.
std::size_t EditsAllowed(std::size_t length) {
    return length <= 3 ? 1 : length <= 8 ? 2 : 3;
}

// The part of a word that says something: an option's dashes say nothing.
std::size_t Letters(const std::string& word) {
    return word.size() - std::min(word.find_first_not_of('-'), word.size());
}

} // namespace

std::string NearestName(const std::string& given, std::span<const std::string> names) {
    // Words of a single letter or two are too short to guess from; an over-long one
    // (a pasted file) is no typo and would cost its length squared.
    if (Letters(given) < 2 || given.size() > 64) {
        return {};
    }
    const std::string word = Lower(given);
    const std::string* best = nullptr;
    std::size_t bestDistance = EditsAllowed(Letters(given)) + 1;
    for (const std::string& name : names) {
        const std::size_t distance = EditDistance(word, Lower(name));
        if (distance < bestDistance) {
            best = &name;
            bestDistance = distance;
        }
    }
    if (best != nullptr) {
        return *best;
    }
    // "SoftSpot" for "SoftSpotScript": the start of exactly one name.
    const std::string* begun = nullptr;
    if (Letters(given) >= 3) {
        for (const std::string& name : names) {
            if (Lower(name).rfind(word, 0) == 0) {
                if (begun != nullptr) {
                    return {};
                }
                begun = &name;
            }
        }
    }
    return begun != nullptr ? *begun : std::string();
}

std::string DidYouMean(const std::string& given, std::span<const std::string> names) {
    const std::string nearest = NearestName(given, names);
    return nearest.empty() || nearest == given ? std::string() : " (did you mean " + nearest + "?)";
}
