// How a capture's frames are shared among its jobs: every frame once, in order,
// and the slowest job as quick as any split could make it.
#include "vantor/capture/SegmentPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

namespace {

std::vector<int> Range(int first, int last) {
    std::vector<int> frames;
    for (int k = first; k <= last; ++k) {
        frames.push_back(k);
    }
    return frames;
}

// The same cost for each frame: run for one that is passed without drawing, drawn for one that is
// saved. The lambdas hold copies, so the costs outlive the call.
JobCosts Flat(double startUp, double run, double drawn, double perJob = 0) {
    JobCosts costs;
    costs.startUp = startUp;
    costs.perJob = perJob;
    costs.frameRun = [run](int) { return run; };
    costs.frameDrawn = [drawn](int) { return drawn; };
    return costs;
}

double MaxCost(const std::vector<int>& frames, const std::vector<Segment>& segments,
               const JobCosts& costs) {
    const std::vector<double> each = SegmentCosts(frames, segments, costs);
    // The segments must not be empty: max_element would give end(), which can't be read.
    return *std::max_element(each.begin(), each.end());
}

// The cheapest slowest job over every split into at most `jobs` segments, by
// trying them all (small cases only).
double BestMaxCost(const std::vector<int>& frames, int jobs, const JobCosts& costs) {
    const std::size_t n = frames.size();
    const double inf = std::numeric_limits<double>::infinity();
    // best[j][i]: the cheapest slowest job covering frames[0, i) with j segments.
    std::vector<std::vector<double>> best(std::size_t(jobs) + 1, std::vector<double>(n + 1, inf));
    // No jobs cover no frames at no cost. The rest of the row stays infinite, so a split that
    // leaves frames uncovered can't win.
    best[0][0] = 0;
    for (int j = 1; j <= jobs; ++j) {
        for (std::size_t i = 1; i <= n; ++i) {
            // The last of the j segments is [b, i) and the ones before it cover [0, b). The slower
            // of the two sides counts, and the best b is kept. b stays below i, so no segment is
            // empty.
            for (std::size_t b = 0; b < i; ++b) {
                const double one = SegmentCosts(frames, {{b, i}}, costs)[0];
                best[std::size_t(j)][i] =
                    std::min(best[std::size_t(j)][i], std::max(best[std::size_t(j) - 1][b], one));
            }
        }
    }
    // A plan may use fewer jobs than allowed, so the best over all rows is taken. With more jobs
    // than frames the rows past n stay infinite.
    double result = inf;
    for (int j = 1; j <= jobs; ++j) {
        result = std::min(result, best[std::size_t(j)][n]);
    }
    return result;
}

void ExpectCoversInOrder(const std::vector<Segment>& segments, std::size_t count, int jobs) {
    ASSERT_FALSE(segments.empty());
    EXPECT_LE(segments.size(), std::size_t(jobs));
    std::size_t next = 0;
    for (const Segment& segment : segments) {
        // begin and end are places in the frame list, not frame numbers. Starting exactly where
        // the previous segment ended rules out gaps and overlaps alike.
        EXPECT_EQ(segment.begin, next);
        EXPECT_LT(segment.begin, segment.end);
        next = segment.end;
    }
    EXPECT_EQ(next, count);
}

TEST(SegmentPlan, EveryFrameOnceInOrderWithTheSlowestJobAsQuickAsItCanBe) {
    // A fixed seed gives the same rounds each run, so a failing round can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        // Frames with gaps (as --at and --from/--to make them), costs that change
        // along the show as the parts do.
        std::vector<int> frames;
        // The limit is drawn anew at each check, which gives 6 to 17 frames, each 1 to 4 after the
        // one before.
        for (int k = int(random() % 5); frames.size() < 6 + random() % 12; k += 1 + random() % 4) {
            frames.push_back(k);
        }
        const double slope = double(random() % 5);
        JobCosts costs;
        costs.startUp = double(random() % 10);
        costs.frameRun = [slope](int k) { return 0.5 + slope * (k % 7); };
        costs.frameDrawn = [slope](int k) { return 0.5 + slope * (k % 7) + 2.5 + slope * (k % 3); };
        const int jobs = 1 + int(random() % 5);
        const std::vector<Segment> segments = PlanSegments(frames, jobs, costs);
        ExpectCoversInOrder(segments, frames.size(), jobs);
        // Costs are compared rather than splits, since different splits can be equally good.
        EXPECT_NEAR(MaxCost(frames, segments, costs), BestMaxCost(frames, jobs, costs), 1e-6)
            << "round " << round;
    }
}

