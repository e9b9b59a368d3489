// songmaker: compiles the score in assets/song/ into the show's module.
//   songmaker OUT.it SCORE...        write the module
//   songmaker --timing SCORE...      print where each pattern of the order starts
// The score files may come in any order (see ParseScoreFiles).
#include "Arranger.h"
#include "ItWriter.h"
#include "ScoreParser.h"
#include "Synth.h"
#include "atomic_file/AtomicFile.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Walks the order with a running clock. A pattern without a tempo of its own (0 or less) keeps the
// one set before it, so patterns must be visited in playing order. Each name in the order must
// belong to a defined pattern, since the lookup is dereferenced.
int PrintTiming(const song::Score& score) {
    std::vector<int> starts = song::PatternStartRows(score);
    int tempo = score.tempo;
    double seconds = 0;
    for (size_t i = 0; i < score.order.size(); ++i) {
        const song::PatternDef& p = *score.FindPattern(score.order[i]);
        if (p.tempo > 0)
            tempo = p.tempo;
        std::printf("%4d  %8.3f s  %s\n", starts[i], seconds, p.name.c_str());
        // A row lasts speed * 2.5 / tempo seconds: 64 rows at speed 6 and tempo 125 take 7.68 s.
        seconds += p.rows * score.speed * 2.5 / tempo;
    }
    int rows = starts.empty() ? 0 : starts.back() + score.FindPattern(score.order.back())->rows;
    std::printf("%4d  %8.3f s  end\n", rows, seconds);
    return 0;
}

// The parts hold pointers to the score and the arrangement, so both must outlive the WriteIt call.
// Samples are pushed in instrument order, which keeps their indices equal. A ScoreError from
// synthesis leaves before the output is touched.
int Make(const std::string& outPath, const song::Score& score) {
    song::Arrangement arrangement = song::Arrange(score);
    song::ModuleParts parts;
    parts.score = &score;
    parts.arrangement = &arrangement;
    for (const song::InstrumentDef& def : score.instruments)
        parts.samples.push_back(song::Synthesise(def));
    std::vector<uint8_t> bytes = song::WriteIt(parts);

    std::string problem;
    const bool written = WriteFileAtomically(
        outPath,
        [&](std::FILE* file) {
            // A short write returns false, which reports the failure to the writer.
            return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        },
        &problem);
    if (!written) {
        std::cerr << "songmaker: cannot write " << outPath << ": " << problem << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2) {
        std::cerr << "usage: songmaker OUT.it SCORE...\n       songmaker --timing SCORE...\n";
        return 2;
    }
    // Checked before parsing, because writing the module over one of its own scores would destroy
    // the source.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[0] != "--timing" && IsSameFile(args[i], args[0])) {
            std::cerr << "songmaker: " << args[0]
                      << " is one of the scores; write to another file\n";
            return 1;
        }
    }
    try {
        song::Score score =
            song::ParseScoreFiles(std::vector<std::string>(args.begin() + 1, args.end()));
        if (args[0] == "--timing")
            return PrintTiming(score);
        return Make(args[0], score);
    } catch (const song::ScoreError& e) {
        std::cerr << "songmaker: " << e.what() << "\n";
        return 1;
    }
}
