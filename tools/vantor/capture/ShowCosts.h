#pragma once

#include "SegmentPlan.h"

// What the show's frames cost a job of vantor capture, part by part, at a frame
// rate and a scale: what the plan of the segments weighs.
JobCosts ShowJobCosts(long fps, int scale);
