// songprobe: how the module sounds in two independent players.
//   songprobe FILE.it [--wav OUT.wav] [--sections T1,T2,...]
//   songprobe FILE.it --cells
// Prints the duration that libopenmpt and libxmp give, the level of both
// renderings, the peak of the libopenmpt rendering, the peak of each rendering's last quarter
// second (how quietly the song ends), and the level between each pair of section times; or
// every filled cell of every pattern as libopenmpt reads it.
#include <libopenmpt/libopenmpt.hpp>
#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Both players render at this rate, and times in seconds are turned into sample positions with it.
constexpr int kRate = 44100;

// Writes the bytes as they lie in memory, which is the order WAV wants on a little-endian machine.
void PutU16(std::ofstream& out, uint16_t v) {
    out.write(reinterpret_cast<const char*>(&v), 2);
}
void PutU32(std::ofstream& out, uint32_t v) {
    out.write(reinterpret_cast<const char*>(&v), 4);
}

bool WriteFloatWav(const std::string& path, const std::vector<float>& stereo) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    uint32_t bytes = static_cast<uint32_t>(stereo.size() * 4);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 8 + 16 for the format
    // chunk and 8 for the data chunk's header make 36, plus the samples.
    PutU32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    PutU32(out, 16);
    PutU16(out, 3); // IEEE float
    PutU16(out, 2);
    PutU32(out, kRate);
    // A frame is two channels of 4-byte floats, 8 bytes, which gives both this byte rate and the
    // block size after it.
    PutU32(out, kRate * 8);
    PutU16(out, 8);
    PutU16(out, 32);
    out.write("data", 4);
    PutU32(out, bytes);
    out.write(reinterpret_cast<const char*>(stereo.data()), bytes);
    // A failed open or write leaves the stream in a failed state, so one test here stands for the
    // steps above.
    return static_cast<bool>(out);
}

double Db(double v) {
    // Full scale, 1.0, is 0 dB and 0.5 about -6.02. Silence has no logarithm, so -200 stands for
    // it and the output stays a plain number.
    return v > 0 ? 20.0 * std::log10(v) : -200.0;
}

constexpr double kTailSeconds = 0.25;

struct XmpResult {
    // Stays at -1 when the module cannot be loaded, which is how main tells a failure from a
    // silent song.
    double seconds = -1; // its own reckoning of the length
    double rms = 0;      // of its rendering, 0..1
    double tailPeak = 0; // of its last kTailSeconds
};

// The peak of the last kTailSeconds of interleaved stereo samples.
template <typename Samples, typename ToUnit>
double TailPeak(const Samples& samples, ToUnit toUnit) {
    // 0.25 s is 11025 frames, or 22050 samples. Doubling after the conversion to an integer keeps
    // the count even, so the tail starts on a left sample.
    const size_t tail = static_cast<size_t>(kTailSeconds * kRate) * 2;
    double peak = 0;
    // The sizes are unsigned, so a rendering shorter than the tail must be caught before the
    // subtraction; it is then searched whole.
    for (size_t i = samples.size() > tail ? samples.size() - tail : 0; i < samples.size(); ++i)
        peak = std::max(peak, std::abs(toUnit(samples[i])));
    return peak;
}

XmpResult XmpPlay(const std::string& path) {
    XmpResult result;
    xmp_context ctx = xmp_create_context();
    if (xmp_load_module(ctx, path.c_str()) == 0) {
        xmp_module_info info;
        xmp_get_module_info(ctx, &info);
        // libxmp gives the duration in milliseconds. It is set before playing starts, so a player
        // that cannot start still leaves a valid length, with a level of 0.
        result.seconds = info.seq_data[0].duration / 1000.0;
        double sum = 0;
        size_t count = 0;
        std::vector<int16_t> last; // the latest kTailSeconds and a frame, for the tail
        if (xmp_start_player(ctx, kRate, 0) == 0) {
            while (xmp_play_frame(ctx) == 0) {
                xmp_frame_info frame;
                xmp_get_frame_info(ctx, &frame);
                // libxmp starts the song again at its end. Stopping at the first loop, before the
                // frame is added, keeps the repeat out of the level and the tail.
                if (frame.loop_count > 0)
                    break;
                const int16_t* pcm = static_cast<const int16_t*>(frame.buffer);
                // buffer_size counts bytes, so half of it is the number of 16-bit samples, both
                // channels together.
                for (int i = 0; i < frame.buffer_size / 2; ++i) {
                    double v = pcm[i] / 32768.0;
                    sum += v * v;
                }
                count += frame.buffer_size / 2;
                last.insert(last.end(), pcm, pcm + frame.buffer_size / 2);
                const size_t keep = static_cast<size_t>(kTailSeconds * kRate) * 2;
                // The buffer may grow to four tails before it is cut back to one, so the samples
                // are not shifted down on each frame. A cut leaves a full tail, so TailPeak has
                // enough at whatever frame the song ends.
                if (last.size() > 4 * keep)
                    last.erase(last.begin(), last.end() - keep);
            }
            xmp_end_player(ctx);
        }
        result.rms = count ? std::sqrt(sum / count) : 0;
        result.tailPeak = TailPeak(last, [](int16_t v) { return v / 32768.0; });
        xmp_release_module(ctx);
    }
    xmp_free_context(ctx);
    return result;
}

