/*
 * Turns a score into IT patterns by way of two intermediate forms: a list of events per channel,
 * then a grid with one cell per row and channel. Arrange runs the steps in order. Channels are
 * laid out first, because the map of each track's first channel is what later steps use to find a
 * track's events. Echoes copy events already placed, so they follow the placing, and the grid is
 * filled only once the lists are complete. Notes and commands use separate fields of a cell, and
 * the cut into patterns comes last. Scores over the module's limits are refused with a ScoreError.
 */
#include "Arranger.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace song {

namespace {

constexpr int kMinPatternRows = 32;
constexpr int kMaxPatternRows = 200;
// A piece is split only above 200 rows, so cutting off 128 leaves at least 201 - 128 = 73, well
// over the minimum of 32.
constexpr int kSplitRows = 128;
constexpr int kMaxPatterns = 200;
constexpr int kMaxChannels = 64;
constexpr int kMaxInstruments = 99; // what a pattern's instrument column can name
constexpr int kMaxTotalRows = kMaxPatterns * kMaxPatternRows;
// Commands are numbered from A = 1, which makes T 20 and V 22.
constexpr int kCommandTempo = 'T' - 'A' + 1;
constexpr int kCommandGlobalVolume = 'V' - 'A' + 1;

// An event with its row counted from the start of the song. The voice is not kept, since the list
// that holds the event already stands for one channel.
struct Placed {
    int row = 0;
    EventKind kind = EventKind::Note;
    int note = 0;
    int volume = 64;
    int length = 0;
    int instrument = 0;
};

// Counts from 1, as the cells do, and gives 0 when no instrument has the name.
int InstrumentNumber(const Score& score, const std::string& name) {
    for (size_t i = 0; i < score.instruments.size(); ++i)
        if (score.instruments[i].name == name)
            return static_cast<int>(i) + 1;
    return 0;
}

// Cuts [0, total) at the pattern starts into pieces that IT accepts.
std::vector<int> ChunkStarts(std::vector<int> starts, int total) {
    std::vector<std::pair<int, int>> chunks; // start, length
    for (size_t i = 0; i < starts.size(); ++i) {
        int end = i + 1 < starts.size() ? starts[i + 1] : total;
        chunks.push_back({starts[i], end - starts[i]});
    }
    // A piece joins the one before it when either is under 32 rows. Lengths 16, 64, 64, 8 become
    // 80 and 72: the second joins the short first, the third stands alone, and the last joins the
    // third.
    std::vector<std::pair<int, int>> merged;
    for (auto chunk : chunks) {
        if (!merged.empty() &&
            (chunk.second < kMinPatternRows || merged.back().second < kMinPatternRows))
            merged.back().second += chunk.second;
        else
            merged.push_back(chunk);
    }
    std::vector<int> result;
    for (auto [start, length] : merged) {
        // A piece of 300 rows from row 0 gives starts 0 and 128, the second 172 rows long.
        while (length > kMaxPatternRows) {
            result.push_back(start);
            start += kSplitRows;
            length -= kSplitRows;
        }
        result.push_back(start);
    }
    return result;
}

// For a mistake of the whole score, which no one line holds.
std::string FileList(const Score& score) {
    std::string list;
    for (const std::string& file : score.files)
        list += (list.empty() ? "" : ", ") + file;
    return list.empty() ? "the score" : list;
}

} // namespace

// A pattern that the order repeats gets one start for each time it is played. Every name in the
// order must belong to a pattern, as the lookup's result is used unchecked.
std::vector<int> PatternStartRows(const Score& score) {
    std::vector<int> starts;
    int row = 0;
    for (const std::string& name : score.order) {
        starts.push_back(row);
        row += score.FindPattern(name)->rows;
    }
    return starts;
}

