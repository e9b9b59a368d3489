#pragma once

#include <cstddef>
#include <functional>
#include <vector>

// How the frames of a capture are shared among jobs that run at once. Every job
// plays the show from its first frame, because the parts count their motion per
// frame; it draws nothing until its own frames come and stops after its last.
// So a later segment costs more before it starts, and is made shorter.

struct JobCosts {
    double startUp = 0; // preparing the show (textures, scenes, fonts) and the encoder
    // What each job adds to the work of the process that starts them, which it
    // does one job after another: starting the job and its encoder, and the
    // job's share of joining the segments.
    double perJob = 0;
    // What show frame k costs run on the state keeper, and drawn and handed on
    // (never less than run: drawing does all that running does).
    std::function<double(int frame)> frameRun;
    std::function<double(int frame)> frameDrawn;
};

// The frames of one job: frames[begin] to frames[end - 1] of the capture.
struct Segment {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// At most `jobs` segments, in order, covering every frame once, none empty, with
// the costliest job as cheap as it can be made. frames: the show frames to
// capture, ascending.
std::vector<Segment> PlanSegments(const std::vector<int>& frames, int jobs, const JobCosts& costs);

// The segments for as many of at most `jobs` jobs as pay off. Every job pays
// the start-up on a core of its own, in parallel with the others, but the
// process that starts them pays perJob for each in turn; so past some count a
// job saves less of the slowest job's frames than it costs, and a short span
// gets fewer jobs than cores. Of counts that come out the same, the fewest.
std::vector<Segment> PlanWorthwhileSegments(const std::vector<int>& frames, int jobs,
                                            const JobCosts& costs);

// How long a plan takes by that measure: its slowest job and perJob for each job.
double PlanSpan(const std::vector<int>& frames, const std::vector<Segment>& segments,
                const JobCosts& costs);

// What each job of a plan costs, in the same units.
std::vector<double> SegmentCosts(const std::vector<int>& frames,
                                 const std::vector<Segment>& segments, const JobCosts& costs);
