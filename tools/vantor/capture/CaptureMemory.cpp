#include "CaptureMemory.h"

#include <algorithm>
#include <cstdio>

#include "runtime/Show.h"
#include "vantor/cli/ProcFigure.h"

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

// Measured as the proportional set size of a capture's process tree at its peak
// (640 x 480 to 2560 x 1920, one to fifteen encoder threads), rounded up: the
// show's own copy, its frame at the scale, and x264's frames per thread.
constexpr double kJobBaseBytes = 64 * kMiB;
constexpr double kDrawBytesPerPixel = 16;
constexpr double kEncoderBytesPerPixel = 80;
constexpr double kEncoderBytesPerPixelPerThread = 26;

// Left to everything else: a fifth of what is available, and never less than
// the parent's own needs.
constexpr double kKeptShare = 0.2;
constexpr double kKeptAtLeast = 256 * kMiB;

} // namespace

double JobBytes(const JobMemory& job, int jobs) {
    const double pixels = double(kShowWidth) * kShowHeight * job.scale * job.scale;
    double bytes = kJobBaseBytes + pixels * kDrawBytesPerPixel;
    if (job.video) {
        const int threads = std::max(1, job.cores / std::max(jobs, 1));
        bytes += pixels * (kEncoderBytesPerPixel + kEncoderBytesPerPixelPerThread * threads);
    }
    return bytes;
}

double UsableBytes(double availableBytes) {
    return std::max(0.0, availableBytes - std::max(kKeptAtLeast, availableBytes * kKeptShare));
}

JobPlan PlanJobs(const JobMemory& job, int asked, double availableBytes) {
    JobPlan plan;
    plan.usableBytes = UsableBytes(availableBytes);
    plan.jobs = std::max(asked, 0);
    plan.jobBytes = JobBytes(job, plan.jobs);
    if (availableBytes <= 0) {
        return plan; // nothing known: as asked
    }
    // Fewer jobs give each encoder more threads, so each takes more: the count
    // is found from the top down.
    while (plan.jobs > 0 && double(plan.jobs) * JobBytes(job, plan.jobs) > plan.usableBytes) {
        --plan.jobs;
    }
    plan.jobBytes = JobBytes(job, std::max(plan.jobs, 1));
    return plan;
}

double AvailableMemory() {
    return ProcFigureBytes("/proc/meminfo", "MemAvailable");
}

std::string JobPlanNote(const JobMemory& job, int asked, const JobPlan& plan) {
    char text[256];
    const double usable = plan.usableBytes / kMiB;
    if (plan.jobs == 0) {
        std::snprintf(text, sizeof text,
                      "--scale %d needs about %.0f MiB for one job%s, more than the %.0f MiB "
                      "of memory this machine can give it",
                      job.scale, plan.jobBytes / kMiB, job.video ? " and its encoder" : "", usable);
        return text;
    }
    if (plan.jobs >= asked) {
        return {};
    }
    std::snprintf(text, sizeof text,
                  "%d jobs, not %d: each takes about %.0f MiB at scale %d and %.0f MiB of memory "
                  "can be used",
                  plan.jobs, asked, plan.jobBytes / kMiB, job.scale, usable);
    return text;
}