TEST(SegmentPlan, LaterSegmentsAreShorterWhenRunningToThemCosts) {
    const std::vector<int> frames = Range(0, 999);
    // A job has to run up to its first frame: one that begins at frame 500 pays 500 * 0.25 = 125
    // before it draws, so it can take on fewer frames in the same time.
    const JobCosts costs = Flat(0, 0.25, 1.0);
    const std::vector<Segment> segments = PlanSegments(frames, 4, costs);
    ExpectCoversInOrder(segments, frames.size(), 4);
    ASSERT_EQ(segments.size(), 4u);
    for (std::size_t i = 1; i < segments.size(); ++i) {
        EXPECT_LT(segments[i].end - segments[i].begin, segments[i - 1].end - segments[i - 1].begin);
    }
    // Free running splits evenly.
    const std::vector<Segment> even = PlanSegments(frames, 4, Flat(0, 0, 1.0));
    ASSERT_EQ(even.size(), 4u);
    for (const Segment& segment : even) {
        EXPECT_EQ(segment.end - segment.begin, 250u);
    }
}

TEST(SegmentPlan, NoMoreJobsThanFramesAndOneJobTakesAll) {
    const std::vector<int> three = {10, 400, 401};
    const std::vector<Segment> segments = PlanSegments(three, 15, Flat(1, 0.1, 1.0));
    ExpectCoversInOrder(segments, three.size(), 3);

    const std::vector<int> frames = Range(5, 60);
    const std::vector<Segment> one = PlanSegments(frames, 1, Flat(1, 0.1, 1.0));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].begin, 0u);
    EXPECT_EQ(one[0].end, frames.size());
    // The job for frames 5 to 60 runs 0 to 4 without drawing them.
    EXPECT_NEAR(SegmentCosts(frames, one, Flat(1, 0.1, 1.0))[0], 1 + 5 * 0.1 + 56 * 1.0, 1e-9);

    // Nothing to save gives no segments, not one empty segment.
    EXPECT_TRUE(PlanSegments({}, 4, Flat(1, 0.1, 1.0)).empty());
}

TEST(SegmentPlan, TheJobCountIsTheQuickestOfAllCountsAndTheFewestOfEqualOnes) {
    std::mt19937 random(11);
    for (int round = 0; round < 30; ++round) {
        const std::vector<int> frames = Range(int(random() % 50), int(50 + random() % 400));
        const JobCosts costs = Flat(double(random() % 300), 0.05 * double(random() % 3),
                                    1.0 + double(random() % 8), double(random() % 6));
        const int jobs = 1 + int(random() % 15);
        const std::vector<Segment> chosen = PlanWorthwhileSegments(frames, jobs, costs);
        ExpectCoversInOrder(chosen, frames.size(), jobs);
        double best = std::numeric_limits<double>::infinity();
        std::size_t fewest = 0;
        for (int count = 1; count <= jobs; ++count) {
            const std::vector<Segment> plan = PlanSegments(frames, count, costs);
            const double span = PlanSpan(frames, plan, costs);
            // Counts go up, and a later one has to win by more than the margin, so a tie stays
            // with the fewer jobs.
            if (span < best - 1e-6) {
                best = span;
                // PlanSegments may use fewer jobs than count, so the plan's own size is kept.
                fewest = plan.size();
            }
        }
        EXPECT_NEAR(PlanSpan(frames, chosen, costs), best, 1e-6) << "round " << round;
        EXPECT_EQ(chosen.size(), fewest) << "round " << round;
    }
}

TEST(SegmentPlan, AShortSpanGetsOnlyTheJobsThatPayOff) {
    // A start-up of 300 beside frames of 7, and 3 for each job started.
    struct Case {
        int frames;
        std::size_t least;
        std::size_t most;
    };
    // Thirty frames take 210 to draw. Going from 10 jobs to 15 cuts the longest share from 3
    // frames to 2 and saves 7, while five more starts cost 15. With 3000 frames the fifteenth job
    // still cuts each share from about 1500 to 1400, so the limit of 15 is reached.
    for (const Case& c : {Case{1, 1, 1}, Case{30, 4, 10}, Case{3000, 15, 15}}) {
        SCOPED_TRACE(c.frames);
        const std::vector<int> frames = Range(9000, 9000 + c.frames - 1);
        const std::vector<Segment> plan =
            PlanWorthwhileSegments(frames, 15, Flat(300, 0.03, 7.0, 3.0));
        ExpectCoversInOrder(plan, frames.size(), 15);
        EXPECT_GE(plan.size(), c.least);
        EXPECT_LE(plan.size(), c.most);
    }
    // Without a cost per job every job that gets a frame pays off.
    EXPECT_EQ(PlanWorthwhileSegments(Range(0, 29), 15, Flat(300, 0.03, 7.0)).size(), 15u);
}

} // namespace
