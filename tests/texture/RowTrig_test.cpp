#include "texture/RowTrig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Distance in units in the last place between two doubles of the same sign region.
double Ulps(double got, double want) {
    if (got == want) {
        return 0;
    }
    const double step = std::fabs(std::nextafter(want, INFINITY) - want);
    return std::fabs(got - want) / step;
}

TEST(RowTrig, AgreesWithTheLibraryWithinAnUlpInEveryQuadrant) {
    // Arguments across several turns, negative ones, quadrant edges, and a count
    // that leaves a tail after the groups of two and four.
    std::vector<double> x;
    for (int i = -4001; i <= 4001; ++i) {
        x.push_back(i * 0.00731);
    }
    for (int k = -8; k <= 8; ++k) {
        const double edge = k * 1.5707963267948966;
        x.insert(x.end(), {edge, std::nextafter(edge, 1e9), std::nextafter(edge, -1e9)});
    }
    x.insert(x.end(), {0.0, -0.0, 1e-300, 21.9911485751286});
    const int count = int(x.size());
    std::vector<double> sine(count), cosine(count), sineOnly(count);
    texop::SinCosRow(x.data(), sine.data(), cosine.data(), count);
    texop::SinRow(x.data(), sineOnly.data(), count);
    for (int i = 0; i < count; ++i) {
        // Near the zeros the result is tiny and an ulp of it says little: compare
        // there against the size of the argument's own rounding.
        const double s = std::sin(x[i]), c = std::cos(x[i]);
        if (std::fabs(s) > 1e-6) {
            EXPECT_LE(Ulps(sine[i], s), 1.0) << x[i];
        } else {
            EXPECT_NEAR(sine[i], s, 1e-15) << x[i];
        }
        if (std::fabs(c) > 1e-6) {
            EXPECT_LE(Ulps(cosine[i], c), 1.0) << x[i];
        } else {
            EXPECT_NEAR(cosine[i], c, 1e-15) << x[i];
        }
        ASSERT_EQ(sineOnly[i], sine[i]) << x[i];
    }
}

TEST(RowTrig, EveryLaneGivesTheSameValueAsTheTail) {
    // The same argument in every position of a row: the vector lanes and the
    // scalar tail must agree bit for bit, or pictures would depend on the column.
    for (double v : {0.3, 2.0, -5.5, 13.7}) {
        std::vector<double> x(11, v), s(11), c(11);
        texop::SinCosRow(x.data(), s.data(), c.data(), 11);
        for (int i = 1; i < 11; ++i) {
            ASSERT_EQ(s[i], s[0]) << v << " at " << i;
            ASSERT_EQ(c[i], c[0]) << v << " at " << i;
        }
    }
}

} // namespace
