#pragma once

#include <cstdint>

// A small generator of our own (SplitMix64) for synthetic scripts and test
// pictures: unlike the standard library's distributions it gives the same numbers
// with every compiler and library, so a failing case can be named by its seed.
// Not the show's generator (rng in Random.h), which the operators seed and draw.
class SplitMix {
public:
    explicit SplitMix(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // low to high, both included (high - low below 2^32).
    int Between(int low, int high) {
        const std::uint64_t span = std::uint64_t(std::int64_t(high) - low + 1);
        return int(std::int64_t(low) + std::int64_t((Next() >> 32) * span >> 32));
    }

    bool Chance(int percent) { return Between(1, 100) <= percent; }

    // From low to high, in steps of 2^-24 of the span.
    float Uniform(float low, float high) {
        return low + (high - low) * float(Next() >> 40) * (1.0f / 16777216.0f);
    }

private:
    std::uint64_t state_;
};
