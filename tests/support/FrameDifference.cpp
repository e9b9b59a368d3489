/*
 * Sums the channel differences of two pictures and divides them by the channel count.
 */
#include "support/FrameDifference.h"

#include <cstdlib>

FrameDifference CompareFrames(const std::vector<u32>& a, const std::vector<u32>& b) {
    FrameDifference d;
    if (a.size() != b.size() || a.empty()) {
        // Unlike sizes or empty pictures score as the worst match, which also keeps the division
        // below from a zero count.
        d.meanLevels = 255;
        d.largeShare = 1;
        return d;
    }
    long long total = 0;
    long long large = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (int shift : {0, 8, 16}) {
            // One pixel with channel differences 30, 0, 0 gives mean 10 and share 1/3.
            const int delta = std::abs(int(a[i] >> shift & 255) - int(b[i] >> shift & 255));
            total += delta;
            large += delta > FrameDifference::kLarge ? 1 : 0;
        }
    }
    const double channels = 3.0 * double(a.size());
    d.meanLevels = double(total) / channels;
    d.largeShare = double(large) / channels;
    return d;
}
