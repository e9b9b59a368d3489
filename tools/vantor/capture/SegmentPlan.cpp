#include "SegmentPlan.h"

#include <algorithm>
#include <utility>

namespace {

// Sums that make the cost of any segment two subtractions away: the job that
// captures frames[begin, end) runs every show frame up to frames[end - 1] and
// draws those it captures instead of only running them.
class CostTable {
public:
    CostTable(const std::vector<int>& frames, const JobCosts& costs)
        : frames(frames), startUp(costs.startUp) {
        const int last = frames.empty() ? -1 : frames.back();
        run.assign(std::size_t(last + 2), 0.0);
        for (int k = 0; k <= last; ++k) {
            run[std::size_t(k) + 1] = run[std::size_t(k)] + costs.frameRun(k);
        }
        extra.assign(frames.size() + 1, 0.0);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            extra[i + 1] = extra[i] + costs.frameDrawn(frames[i]) - costs.frameRun(frames[i]);
        }
    }

    double Cost(std::size_t begin, std::size_t end) const {
        return startUp + run[std::size_t(frames[end - 1]) + 1] + extra[end] - extra[begin];
    }

private:
    const std::vector<int>& frames;
    double startUp;
    std::vector<double> run;   // run[k]: frames 0 to k - 1 run
    std::vector<double> extra; // extra[i]: what drawing frames[0, i) adds
};

// Segments as long as a job costing at most `limit` can make them, from the first
// frame on (each at least one frame long); stops once there are more than `most`.
std::vector<Segment> Greedy(const CostTable& table, std::size_t count, double limit,
                            std::size_t most) {
    std::vector<Segment> segments;
    std::size_t begin = 0;
    while (begin < count && segments.size() <= most) {
        // The cost grows with the end: find the last end that still fits.
        std::size_t low = begin + 1;
        std::size_t high = count;
        while (low < high) {
            const std::size_t middle = low + (high - low + 1) / 2;
            if (table.Cost(begin, middle) <= limit) {
                low = middle;
            } else {
                high = middle - 1;
            }
        }
        segments.push_back({begin, low});
        begin = low;
    }
    return segments;
}

} // namespace

std::vector<Segment> PlanSegments(const std::vector<int>& frames, int jobs, const JobCosts& costs) {
    if (frames.empty()) {
        return {};
    }
    const CostTable table(frames, costs);
    const std::size_t most = std::size_t(std::max(jobs, 1));
    double low = 0;
    double high = table.Cost(0, frames.size());
    for (int round = 0; round < 60 && high - low > 1e-9 * high; ++round) {
        const double middle = (low + high) / 2;
        if (Greedy(table, frames.size(), middle, most).size() <= most) {
            high = middle;
        } else {
            low = middle;
        }
    }
    return Greedy(table, frames.size(), high, most);
}

std::vector<double> SegmentCosts(const std::vector<int>& frames,
                                 const std::vector<Segment>& segments, const JobCosts& costs) {
    const CostTable table(frames, costs);
    std::vector<double> result;
    for (const Segment& segment : segments) {
        result.push_back(table.Cost(segment.begin, segment.end));
    }
    return result;
}

double PlanSpan(const std::vector<int>& frames, const std::vector<Segment>& segments,
                const JobCosts& costs) {
    double slowest = 0;
    for (const double cost : SegmentCosts(frames, segments, costs)) {
        slowest = std::max(slowest, cost);
    }
    return slowest + costs.perJob * double(segments.size());
}

std::vector<Segment> PlanWorthwhileSegments(const std::vector<int>& frames, int jobs,
                                            const JobCosts& costs) {
    std::vector<Segment> best = PlanSegments(frames, 1, costs);
    double bestSpan = PlanSpan(frames, best, costs);
    for (int count = 2; count <= jobs && std::size_t(count) <= frames.size(); ++count) {
        std::vector<Segment> plan = PlanSegments(frames, count, costs);
        const double span = PlanSpan(frames, plan, costs);
        // Better by more than rounding, or the jobs are not worth it.
        if (span < bestSpan * (1 - 1e-9)) {
            best = std::move(plan);
            bestSpan = span;
        }
    }
    return best;
}
