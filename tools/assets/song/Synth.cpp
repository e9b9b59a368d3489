/*
 * Turns an instrument definition into a 16-bit sample. Synthesise looks the synth up in a table of
 * kinds, lays the definition's parameters over the defaults, checks their ranges, runs the kind's
 * generator and scales the result to a fixed peak. The generators draw noise and starting phases
 * from one random sequence seeded by the instrument's name, so the order of draws is part of the
 * sound. Kinds with a loop length fill a buffer in which each partial completes whole cycles; the
 * others decay or fade and play once. The same table supplies the parameter help shown in error
 * messages.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <numbers>

namespace song {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kMiddleC = 261.6255653005986; // Hz of note 60
constexpr double kPeak = 0.89;                 // of full scale, leaves room for interpolation
constexpr double kTopHarmonic = 16000.0;       // Hz; nothing above is synthesised

using Params = std::map<std::string, double>;

// Deterministic white noise in -1..1, the same on every build.
class Noise {
public:
    // A zero state would stay zero through the shifts and xors below, so a zero seed is replaced.
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The state runs from 1 to 4294967295; dividing by half the maximum gives 0 to 2, and
        // subtracting 1 centres it.
        return static_cast<double>(state_) / 2147483647.5 - 1.0;
    }

private:
    uint32_t state_;
};

// FNV-1a hash, relying on unsigned wrap-around. The cast to unsigned char makes bytes above 127
// hash alike whether char is signed or not.
uint32_t SeedFromName(const std::string& name) {
    uint32_t h = 2166136261u;
    for (char c : name)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// Chamberlin state-variable filter; stable for cutoffs below a sixth of the rate.
class StateVariableFilter {
public:
    // Changes the coefficients but not the running state, so the cutoff can move on every sample,
    // as Riser does. At the cap of a sixth of the rate f_ reaches 1. A higher q means less damping
    // and a sharper resonance.
    void Set(double cutoff, double q) {
        f_ = 2.0 * std::sin(std::numbers::pi * std::min(cutoff, kSampleRate / 6.0) / kSampleRate);
        damp_ = 1.0 / q;
    }
    // Advances one sample; the order matters, as low_ uses the previous band_ and high_ uses the
    // new low_. From rest with f_ 0.1, damp_ 1 and a steady input of 1, band_ goes 0.1, then
    // 0.189. Callers read the output they want afterwards.
    void Run(double in) {
        low_ += f_ * band_;
        high_ = in - low_ - damp_ * band_;
        band_ += f_ * high_;
    }
    double low_ = 0, band_ = 0, high_ = 0;

private:
    double f_ = 0.1, damp_ = 1.0;
};

// Truncates to whole samples but gives at least one, so no buffer is empty.
int Samples(double seconds) {
    return std::max(1, static_cast<int>(seconds * kSampleRate));
}

// Gain of a gentle low-pass at a frequency, used to shape harmonics.
double LowPassGain(double f, double cutoff) {
    // About 0.71 at the cutoff and 0.24 an octave above it.
    return 1.0 / std::sqrt(1.0 + std::pow(f / cutoff, 4));
}

// Adds one band-limited voice whose every partial repeats exactly over the
// buffer, so the buffer loops without a seam.
void AddPeriodicVoice(std::vector<double>& out, double fundamental, double sawMix, double cutoff,
                      double amplitude, Noise& noise) {
    // Stops below the top harmonic to avoid aliasing: 440 Hz gets 36 partials. The fundamental
    // must complete whole cycles in the buffer, which the callers ensure.
    for (int k = 1; k * fundamental < kTopHarmonic; ++k) {
        double saw = 1.0 / k;
        double square = (k % 2 == 1) ? 1.0 / k : 0.0;
        // A mix of 1 takes the harmonics of a sawtooth, 0 just the odd ones of a square.
        double a = amplitude * (sawMix * saw + (1.0 - sawMix) * square) *
                   LowPassGain(k * fundamental, cutoff);
        // Skipping happens before a phase is drawn, so an inaudible partial does not advance the
        // random sequence; moving this test would change the phases that follow.
        if (a < 1e-5)
            continue;
        double phase = kTwoPi * (noise.Next() * 0.5 + 0.5);
        double step = kTwoPi * k * fundamental / kSampleRate;
        for (size_t n = 0; n < out.size(); ++n)
            out[n] += a * std::sin(phase + step * static_cast<double>(n));
    }
}

// Detunings are whole multiples of 1/loop seconds so every voice stays periodic.
double Detune(int index, int voices, double spread, double loopSeconds) {
    // A single voice stays in tune, and the division by voices - 1 below is kept from zero.
    if (voices < 2)
        return 0.0;
    // Spreads the voices evenly from -spread to +spread, then rounds. Four voices with spread 1
    // give -1, -0.33, 0.33 and 1, which a one-second loop rounds to -1, 0, 0 and 1.
    double raw = spread * (2.0 * index / (voices - 1) - 1.0);
    return std::round(raw * loopSeconds) / loopSeconds;
}

// Fills in the speed and the loop over the whole buffer; the caller adds the samples. The speed is
// the rate at which the wave sounds as middle C, so a base an octave above it gives half the
// sample rate.
SampleData Looped(size_t length, double base) {
    SampleData s;
    s.c5Speed = static_cast<int>(std::lround(kSampleRate * kMiddleC / base));
    s.loop = true;
    s.loopStart = 0;
    s.loopEnd = static_cast<int>(length);
    return s;
}

std::vector<double> Kick(const Params& p, Noise& noise) {
    std::vector<double> out(Samples(p.at("length")));
    double phase = 0;
    for (size_t n = 0; n < out.size(); ++n) {
        double t = static_cast<double>(n) / kSampleRate;
        double f = p.at("end") + (p.at("start") - p.at("end")) * std::exp(-t / p.at("sweep"));
        // The frequency changes from sample to sample, so the phase is summed step by step; sin of
        // 2 pi f t would bend the pitch wrongly. With the defaults f has dropped from 160 to about
        // 87 Hz after 0.04 s.
        phase += kTwoPi * f / kSampleRate;
        double body = std::sin(phase) * std::exp(-t / p.at("decay"));
        double click = noise.Next() * p.at("click") * std::exp(-t / 0.0015);
        // tanh rounds off the peaks and keeps the result within -1..1; more drive flattens it
        // further.
        out[n] = std::tanh(p.at("drive") * (body + click));
    }
    return out;
}

// A two-sine drum tone and filtered noise, each with its own decay, so the rattle can outlast the
// tone.
std::vector<double> Snare(const Params& p, Noise& noise) {
    std::vector<double> out(Samples(p.at("length")));
    StateVariableFilter filter;
    filter.Set(p.at("bright"), 0.8);
    for (size_t n = 0; n < out.size(); ++n) {
        double t = static_cast<double>(n) / kSampleRate;
        double tone =
            std::sin(kTwoPi * p.at("tone") * t) + 0.5 * std::sin(kTwoPi * p.at("tone") * 1.6 * t);
        filter.Run(noise.Next());
        double rattle = filter.high_ + 0.5 * filter.band_;
        out[n] = tone * std::exp(-t / p.at("toneDecay")) * 0.7 +
                 rattle * p.at("noise") * std::exp(-t / p.at("decay"));
    }
    return out;
}

// Hats and cymbals: high-passed noise over a cluster of inharmonic square waves.
std::vector<double> Metal(const Params& p, Noise& noise) {
    static const double ratios[6] = {1.0, 1.342, 1.2312, 1.6532, 1.9523, 2.1523};
    std::vector<double> out(Samples(p.at("length")));
    StateVariableFilter filter;
    filter.Set(p.at("bright"), 0.7);
    for (size_t n = 0; n < out.size(); ++n) {
        double t = static_cast<double>(n) / kSampleRate;
        double metal = 0;
        for (double r : ratios)
            metal += std::sin(kTwoPi * 540.0 * r * t) > 0 ? 1.0 : -1.0;
        // ring crossfades from pure noise at 0 to pure metal at 1; the six squares sum to at most
        // 6, hence the division.
        filter.Run(noise.Next() * (1.0 - p.at("ring")) + metal / 6.0 * p.at("ring"));
        // The half-millisecond ramp softens the onset before the decay takes over.
        double env = std::exp(-t / p.at("decay")) * std::min(1.0, t / 0.0005);
        out[n] = filter.high_ * env;
    }
    return out;
}

// A noise sweep that rises in pitch and level, for the last bar of a build.
std::vector<double> Riser(const Params& p, Noise& noise) {
    std::vector<double> out(Samples(p.at("length")));
    StateVariableFilter filter;
    double from = p.at("from"), to = p.at("to");
    for (size_t n = 0; n < out.size(); ++n) {
        double x = static_cast<double>(n) / out.size();
        // Equal steps in time give equal pitch ratios: from 300 to 7000 Hz the halfway point is
        // about 1449 Hz, not 3650.
        filter.Set(from * std::pow(to / from, x), 2.5);
        filter.Run(noise.Next());
        // Fades over the last 2% of the length so the sound does not end in a click.
        double fadeOut = std::min(1.0, (1.0 - x) / 0.02);
        out[n] = filter.band_ * (0.1 + 0.9 * x * x) * fadeOut;
    }
    return out;
}

std::vector<double> Bass(const Params& p, Noise& noise) {
    std::vector<double> out(kSampleRate); // one second: every partial of a whole Hz repeats
    double base = p.at("base");
    AddPeriodicVoice(out, base, 1.0, p.at("cutoff"), 1.0, noise);
    for (size_t n = 0; n < out.size(); ++n)
        out[n] += p.at("sub") * std::sin(kTwoPi * base * static_cast<double>(n) / kSampleRate);
    return out;
}

// Sums detuned voices over one loop. loopSeconds must match the kind's entry in the table, because
// Synthesise checks the base against that entry. A fractional voice count is truncated.
std::vector<double> Ensemble(const Params& p, Noise& noise, double loopSeconds) {
    std::vector<double> out(Samples(loopSeconds));
    int voices = static_cast<int>(p.at("voices"));
    for (int v = 0; v < voices; ++v)
        AddPeriodicVoice(out, p.at("base") + Detune(v, voices, p.at("spread"), loopSeconds),
                         p.at("saw"), p.at("cutoff"), 1.0, noise);
    return out;
}

std::vector<double> Pad(const Params& p, Noise& noise) {
    return Ensemble(p, noise, 2.0);
}
std::vector<double> Lead(const Params& p, Noise& noise) {
    return Ensemble(p, noise, 1.0);
}

// A plucked string: bright partials that die faster than the low ones.
std::vector<double> Pluck(const Params& p, Noise& noise) {
    std::vector<double> out(Samples(p.at("length")));
    double base = p.at("base");
    for (int k = 1; k * base < kTopHarmonic; ++k) {
        double a = std::exp(-(k - 1) / p.at("bright")) / k;
        // Higher partials die faster: the sixth decays three times as fast as the first.
        double rate = (1.0 + 0.4 * (k - 1)) / p.at("decay");
        double phase = kTwoPi * (noise.Next() * 0.5 + 0.5);
        double step = kTwoPi * k * base / kSampleRate;
        for (size_t n = 0; n < out.size(); ++n) {
            double t = static_cast<double>(n) / kSampleRate;
            out[n] += a * std::exp(-t * rate) * std::sin(phase + step * static_cast<double>(n));
        }
    }
    // Random phases can start the sum away from zero, so the first 64 samples ramp up; the min
    // covers shorter buffers.
    for (size_t n = 0; n < std::min<size_t>(out.size(), 64); ++n)
        out[n] *= n / 64.0; // no click at the start
    return out;
}

// The defaults also define which parameters a kind accepts: Synthesise rejects a name that is not
// among them, so a new parameter needs a default here.
struct Kind {
    const char* name;
    Params defaults;
    std::function<std::vector<double>(const Params&, Noise&)> make;
    double loopSeconds; // 0: played once
};

const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {"kick",
         {{"start", 160},
          {"end", 45},
          {"sweep", 0.04},
          {"decay", 0.3},
          {"click", 0.3},
          {"drive", 1.5},
          {"length", 0.6}},
         Kick,
         0},
        {"snare",
         {{"tone", 185},
          {"toneDecay", 0.05},
          {"noise", 0.9},
          {"decay", 0.16},
          {"bright", 5000},
          {"length", 0.45}},
         Snare,
         0},
        {"metal", {{"decay", 0.05}, {"length", 0.2}, {"bright", 7000}, {"ring", 0.4}}, Metal, 0},
        {"riser", {{"length", 2.5}, {"from", 300}, {"to", 7000}}, Riser, 0},
        {"bass", {{"base", 55}, {"cutoff", 700}, {"sub", 0.6}}, Bass, 1},
        {"pad",
         {{"base", 220}, {"voices", 7}, {"spread", 1.5}, {"cutoff", 2400}, {"saw", 1.0}},
         Pad,
         2},
        {"lead",
         {{"base", 440}, {"voices", 3}, {"spread", 1}, {"cutoff", 4000}, {"saw", 0.5}},
         Lead,
         1},
        {"pluck", {{"base", 440}, {"decay", 0.35}, {"length", 1.2}, {"bright", 4}}, Pluck, 0},
    };
    return kinds;
}

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Both bounds are allowed. A key the kind does not have passes, which lets one list of checks
// serve kinds with different parameters.
void CheckRange(const InstrumentDef& def, const Params& p, const std::string& key, double lo,
                double hi) {
    auto it = p.find(key);
    if (it != p.end() && (it->second < lo || it->second > hi))
        throw ScoreError(def.where.Text() + ": " + key + " of instrument \"" + def.name +
                         "\" must be between " + Number(lo) + " and " + Number(hi));
}

} // namespace

std::string DescribeSynthKinds() {
    std::string text;
    for (const Kind& k : Kinds()) {
        text += k.name;
        for (const auto& [key, value] : k.defaults)
            text += " " + key + "=" + Number(value);
        text += "\n";
    }
    return text;
}

// Throws ScoreError, with the definition's place in the score, for an unknown synth or parameter,
// a value out of range or a base that does not fit the loop. These checks come before the wave is
// built, as the generators rely on them.
SampleData Synthesise(const InstrumentDef& def) {
    const Kind* kind = nullptr;
    for (const Kind& k : Kinds())
        if (def.synth == k.name)
            kind = &k;
    if (!kind)
        throw ScoreError(def.where.Text() + ": unknown synth \"" + def.synth + "\"; the kinds:\n" +
                         DescribeSynthKinds());
    Params p = kind->defaults;
    for (const auto& [key, value] : def.params) {
        if (!p.count(key))
            throw ScoreError(def.where.Text() + ": synth " + def.synth + " has no parameter \"" +
                             key + "\"; the kinds:\n" + DescribeSynthKinds());
        p[key] = value;
    }
    // Bounds that keep every kind finite and its buffer small.
    for (const char* key : {"length", "decay", "toneDecay", "sweep"})
        CheckRange(def, p, key, 0.0005, 8.0);
    for (const char* key : {"start", "end", "tone", "base", "from", "to", "cutoff"})
        CheckRange(def, p, key, 20.0, 20000.0);
    CheckRange(def, p, "voices", 1, 16);
    for (const char* key : {"spread", "drive", "click", "noise", "sub"})
        CheckRange(def, p, key, 0.0, 10.0);
    for (const char* key : {"saw", "ring"})
        CheckRange(def, p, key, 0.0, 1.0);
    if (def.synth == "pluck" || def.synth == "bass")
        CheckRange(def, p, "base", 20.0, 4000.0);
    // Each voice of an ensemble costs one sine per harmonic per sample.
    if (def.synth == "pad" || def.synth == "lead")
        CheckRange(def, p, "base", 55.0, 4000.0);
    // For a pluck, bright sets how slowly the harmonics weaken with their number; for the other
    // kinds it is a filter cutoff in Hz.
    CheckRange(def, p, "bright", def.synth == "pluck" ? 0.1 : 20.0, 20000.0);

    if (kind->loopSeconds > 0) {
        // The base must complete whole cycles in the loop. In a pad's 2 s, 220.5 Hz makes 441 and
        // passes, while 220.25 Hz makes 440.5 and is refused. The tolerance absorbs rounding
        // error.
        double cycles = p.at("base") * kind->loopSeconds;
        if (std::abs(cycles - std::round(cycles)) > 1e-9)
            throw ScoreError(def.where.Text() + ": base of instrument \"" + def.name +
                             "\" must be a multiple of " + Number(1.0 / kind->loopSeconds) +
                             " Hz so that its loop has no seam");
    }
    Noise noise(SeedFromName(def.name));
    std::vector<double> wave = kind->make(p, noise);
    double peak = 0;
    for (double v : wave)
        peak = std::max(peak, std::abs(v));
    // Brings the loudest sample to about 29163, whatever level the generator produced, so the
    // rounded values fit 16 bits. A silent wave gets gain 0 instead of a division by zero.
    double gain = peak > 0 ? kPeak * 32767.0 / peak : 0.0;

    // A played-once kind without a base, such as a drum, runs at its natural speed on middle C.
    SampleData sample;
    if (kind->loopSeconds > 0)
        sample = Looped(wave.size(), p.at("base"));
    else
        sample.c5Speed = static_cast<int>(
            std::lround(kSampleRate * (p.count("base") ? kMiddleC / p.at("base") : 1.0)));
    sample.pcm.reserve(wave.size());
    for (double v : wave)
        sample.pcm.push_back(static_cast<int16_t>(std::lround(v * gain)));
    return sample;
}

} // namespace song
