#pragma once

#include <string>

// How many capture jobs this machine's memory holds. A job is a copy of the show
// drawing at the scale asked, with, for --video, its own H.264 encoder, whose
// frames in flight grow with its threads; the sum of the jobs must stay within
// what the system says is available, less a margin for the parent's sound and
// join and for everything else that runs.

struct JobMemory {
    int scale = 1;
    bool video = false;
    int cores = 1; // shared out among the jobs as encoder threads
};

// The bytes one job and its encoder take at their peak, when jobs run at once
// (each encoder then has cores / jobs threads, at least one).
double JobBytes(const JobMemory& job, int jobs);

// The bytes of MemAvailable that the jobs may take together.
double UsableBytes(double availableBytes);

struct JobPlan {
    int jobs = 0;        // at most asked; 0 when not even one job fits
    double jobBytes = 0; // what each of them takes
    double usableBytes = 0;
};
JobPlan PlanJobs(const JobMemory& job, int asked, double availableBytes);

// MemAvailable of /proc/meminfo in bytes; 0 when it cannot be read (then the
// jobs are not bounded by memory).
double AvailableMemory();

// The line that says a plan holds fewer jobs than asked, or that a scale fits
// in no job; empty when the plan is what was asked.
std::string JobPlanNote(const JobMemory& job, int asked, const JobPlan& plan);
