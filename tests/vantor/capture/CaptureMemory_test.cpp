/*
 * Checks how many capture jobs the planner lets run at once in a given amount of memory. A table
 * of cases goes through PlanJobs, and each plan is held to a range of counts and to JobBytes and
 * UsableBytes. The remaining tests compare JobBytes for different jobs and read the note that
 * JobPlanNote makes from a plan.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "vantor/capture/CaptureMemory.h"

namespace {

constexpr double kMiB = 1024.0 * 1024.0;
constexpr double kGiB = 1024.0 * kMiB;

struct PlanCase {
    const char* name;
    JobMemory job;
    int asked;
    double available;
    int lowest; // the plan holds from lowest to highest jobs
    int highest;
};

// Against what a job was measured to take: about 100 MiB at scale 1 with a
// one-thread encoder, 210 MiB with fifteen threads, some 500 MiB at scale 4.
const PlanCase kPlans[] = {
    {"plenty: as asked", {1, true, 15}, 8, 32 * kGiB, 8, 8},
    {"256 jobs on 20 GiB", {1, true, 15}, 256, 20 * kGiB, 100, 170},
    {"scale 4, 16 jobs on 8 GiB", {4, true, 15}, 16, 8 * kGiB, 5, 12},
    {"scale 4 on 1 GiB: none fits", {4, true, 15}, 4, 1 * kGiB, 0, 0},
    {"frames alone take less", {4, false, 15}, 16, 8 * kGiB, 16, 16},
    {"unknown memory: as asked", {4, true, 15}, 32, 0, 32, 32},
};

class JobPlanning : public testing::TestWithParam<PlanCase> {};

TEST_P(JobPlanning, HoldsNoMoreJobsThanTheMemoryThatCanBeUsed) {
    const PlanCase& c = GetParam();
    const JobPlan plan = PlanJobs(c.job, c.asked, c.available);
    EXPECT_GE(plan.jobs, c.lowest);
    EXPECT_LE(plan.jobs, c.highest);
    EXPECT_LE(plan.jobs, c.asked);
    if (c.available > 0) {
        // JobBytes depends on how many jobs run, so it is asked for the planned count. With a plan
        // of 0 the product is 0 only if JobBytes(job, 0) is finite.
        EXPECT_LE(plan.jobs * JobBytes(c.job, plan.jobs), UsableBytes(c.available));
        EXPECT_LT(UsableBytes(c.available), c.available);
        if (plan.jobs < c.asked) {
            // A lowered plan has to be the largest that fits: one job more must overrun the usable
            // memory.
            EXPECT_GT((plan.jobs + 1) * JobBytes(c.job, plan.jobs + 1), UsableBytes(c.available));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, JobPlanning, testing::ValuesIn(kPlans),
                         [](const testing::TestParamInfo<PlanCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c) {
                                 // Test names may hold only letters, digits and underscores: "256
                                 // jobs on 20 GiB" becomes 256_jobs_on_20_GiB. The cast is needed
                                 // because isalnum is undefined for negative char values.
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });

TEST(JobPlanning, AJobTakesMoreWithLargerFramesAndMoreEncoderThreads) {
    const JobMemory one{1, true, 16};
    const JobMemory four{4, true, 16};
    EXPECT_GT(JobBytes(four, 16), 3 * JobBytes(one, 16));
    EXPECT_GT(JobBytes(one, 1), JobBytes(one, 16)); // 16 threads against 1
    EXPECT_LT(JobBytes({1, false, 16}, 1), JobBytes(one, 16));
}

TEST(JobPlanning, SaysWhatWasLoweredAndWhatCannotRun) {
    const JobMemory job{4, true, 16};
    EXPECT_EQ(JobPlanNote(job, 4, PlanJobs(job, 4, 64 * kGiB)), "");
    const std::string lowered = JobPlanNote(job, 16, PlanJobs(job, 16, 4 * kGiB));
    EXPECT_NE(lowered.find(" jobs, not 16: each takes about "), std::string::npos) << lowered;
    EXPECT_EQ(lowered.find('\n'), std::string::npos);
    const std::string refused = JobPlanNote(job, 4, PlanJobs(job, 4, 512 * kMiB));
    // Searching backwards from position 0 can match there alone, so this tests how the note
    // starts.
    EXPECT_EQ(refused.rfind("--scale 4 needs about ", 0), 0u) << refused;
}

} // namespace