bool IsEmptyCell(const std::string& text) {
    // A cell without content is formatted as dots and spaces alone.
    return text.find_first_not_of(". ") == std::string::npos;
}

int PrintCells(openmpt::module& mod) {
    // Goes by pattern number, not by the order list, so a pattern is printed once however often it
    // is played.
    for (std::int32_t p = 0; p < mod.get_num_patterns(); ++p)
        for (std::int32_t r = 0; r < mod.get_pattern_num_rows(p); ++r)
            for (std::int32_t c = 0; c < mod.get_num_channels(); ++c) {
                std::string text = mod.format_pattern_row_channel(p, r, c, 0, true);
                if (!IsEmptyCell(text))
                    std::printf("%d %3d %2d  %s\n", p, r, c, text.c_str());
            }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: songprobe FILE.it [--wav OUT.wav] [--sections T1,T2,...]\n");
        return 2;
    }
    std::string path = argv[1], wavPath;
    std::vector<double> sections;
    // Taken only as the single option after the file. It returns before anything is rendered.
    if (argc == 3 && std::string(argv[2]) == "--cells") {
        std::ifstream in(path, std::ios::binary);
        std::vector<char> data((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        try {
            openmpt::module mod(data);
            return PrintCells(mod);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "songprobe: libopenmpt cannot load %s: %s\n", path.c_str(),
                         e.what());
            return 1;
        }
    }
    // Options are read in pairs of name and value. A last name without a value is ignored, and an
    // unknown name is skipped together with its value.
    for (int i = 2; i + 1 < argc; i += 2) {
        std::string opt = argv[i];
        if (opt == "--wav") {
            wavPath = argv[i + 1];
        } else if (opt == "--sections") {
            std::stringstream list(argv[i + 1]);
            std::string item;
            while (std::getline(list, item, ','))
                sections.push_back(std::stod(item));
        }
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> stereo;
    double openmptSeconds = 0;
    try {
        openmpt::module mod(data);
        openmptSeconds = mod.get_duration_seconds();
        std::vector<float> block(2 * 4096);
        for (;;) {
            // Returns the frames actually rendered, which may be fewer than asked for near the
            // end, and 0 once the song is over. Hence the copy below takes 2 * frames samples and
            // not the whole block.
            size_t frames = mod.read_interleaved_stereo(kRate, 4096, block.data());
            if (frames == 0)
                break;
            stereo.insert(stereo.end(), block.begin(), block.begin() + 2 * frames);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "songprobe: libopenmpt cannot load %s: %s\n", path.c_str(), e.what());
        return 1;
    }
    XmpResult xmp = XmpPlay(path);
    if (xmp.seconds < 0) {
        std::fprintf(stderr, "songprobe: libxmp cannot load %s\n", path.c_str());
        return 1;
    }
    double peak = 0;
    for (float v : stereo)
        peak = std::max(peak, static_cast<double>(std::abs(v)));
    std::printf("openmpt_seconds %.3f\n", openmptSeconds);
    // Summed in double, since a float would lose the small squares once the total has grown over
    // millions of samples.
    double sum = 0;
    for (float v : stereo)
        sum += static_cast<double>(v) * v;
    std::printf("xmp_seconds %.3f\n", xmp.seconds);
    std::printf("openmpt_rms_dbfs %.2f\n", Db(stereo.empty() ? 0 : std::sqrt(sum / stereo.size())));
    std::printf("xmp_rms_dbfs %.2f\n", Db(xmp.rms));
    // Counted from the samples received, where openmpt_seconds is the length the library reckons.
    std::printf("rendered_seconds %.3f\n", stereo.size() / 2.0 / kRate);
    std::printf("peak_dbfs %.2f\n", Db(peak));
    std::printf("openmpt_tail_peak_dbfs %.2f\n",
                Db(TailPeak(stereo, [](float v) { return static_cast<double>(v); })));
    std::printf("xmp_tail_peak_dbfs %.2f\n", Db(xmp.tailPeak));
    // Each time but the last opens a section that the next one closes: 0,10,20 gives 0 to 10 and
    // 10 to 20, and a single time gives none.
    for (size_t s = 0; s + 1 < sections.size(); ++s) {
        // Times past the end are held at the last sample. The conversion to whole frames comes
        // before the doubling, so 1.5 s is frame 66150 and sample 132300, a left one.
        size_t a = std::min(stereo.size(), static_cast<size_t>(sections[s] * kRate) * 2);
        size_t b = std::min(stereo.size(), static_cast<size_t>(sections[s + 1] * kRate) * 2);
        double sum = 0, sectionPeak = 0;
        for (size_t i = a; i < b; ++i) {
            sum += static_cast<double>(stereo[i]) * stereo[i];
            sectionPeak = std::max(sectionPeak, static_cast<double>(std::abs(stereo[i])));
        }
        // A section that is empty, because its times are out of order or past the end, is printed
        // as -200 dB instead of dividing by zero.
        double rms = b > a ? std::sqrt(sum / (b - a)) : 0;
        std::printf("section %.1f %.1f rms_dbfs %.2f peak_dbfs %.2f\n", sections[s],
                    sections[s + 1], Db(rms), Db(sectionPeak));
    }
    // Comes after the measurements, so they are already printed if the file cannot be written.
    if (!wavPath.empty() && !WriteFloatWav(wavPath, stereo)) {
        std::fprintf(stderr, "songprobe: cannot write %s\n", wavPath.c_str());
        return 1;
    }
    return 0;
}
