/*
 * Serialises a score, its arrangement and its sounds into the bytes of an Impulse Tracker module
 * in memory. WriteIt puts down the header, channel settings and order list, then zeroed offset
 * tables, and fills in an entry just before it appends the block that entry points to. The Write
 * helpers append to one growing Bytes buffer, whose size is both the write position and the file
 * offset, so calls must follow the format's field order. Sample data comes last, and its offsets
 * are patched back into the sample headers.
 */
#include "ItWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace song {

namespace {

// WriteInstrument pads with zeros up to this size: 64 bytes of settings, 240 of note table and
// three envelopes of 82 bytes come to 550, so four zeros follow.
constexpr size_t kInstrumentSize = 554;
constexpr uint16_t kTrackerVersion = 0x0214;
constexpr uint16_t kFlagStereo = 1, kFlagInstruments = 4, kFlagLinearSlides = 8;
constexpr uint8_t kSampleExists = 1, kSample16Bit = 2, kSampleLoop = 16;
constexpr uint8_t kSignedSamples = 1;
constexpr uint8_t kEnvelopeOn = 1, kEnvelopeSustain = 4;
constexpr uint8_t kChannelDisabled = 128;
constexpr uint8_t kPanUnused = 128;
constexpr uint8_t kOrderEnd = 255;
constexpr int kMaxEnvelopeNodes = 25;
constexpr int kFadeoutCount = 1024;

class Bytes {
public:
    size_t Size() const { return data_.size(); }
    void U8(unsigned v) { data_.push_back(static_cast<uint8_t>(v)); }
    void U16(unsigned v) {
        U8(v & 0xFF);
        U8((v >> 8) & 0xFF);
    }
    void U32(uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    void Magic(const char (&tag)[5]) {
        for (int i = 0; i < 4; ++i)
            U8(static_cast<unsigned char>(tag[i]));
    }
    // A zero-terminated text in a field of the given width.
    void Text(const std::string& s, size_t width) {
        // The last byte stays zero even when the text is too long, so a field of width 26 holds at
        // most 25 characters.
        for (size_t i = 0; i < width; ++i)
            U8(i < s.size() && i + 1 < width ? static_cast<unsigned char>(s[i]) : 0);
    }
    void Zeros(size_t n) { data_.insert(data_.end(), n, 0); }
    // Overwrites four bytes written earlier, low byte first; the place must already exist, so
    // WriteIt reserves it with zeros.
    void PatchU32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            data_[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    std::vector<uint8_t> Take() { return std::move(data_); }

private:
    std::vector<uint8_t> data_;
};

std::string DosName(const std::string& name) {
    std::string s = name.substr(0, 8);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

// Both branches fill exactly 82 bytes: 6 of settings, 25 node slots of 3 bytes and one closing
// byte. A null env means the envelope is switched off.
void WriteEnvelope(Bytes& out, const EnvelopeNodes* env) {
    if (!env) {
        out.U8(0);
        out.U8(2); // two flat nodes, as trackers leave an unused envelope
        out.Zeros(4);
        out.U8(32);
        out.U16(0);
        out.U8(32);
        out.U16(100);
        out.Zeros((kMaxEnvelopeNodes - 2) * 3 + 1);
        return;
    }
    out.U8(kEnvelopeOn | kEnvelopeSustain);
    out.U8(static_cast<unsigned>(env->nodes.size()));
    out.U8(0); // loop begin
    out.U8(0); // loop end
    // The sustain loop begins and ends on the same node, so the level stands still there until
    // note off.
    out.U8(env->sustain);
    out.U8(env->sustain);
    for (auto [tick, value] : env->nodes) {
        out.U8(value);
        out.U16(tick);
    }
    out.Zeros((kMaxEnvelopeNodes - env->nodes.size()) * 3 + 1);
}

void WriteInstrument(Bytes& out, const InstrumentDef& def, int sampleNumber,
                     double ticksPerSecond) {
    size_t start = out.Size();
    out.Magic("IMPI");
    out.Text(DosName(def.name), 12);
    out.U8(0);
    out.U8(static_cast<unsigned>(def.nna));
    out.U8(0); // duplicate check off
    out.U8(0);
    // After note off the volume also fades, a little slower than the
    // envelope's release, so a voice never hangs at a low level.
    int fadeout = 0;
    // With a release of 0.4 s at 50 ticks a second, ticks is 30 and 1024 / 30 rounds up to 35, so
    // the fade takes about 29 ticks against the envelope's 20. Very short releases stop at 128.
    if (def.envelope.enabled) {
        double ticks = std::max(1.0, def.envelope.release * ticksPerSecond * 1.5);
        fadeout = std::clamp(static_cast<int>(std::ceil(kFadeoutCount / ticks)), 1, 128);
    }
    out.U16(fadeout);
    out.U8(0);   // pitch-pan separation
    out.U8(60);  // pitch-pan centre
    out.U8(128); // global volume
    // The top bit switches the instrument's own pan off, which leaves the channel's pan in force.
    out.U8(32 | kPanUnused);
    out.U8(0); // random volume
    out.U8(0); // random pan
    out.U16(kTrackerVersion);
    out.U8(1); // samples
    out.U8(0);
    out.Text(def.name, 26);
    out.U8(0);    // filter cutoff unused
    out.U8(0);    // filter resonance unused
    out.U8(0);    // MIDI channel
    out.U8(0xFF); // MIDI program
    out.U16(0xFFFF);
    // Each key plays its own note on the one sample; sample numbers count from 1.
    for (int note = 0; note < 120; ++note) {
        out.U8(note);
        out.U8(sampleNumber);
    }
    EnvelopeNodes env;
    if (def.envelope.enabled)
        env = MakeEnvelope(def.envelope, ticksPerSecond);
    WriteEnvelope(out, def.envelope.enabled ? &env : nullptr);
    WriteEnvelope(out, nullptr);
    WriteEnvelope(out, nullptr);
    out.Zeros(kInstrumentSize - (out.Size() - start));
}

void WriteSampleHeader(Bytes& out, const InstrumentDef& def, const SampleData& s) {
    out.Magic("IMPS");
    out.Text(DosName(def.name) + ".RAW", 12);
    out.U8(0);
    // The instrument's volume is the sample's global volume: every note
    // carries its own volume in the volume column, which would override a
    // default volume.
    out.U8(def.volume);
    out.U8(kSampleExists | kSample16Bit | (s.loop ? kSampleLoop : 0));
    out.U8(64);
    out.Text(def.name, 26);
    out.U8(kSignedSamples);
    out.U8(32); // default pan, unused
    out.U32(static_cast<uint32_t>(s.pcm.size()));
    out.U32(s.loop ? s.loopStart : 0);
    out.U32(s.loop ? s.loopEnd : 0);
    out.U32(s.c5Speed);
    out.U32(0);
    out.U32(0);
    out.U32(0);   // data offset, patched later
    out.Zeros(4); // no auto-vibrato
}

void WritePattern(Bytes& out, const ItPattern& p, int channels) {
    Bytes packed;
    for (int r = 0; r < p.rows; ++r) {
        for (int ch = 0; ch < channels; ++ch) {
            const Cell& c = p.cells[static_cast<size_t>(r) * channels + ch];
            // Each set bit announces a value that follows the mask, in the order note, instrument,
            // volume, command with its parameter. Note 60 with instrument 1 on the first channel
            // packs as 129, 3, 60, 1.
            unsigned mask = (c.note >= 0 ? 1 : 0) | (c.instrument > 0 ? 2 : 0) |
                            (c.volume >= 0 ? 4 : 0) | (c.command > 0 ? 8 : 0);
            if (!mask)
                continue;
            // Always the full mask: no reliance on what a channel held before.
            packed.U8((ch + 1) | 128);
            packed.U8(mask);
            if (mask & 1)
                packed.U8(c.note);
            if (mask & 2)
                packed.U8(c.instrument);
            if (mask & 4)
                packed.U8(c.volume);
            if (mask & 8) {
                packed.U8(c.command);
                packed.U8(c.param);
            }
        }
        // A zero ends the row, and an empty row is just this byte; channel bytes have the top bit
        // set, so the two can't be confused.
        packed.U8(0);
    }
    std::vector<uint8_t> data = packed.Take();
    out.U16(static_cast<unsigned>(data.size()));
    out.U16(p.rows);
    out.Zeros(4);
    for (uint8_t b : data)
        out.U8(b);
}

} // namespace

// At 50 ticks a second, attack 0.1, decay 0.2, sustain 0.5 and release 0.4 give the nodes (0,0),
// (5,64), (15,32), (35,0) with node 2 as sustain. Each stage lasts at least one tick, so node
// times keep rising.
EnvelopeNodes MakeEnvelope(const Envelope& e, double ticksPerSecond) {
    auto ticks = [&](double seconds) {
        return std::max(1, static_cast<int>(std::lround(seconds * ticksPerSecond)));
    };
    int sustainLevel = static_cast<int>(std::lround(e.sustain * 64));
    EnvelopeNodes env;
    int t = 0;
    env.nodes.push_back({0, e.attack > 0 ? 0 : 64});
    if (e.attack > 0) {
        t += ticks(e.attack);
        env.nodes.push_back({t, 64});
    }
    if (e.decay > 0 && sustainLevel < 64) {
        t += ticks(e.decay);
        env.nodes.push_back({t, sustainLevel});
    } else if (sustainLevel < 64) {
        // A sustain below full level needs its own node even without a decay, so the drop takes
        // one tick.
        t += 1;
        env.nodes.push_back({t, sustainLevel});
    }
    env.sustain = static_cast<int>(env.nodes.size()) - 1;
    t += ticks(e.release);
    env.nodes.push_back({t, 0});
    return env;
}

std::vector<uint8_t> WriteIt(const ModuleParts& parts) {
    const Score& score = *parts.score;
    const Arrangement& arr = *parts.arrangement;
    const size_t instruments = score.instruments.size();
    const size_t patterns = arr.patterns.size();
    // Tempo 125 gives 50 ticks a second. Envelope times follow the score's tempo alone, not a
    // tempo set by a pattern.
    const double ticksPerSecond = score.tempo / 2.5;

    Bytes out;
    out.Magic("IMPM");
    out.Text(score.title, 26);
    out.U8(4);                                    // rows per beat highlight
    out.U8(score.rowsPerBar);                     // rows per bar highlight
    out.U16(static_cast<unsigned>(patterns + 1)); // orders, with the end mark
    out.U16(static_cast<unsigned>(instruments));
    out.U16(static_cast<unsigned>(instruments)); // one sample per instrument
    out.U16(static_cast<unsigned>(patterns));
    out.U16(kTrackerVersion);
    out.U16(kTrackerVersion);
    out.U16(kFlagStereo | kFlagInstruments | kFlagLinearSlides);
    out.U16(0); // no message
    out.U8(score.globalVolume);
    out.U8(score.mixVolume);
    out.U8(score.speed);
    out.U8(score.tempo);
    out.U8(score.separation);
    out.U8(0); // pitch wheel depth
    out.U16(0);
    out.U32(0);
    out.U32(0);
    for (int ch = 0; ch < 64; ++ch)
        out.U8(ch < arr.channels ? arr.channelSetup[ch].pan : 32 | kChannelDisabled);
    for (int ch = 0; ch < 64; ++ch)
        out.U8(ch < arr.channels ? arr.channelSetup[ch].volume : 64);
    for (size_t i = 0; i < patterns; ++i)
        out.U8(static_cast<unsigned>(i));
    out.U8(kOrderEnd);

    // Offsets aren't known yet, so the three tables hold zeros until each block's start is
    // reached. With 3 patterns the order list ends at byte 196, where the first table begins.
    size_t instrumentTable = out.Size();
    out.Zeros(4 * instruments);
    size_t sampleTable = out.Size();
    out.Zeros(4 * instruments);
    size_t patternTable = out.Size();
    out.Zeros(4 * patterns);

    for (size_t i = 0; i < instruments; ++i) {
        out.PatchU32(instrumentTable + 4 * i, static_cast<uint32_t>(out.Size()));
        WriteInstrument(out, score.instruments[i], static_cast<int>(i) + 1, ticksPerSecond);
    }
    std::vector<size_t> samplePointers;
    for (size_t i = 0; i < instruments; ++i) {
        out.PatchU32(sampleTable + 4 * i, static_cast<uint32_t>(out.Size()));
        // The data offset sits 0x48 bytes into the sample header, where WriteSampleHeader leaves a
        // zero.
        samplePointers.push_back(out.Size() + 0x48);
        WriteSampleHeader(out, score.instruments[i], parts.samples[i]);
    }
    for (size_t i = 0; i < patterns; ++i) {
        out.PatchU32(patternTable + 4 * i, static_cast<uint32_t>(out.Size()));
        WritePattern(out, arr.patterns[i], arr.channels);
    }
    for (size_t i = 0; i < instruments; ++i) {
        out.PatchU32(samplePointers[i], static_cast<uint32_t>(out.Size()));
        for (int16_t v : parts.samples[i].pcm)
            out.U16(static_cast<uint16_t>(v));
    }
    return out.Take();
}

} // namespace song