namespace {

using ChannelOf = std::map<std::string, int>; // a track's first channel

// One channel per voice of each track, panned across the track's width; throws
// when the module's 64 channels do not hold them.
ChannelOf LayOutChannels(const Score& score, Arrangement& out) {
    ChannelOf firstChannel;
    // The loop goes on past this track so that the error can give the number of channels the whole
    // score needs.
    const TrackDef* overflowing = nullptr; // the track that takes the 65th channel
    for (const TrackDef& t : score.tracks) {
        firstChannel[t.name] = out.channels;
        if (overflowing == nullptr && out.channels + t.voices > kMaxChannels)
            overflowing = &t;
        for (int v = 0; v < t.voices; ++v) {
            // The first voice (the lowest note of a chord) to the left.
            double side = t.voices > 1 ? 2.0 * v / (t.voices - 1) - 1.0 : 0.0;
            // With pan 32 and width 20, three voices have sides -1, 0 and 1 and land at 12, 32 and
            // 52. The clamp holds a wide track at the edges.
            int pan = std::clamp(t.pan + static_cast<int>(std::lround(t.width * side)), 0, 64);
            out.channelSetup.push_back({pan, t.volume});
        }
        out.channels += t.voices;
    }
    if (out.channels == 0)
        throw ScoreError(FileList(score) + ": the score has no tracks");
    if (overflowing != nullptr)
        throw ScoreError(overflowing->where.Text() + ": the score's tracks need " +
                         std::to_string(out.channels) + " channels; a module has 64");
    return firstChannel;
}

void CheckInstrumentCount(const Score& score) {
    // Index 99 is the hundredth instrument, the first that does not fit, so the message points at
    // its line.
    if (score.instruments.size() > static_cast<size_t>(kMaxInstruments))
        throw ScoreError(score.instruments[kMaxInstruments].where.Text() + ": the score has " +
                         std::to_string(score.instruments.size()) +
                         " instruments; a module holds 99");
}

int CountRows(const Score& score) {
    int total = 0;
    for (const std::string& name : score.order) {
        total += score.FindPattern(name)->rows;
        // The limit is 200 * 200 = 40000 rows. Arrange sizes the grid from this total, so the
        // check also bounds the grid's memory.
        if (total > kMaxTotalRows)
            throw ScoreError(score.orderWhere.Text() + ": the order plays more than " +
                             std::to_string(kMaxTotalRows) + " rows; a module holds no more");
    }
    return total;
}

using Timeline = std::vector<std::vector<Placed>>; // per channel

// Every pattern's events on the timeline, at the row where its instance starts.
Timeline PlaceEvents(const Score& score, const std::vector<int>& starts, ChannelOf& firstChannel,
                     int channels) {
    Timeline placed(channels);
    for (size_t i = 0; i < score.order.size(); ++i) {
        const PatternDef& p = *score.FindPattern(score.order[i]);
        for (const auto& [trackName, events] : p.lines) {
            const TrackDef& track = *score.FindTrack(trackName);
            int instrument = InstrumentNumber(score, track.instrument);
            // In a pattern starting at row 64, an event at row 4 for voice 1 of a track whose
            // first channel is 3 goes to channel 4 at row 68. The voice must lie below the track's
            // voice count, or the event lands on another track's channel.
            for (const NoteEvent& e : events)
                placed[firstChannel[trackName] + e.voice].push_back(
                    {starts[i] + e.row, e.kind, e.note, e.volume, e.length, instrument});
        }
    }
    return placed;
}

// An echo repeats its source's first voice later and softer.
void AddEchoes(const Score& score, ChannelOf& firstChannel, int totalRows, Timeline& placed) {
    // Tracks are taken in the score's order, so an echo of another echo track repeats that track's
    // echoes only if it comes after it.
    for (const TrackDef& t : score.tracks) {
        if (t.echoOf.empty())
            continue;
        std::vector<Placed>& echo = placed[firstChannel[t.name]];
        // Each event is a copy, so the source stays as it was and the echo keeps the source's
        // instrument. With delay 3 and level 0.5, a note at row 10 and volume 48 returns at row 13
        // and volume 24.
        for (Placed e : placed[firstChannel[t.echoOf]]) {
            e.row += t.delay;
            e.volume = static_cast<int>(std::lround(e.volume * t.level));
            // An echo that falls past the song's end has no row in the grid and is dropped.
            if (e.row < totalRows)
                echo.push_back(e);
        }
    }
}

// The whole song's cells, row by row.
struct Grid {
    int rows;
    int channels;
    std::vector<Cell> cells;

