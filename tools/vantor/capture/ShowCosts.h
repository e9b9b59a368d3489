#pragma once

#include <vector>

#include "CaptureSegments.h"

// What the show's frames cost a job of vantor capture, part by part, at a frame
// rate and a scale: what the plan of the segments weighs.
JobCosts ShowJobCosts(long fps, int scale);

// The segments of a capture: as many as `jobs` when the count was given, else as
// many of them as pay off (PlanWorthwhileSegments).
std::vector<Segment> PlanCaptureSegments(const std::vector<int>& frames, int jobs, bool jobsGiven,
                                         long fps, int scale);