    Grid(int rows, int channels)
        : rows(rows), channels(channels), cells(static_cast<size_t>(rows) * channels) {}
    Cell& At(int row, int channel) { return cells[static_cast<size_t>(row) * channels + channel]; }
};

void WriteChannel(std::vector<Placed>& events, int ch, Grid& grid) {
    // The sort is stable, so events on one row keep the order they were placed in, and the later
    // one overwrites the cell's note.
    std::stable_sort(events.begin(), events.end(),
                     [](const Placed& a, const Placed& b) { return a.row < b.row; });
    for (size_t k = 0; k < events.size(); ++k) {
        const Placed& e = events[k];
        Cell& c = grid.At(e.row, ch);
        if (e.kind == EventKind::Note) {
            c.note = e.note;
            c.instrument = e.instrument;
            c.volume = e.volume;
        } else {
            c.note = e.kind == EventKind::Off ? Cell::kNoteOff : Cell::kNoteCut;
        }
        // The note is released after its length, unless something else on
        // the channel happens first (a new note takes over from it).
        if (e.kind == EventKind::Note && e.length > 0) {
            int release = e.row + e.length;
            // A note at row 8 with length 4 is released at row 12, unless the next event comes at
            // row 12 or before. Without the test, the release could replace a note starting on
            // that very row.
            bool overtaken = k + 1 < events.size() && events[k + 1].row <= release;
            if (!overtaken && release < grid.rows)
                grid.At(release, ch).note = Cell::kNoteOff;
        }
    }
}

// Tempo changes and global volume ramps ride in the command columns of the first
// two channels, which no note uses.
void WriteTempoAndVolume(const Score& score, const std::vector<int>& starts, Grid& grid) {
    int global = score.globalVolume;
    for (size_t i = 0; i < score.order.size(); ++i) {
        const PatternDef& p = *score.FindPattern(score.order[i]);
        if (p.tempo > 0) {
            // The tempo goes to the second channel because a volume ramp writes its own command in
            // the first on the same row.
            Cell& c = grid.At(starts[i], grid.channels > 1 ? 1 : 0);
            c.command = kCommandTempo;
            c.param = p.tempo;
        }
        if (p.globalFrom < 0)
            continue;
        for (int r = 0; r < p.rows; ++r) {
            // A ramp from 128 to 0 over five rows gives 128, 96, 64, 32, 0. A pattern of one row
            // goes straight to the end value.
            double f = p.rows > 1 ? static_cast<double>(r) / (p.rows - 1) : 1.0;
            int value =
                static_cast<int>(std::lround(p.globalFrom + (p.globalTo - p.globalFrom) * f));
            // Rows that would repeat the last value are left without a command, except the
            // pattern's first row, which is written regardless.
            if (value == global && r > 0)
                continue;
            global = value;
            Cell& c = grid.At(starts[i] + r, 0);
            c.command = kCommandGlobalVolume;
            c.param = value;
        }
    }
}

std::vector<ItPattern> CutPatterns(const Score& score, const std::vector<int>& starts,
                                   const Grid& grid) {
    std::vector<int> chunks = ChunkStarts(starts, grid.rows);
    // The row limit does not cover this: 201 patterns of 100 rows are only 20100 rows but still
    // one pattern too many.
    if (chunks.size() > kMaxPatterns)
        throw ScoreError(score.orderWhere.Text() + ": the song needs more than 200 patterns");
    std::vector<ItPattern> patterns;
    for (size_t i = 0; i < chunks.size(); ++i) {
        int end = i + 1 < chunks.size() ? chunks[i + 1] : grid.rows;
        ItPattern pattern;
        pattern.rows = end - chunks[i];
        // The grid is stored row by row, so a range of whole rows is one unbroken run of cells.
        pattern.cells.assign(grid.cells.begin() + static_cast<size_t>(chunks[i]) * grid.channels,
                             grid.cells.begin() + static_cast<size_t>(end) * grid.channels);
        patterns.push_back(std::move(pattern));
    }
    return patterns;
}

} // namespace

Arrangement Arrange(const Score& score) {
    if (score.order.empty())
        throw ScoreError(FileList(score) + ": the score has no order");
    Arrangement out;
    ChannelOf firstChannel = LayOutChannels(score, out);
    CheckInstrumentCount(score);
    const std::vector<int> starts = PatternStartRows(score);
    out.totalRows = CountRows(score);

    Timeline placed = PlaceEvents(score, starts, firstChannel, out.channels);
    AddEchoes(score, firstChannel, out.totalRows, placed);
    Grid grid(out.totalRows, out.channels);
    for (int ch = 0; ch < out.channels; ++ch)
        WriteChannel(placed[ch], ch, grid);
    WriteTempoAndVolume(score, starts, grid);
    out.patterns = CutPatterns(score, starts, grid);
    return out;
}

} // namespace song
