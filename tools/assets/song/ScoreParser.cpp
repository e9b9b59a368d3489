/*
 * Turns score text into a Score, line by line, and stops at the first error with a ScoreError that
 * names file and line. Parser splits a line into words and treats it as a directive outside a
 * pattern or as a track's line inside one; such a line is expanded into items, then laid out on
 * rows as note events. Names must be defined before they are used. ParseScoreFiles builds on this:
 * it passes the Score from file to file and tries a file again later when the error was an
 * undefined name.
 */
#include "ScoreParser.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>

namespace song {

namespace {

// Grid hits: one character per row, for drums.
constexpr int kHitVolume = 52;
constexpr int kAccentVolume = 64;
constexpr int kGhostVolume = 28;
// The volume of a written note that has no @volume of its own.
constexpr int kNoteVolume = 64;
constexpr int kMaxRepeat = 256;
// Bounds a pattern's rows, an item's length and the number of items in a line. An item takes at
// least one row, so a line with more items than this can't fit any pattern.
constexpr int kMaxRows = 4096;

[[noreturn]] void Fail(const Where& where, const std::string& what) {
    throw ScoreError(where.Text() + ": " + what);
}

// A name that no file read so far defines.
[[noreturn]] void FailUndefined(const Where& where, const std::string& what) {
    // The true sets undefinedName, which ParseScoreFiles takes as a reason to try the file again
    // after others. Use Fail for errors that no other file can cure.
    throw ScoreError(where.Text() + ": " + what, true);
}

std::vector<std::string> SplitWords(const std::string& line) {
    // '#' starts a comment only at the start of a word, so "C#4" stays a note.
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        // The quotes stay in the word, so the "song" directive can check for them, and spaces
        // between them don't split it. A quote left open runs to the end of the line.
        if (c == '"') {
            quoted = !quoted;
            word += c;
        } else if (!quoted && std::isspace(static_cast<unsigned char>(c))) {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else if (!quoted && c == '#' && word.empty()) {
            break;
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

// The whole text must be the number: "12x", "+5", an empty text and a value too large for int all
// fail as not a whole number. The range lo..hi includes both ends.
int ToInt(const std::string& text, const Where& where, int lo, int hi, const std::string& what) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        Fail(where, what + " must be a whole number, not \"" + text + "\"");
    if (value < lo || value > hi)
        Fail(where, what + " must be between " + std::to_string(lo) + " and " + std::to_string(hi) +
                        ", not " + text);
    return value;
}

double ToDouble(const std::string& text, const Where& where, const std::string& what) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // NaN is the one value that differs from itself, and from_chars accepts the word "nan", so it
    // is refused here; infinity is caught by the range test below.
    if (ec != std::errc() || end != text.data() + text.size() || !(value == value))
        Fail(where, what + " must be a number, not \"" + text + "\"");
    if (value < -1e6 || value > 1e6)
        Fail(where, what + " is out of range: " + text);
    return value;
}

// Splits at the first '=', so a value may hold further ones. Neither side may be empty.
std::pair<std::string, std::string> SplitKeyValue(const std::string& word, const Where& where) {
    size_t eq = word.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == word.size())
        Fail(where, "expected key=value, not \"" + word + "\"");
    return {word.substr(0, eq), word.substr(eq + 1)};
}

// Since a name can't contain ':', '*' or '=', the forms TRACK:SCALE, PATTERN*N and key=value can
// be cut at those characters without doubt.
bool IsName(const std::string& s) {
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0])))
        return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}

// One step item of a pattern line before it is laid out on rows.
struct Item {
    enum Kind { Rest, Hit, Note, Off, Cut } kind = Rest;
    std::vector<int> notes;
    int length = 1;
    int volume = kNoteVolume;
};

// True for an empty word as well, but SplitWords gives none. No note name starts with these
// characters, so a grid run and a written note can't be mistaken for each other.
bool IsGridRun(const std::string& w) {
    for (char c : w)
        if (c != '.' && c != 'x' && c != 'X' && c != 'o')
            return false;
    return true;
}

// Each character becomes an item of one row: "x..X" gives a hit at 52, two rests and a hit at 64.
void AppendGridRun(const std::string& w, std::vector<Item>& out) {
    for (char c : w) {
        Item item;
        if (c != '.') {
            item.kind = Item::Hit;
            item.volume = c == 'X' ? kAccentVolume : c == 'o' ? kGhostVolume : kHitVolume;
        }
        out.push_back(item);
    }
}

// BODY[/length][@volume][*repeat], BODY one of _ = ^ NOTE NOTE+NOTE...
void AppendItem(const std::string& word, const Where& where, std::vector<Item>& out) {
    // "C4+E4/4@48*2" splits into the body "C4+E4" and the rest "/4@48*2". The loop takes one mark
    // with its value at a time, so marks may come in any order and a repeated one replaces the
    // earlier. The result is two items of 4 rows at volume 48.
    size_t cut = word.find_first_of("/@*");
    std::string body = word.substr(0, cut);
    Item item;
    int repeat = 1;
    std::string rest = cut == std::string::npos ? "" : word.substr(cut);
    while (!rest.empty()) {
        char mark = rest[0];
        size_t next = rest.find_first_of("/@*", 1);
        std::string value =
            rest.substr(1, next == std::string::npos ? std::string::npos : next - 1);
        rest = next == std::string::npos ? "" : rest.substr(next);
        if (mark == '/')
            item.length = ToInt(value, where, 1, kMaxRows, "a length in \"" + word + "\"");
        else if (mark == '@')
            item.volume = ToInt(value, where, 0, 64, "a volume in \"" + word + "\"");
        else
            repeat = ToInt(value, where, 1, kMaxRepeat, "a repeat count in \"" + word + "\"");
    }
    if (body == "_") {
        item.kind = Item::Rest;
    } else if (body == "=") {
        item.kind = Item::Off;
    } else if (body == "^") {
        item.kind = Item::Cut;
    } else {
        item.kind = Item::Note;
        std::stringstream parts(body);
        std::string name;
        while (std::getline(parts, name, '+')) {
            int note = ParseNoteName(name);
            if (note < 0)
                Fail(where, "\"" + name + "\" is not a note (write e.g. A4, C#3, Bb2; 60 = C4)");
            item.notes.push_back(note);
        }
        // A word with nothing before its first mark, such as "/4", gives no names to the loop and
        // is refused here.
        if (item.notes.empty())
            Fail(where, "\"" + word + "\" is not a note, a rest (_), an off (=) or a cut (^)");
    }
    for (int i = 0; i < repeat; ++i)
        out.push_back(item);
}

// Expands "( ... )*N" groups and reads every item of one pattern line.
std::vector<Item> ReadItems(const std::vector<std::string>& words, size_t first,
                            const Where& where) {
    // The first list is the line itself, and each open "(" adds one on top that collects its
    // items. A ")" takes the top list off and appends it, repeated, to the one below: "( x. )*2"
    // leaves four items.
    std::vector<std::vector<Item>> stack(1);
    for (size_t i = first; i < words.size(); ++i) {
        const std::string& w = words[i];
        // A bar line is there for the reader and takes no time.
        if (w == "|")
            continue;
        if (w == "(") {
            stack.emplace_back();
            // The line's own list counts too, so seven groups may be open at once.
            if (stack.size() > 8)
                Fail(where, "groups are nested too deeply");
        } else if (w[0] == ')') {
            if (stack.size() < 2)
                Fail(where, "\")\" without \"(\"");
            int repeat = 1;
            if (w.size() > 1) {
                if (w[1] != '*')
                    Fail(where, "write a group's repeat as \")*N\", not \"" + w + "\"");
                repeat = ToInt(w.substr(2), where, 1, kMaxRepeat, "a group repeat");
            }
            std::vector<Item> group = std::move(stack.back());
            stack.pop_back();
            for (int r = 0; r < repeat; ++r) {
                stack.back().insert(stack.back().end(), group.begin(), group.end());
                // Checked after each copy, because nested repeats multiply: three levels of *256
                // would ask for millions of items before a check after the loop could stop them.
                if (stack.back().size() > static_cast<size_t>(kMaxRows))
                    Fail(where, "the line is far longer than any pattern");
            }
        } else if (IsGridRun(w)) {
            AppendGridRun(w, stack.back());
        } else {
            AppendItem(w, where, stack.back());
        }
        if (stack.back().size() > static_cast<size_t>(kMaxRows))
            Fail(where, "the line is far longer than any pattern");
    }
    if (stack.size() != 1)
        Fail(where, "\"(\" without \")\"");
    return stack[0];
}

// Reads one file on top of a Score that may already hold other files' definitions. It's good for
// one Run, which moves the Score out; after an error the half-filled Score goes away with the
// parser.
class Parser {
public:
    Parser(Score score, std::string fileName) : score_(std::move(score)) {
        where_.file = std::move(fileName);
    }

    Score Run(const std::string& text) {
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            ++where_.line;
            std::vector<std::string> words = SplitWords(line);
            if (words.empty())
                continue;
            if (!pattern_) {
                Directive(words);
                continue;
            }
            // An indented line goes on with the pattern line above it.
            bool indented = std::isspace(static_cast<unsigned char>(line[0]));
            // Only an open pattern line can be continued, so an indented first line of a pattern
            // starts a line of its own. After that "end" must stand in the first column, or it's
            // taken as one more item.
            if (indented && !pending_.empty()) {
                pending_.insert(pending_.end(), words.begin(), words.end());
                continue;
            }
            // A pattern line is read only when the next unindented line shows that it's complete.
            FlushPatternLine();
            if (words[0] == "end" && words.size() == 1) {
                pattern_ = nullptr;
                continue;
            }
            pending_ = words;
            pendingWhere_ = where_;
        }
        // A last line still waiting needs no flush here, since the missing "end" is an error in
        // itself.
        if (pattern_)
            Fail(pattern_->where, "pattern \"" + pattern_->name + "\" has no \"end\"");
        return std::move(score_);
    }

private:
    void Directive(const std::vector<std::string>& w) {
        const std::string& d = w[0];
        if (d == "song") {
            Need(w, 2);
            std::string title = w[1];
            // SplitWords keeps a quoted title with spaces as one word. The size test is for a lone
            // quote, which would pass as both first and last character.
            if (title.size() < 2 || title.front() != '"' || title.back() != '"')
                Fail(where_, "write the title in double quotes");
            score_.title = title.substr(1, title.size() - 2);
        } else if (d == "tempo") {
            Need(w, 2);
            score_.tempo = ToInt(w[1], where_, 32, 255, "the tempo");
        } else if (d == "speed") {
            Need(w, 2);
            score_.speed = ToInt(w[1], where_, 1, 255, "the speed");
        } else if (d == "bar") {
            Need(w, 2);
            score_.rowsPerBar = ToInt(w[1], where_, 1, 64, "the rows per bar");
        } else if (d == "global") {
            Need(w, 2);
            score_.globalVolume = ToInt(w[1], where_, 0, 128, "the global volume");
        } else if (d == "mix") {
            Need(w, 2);
            score_.mixVolume = ToInt(w[1], where_, 0, 128, "the mixing volume");
        } else if (d == "separation") {
            Need(w, 2);
            score_.separation = ToInt(w[1], where_, 0, 128, "the stereo separation");
        } else if (d == "instrument") {
            Instrument(w);
        } else if (d == "track") {
            Track(w);
        } else if (d == "pattern") {
            Pattern(w);
        } else if (d == "order") {
            Order(w);
        } else {
            Fail(where_, "unknown directive \"" + d +
                             "\" (song, tempo, speed, bar, global, mix, separation, instrument, "
                             "track, pattern, order)");
        }
    }

    // Here n counts the directive's own word, so one value means 2.
    void Need(const std::vector<std::string>& w, size_t n) {
        if (w.size() != n)
            Fail(where_, "\"" + w[0] + "\" takes " + std::to_string(n - 1) + " value(s)");
    }

    std::string NewName(const std::vector<std::string>& w, const std::string& kind) {
        if (w.size() < 2 || !IsName(w[1]))
            Fail(where_, kind + " needs a name of letters, digits and _");
        return w[1];
    }

    // Settings may come in any order. A key that isn't listed here is kept in params as a number
    // for the synthesiser, so its name isn't checked at this point.
    void Instrument(const std::vector<std::string>& w) {
        InstrumentDef def;
        def.name = NewName(w, "an instrument");
        def.where = where_;
        // The lookup covers earlier files too, so a name can be defined once in the whole score.
        if (score_.FindInstrument(def.name))
            Fail(where_, "instrument \"" + def.name + "\" is defined twice");
        for (size_t i = 2; i < w.size(); ++i) {
            auto [key, value] = SplitKeyValue(w[i], where_);
            if (key == "synth") {
                def.synth = value;
            } else if (key == "volume") {
                def.volume = ToInt(value, where_, 0, 64, "volume");
            } else if (key == "nna") {
                static const std::map<std::string, NewNoteAction> actions = {
                    {"cut", NewNoteAction::Cut},
                    {"continue", NewNoteAction::Continue},
                    {"off", NewNoteAction::Off},
                    {"fade", NewNoteAction::Fade}};
                auto it = actions.find(value);
                if (it == actions.end())
                    Fail(where_, "nna is one of cut, continue, off, fade");
                def.nna = it->second;
            } else if (key == "attack" || key == "decay" || key == "sustain" || key == "release") {
                double v = ToDouble(value, where_, key);
                double hi = key == "sustain" ? 1.0 : 20.0;
                if (v < 0 || v > hi)
                    Fail(where_, key + " must be between 0 and " + (hi == 1.0 ? "1" : "20"));
                // Any one of the four keys switches the envelope on, and the others keep their
                // defaults. With attack=0.5 alone the note holds full level and is released in 0.1
                // s.
                def.envelope.enabled = true;
                (key == "attack"    ? def.envelope.attack
                 : key == "decay"   ? def.envelope.decay
                 : key == "sustain" ? def.envelope.sustain
                                    : def.envelope.release) = v;
            } else {
                def.params[key] = ToDouble(value, where_, key);
            }
        }
        if (def.synth.empty())
            Fail(where_, "instrument \"" + def.name + "\" needs synth=KIND");
        score_.instruments.push_back(def);
    }

    // The sound comes from instrument= or from the track named by echo=, and both must already be
    // defined. If both are given, the later one decides the instrument.
    void Track(const std::vector<std::string>& w) {
        TrackDef def;
        def.name = NewName(w, "a track");
        def.where = where_;
        if (score_.FindTrack(def.name))
            Fail(where_, "track \"" + def.name + "\" is defined twice");
        for (size_t i = 2; i < w.size(); ++i) {
            auto [key, value] = SplitKeyValue(w[i], where_);
            if (key == "instrument") {
                if (!score_.FindInstrument(value))
                    FailUndefined(where_, "no instrument \"" + value + "\" is defined above");
                def.instrument = value;
            } else if (key == "voices") {
                def.voices = ToInt(value, where_, 1, 16, "voices");
            } else if (key == "pan") {
                def.pan = ToInt(value, where_, 0, 64, "pan");
            } else if (key == "width") {
                def.width = ToInt(value, where_, 0, 32, "width");
            } else if (key == "volume") {
                def.volume = ToInt(value, where_, 0, 64, "volume");
            } else if (key == "note") {
                def.note = ParseNoteName(value);
                if (def.note < 0)
                    Fail(where_, "\"" + value + "\" is not a note");
            } else if (key == "echo") {
                const TrackDef* source = score_.FindTrack(value);
                if (!source)
                    FailUndefined(where_, "no track \"" + value + "\" is defined above to echo");
                def.echoOf = value;
                def.instrument = source->instrument;
            } else if (key == "delay") {
                def.delay = ToInt(value, where_, 1, 64, "delay");
            } else if (key == "level") {
                def.level = ToDouble(value, where_, "level");
                if (def.level < 0 || def.level > 1)
                    Fail(where_, "level must be between 0 and 1");
            } else {
                Fail(where_, "unknown track setting \"" + key +
                                 "\" (instrument, voices, pan, width, volume, note, echo, delay, "
                                 "level)");
            }
        }
        if (def.instrument.empty())
            Fail(where_, "track \"" + def.name + "\" needs instrument=NAME or echo=TRACK");
        // A delay that was given is at least 1, so 0 can only mean that the key is absent.
        if (!def.echoOf.empty() && def.delay == 0)
            Fail(where_, "echo track \"" + def.name + "\" needs delay=ROWS");
        score_.tracks.push_back(def);
    }

    // Adds the pattern and opens it, so that Run treats the lines up to "end" as track lines. The
    // length may be given as rows or bars; if both are there, the later one counts.
    void Pattern(const std::vector<std::string>& w) {
        PatternDef def;
        def.name = NewName(w, "a pattern");
        def.where = where_;
        if (score_.FindPattern(def.name))
            Fail(where_, "pattern \"" + def.name + "\" is defined twice");
        for (size_t i = 2; i < w.size(); ++i) {
            auto [key, value] = SplitKeyValue(w[i], where_);
            if (key == "rows") {
                def.rows = ToInt(value, where_, 1, kMaxRows, "rows");
            } else if (key == "bars") {
                // Uses the rows per bar known at this point, so a "bar" directive must come first
                // to have effect. With 16 rows per bar, bars=4 gives 64 rows and the limit is 256
                // bars.
                def.rows = ToInt(value, where_, 1, kMaxRows / score_.rowsPerBar, "bars") *
                           score_.rowsPerBar;
            } else if (key == "tempo") {
                def.tempo = ToInt(value, where_, 32, 255, "tempo");
            } else if (key == "global") {
                // "128>64" is a ramp from 128 to 64. Without an arrow, substr takes the whole
                // value and both ends are the same.
                size_t arrow = value.find('>');
                def.globalFrom = ToInt(value.substr(0, arrow), where_, 0, 128, "global");
                def.globalTo = arrow == std::string::npos
                                   ? def.globalFrom
                                   : ToInt(value.substr(arrow + 1), where_, 0, 128, "global");
            } else {
                Fail(where_, "unknown pattern setting \"" + key + "\" (rows, bars, tempo, global)");
            }
        }
        if (def.rows == 0)
            Fail(where_, "pattern \"" + def.name + "\" needs rows=N or bars=N");
        // Patterns are only added outside a pattern, so this pointer stays valid
        // until the pattern's "end".
        score_.patterns.push_back(def);
        pattern_ = &score_.patterns.back();
    }

    void FlushPatternLine() {
        if (pending_.empty())
            return;
        // Errors should name the line where the waiting text began, not the one just read, so
        // where_ is exchanged during the call.
        Where here = where_;
        where_ = pendingWhere_;
        PatternLine(pending_);
        where_ = here;
        pending_.clear();
    }

    // Checks the line fully before it adds any event. Run must have a pattern open, and w[0] must
    // be the track's word.
    void PatternLine(const std::vector<std::string>& w) {
        // TRACK[:SCALE] items...; SCALE (0..64) scales every volume of the line.
        std::string name = w[0];
        int scale = 64;
        if (size_t colon = name.find(':'); colon != std::string::npos) {
            scale = ToInt(name.substr(colon + 1), where_, 0, 64, "a line's volume");
            name = name.substr(0, colon);
        }
        const TrackDef* track = score_.FindTrack(name);
        if (!track)
            FailUndefined(where_,
                          "no track \"" + name + "\" (or a missing \"end\" before this line)");
        if (!track->echoOf.empty())
            Fail(where_, "track \"" + name + "\" is an echo and plays what its source plays");
        // This must come before lines[name] below, which creates the entry.
        if (pattern_->lines.count(name))
            Fail(where_,
                 "track \"" + name + "\" has two lines in pattern \"" + pattern_->name + "\"");
        std::vector<Item> items = ReadItems(w, 1, where_);
        int length = 0;
        for (const Item& item : items) {
            // Voice numbers follow the notes' places in the chord, so a track needs a voice for
            // each note.
            if (item.kind == Item::Note && static_cast<int>(item.notes.size()) > track->voices)
                Fail(where_, "a chord of " + std::to_string(item.notes.size()) +
                                 " notes on track \"" + name + "\", which has " +
                                 std::to_string(track->voices) + " voice(s)");
            length += item.length;
        }
        // A line of bar signs alone, or just the track's name, has no items. Without this stop,
        // items.back() would have nothing to return and the repeat loop below would never advance.
        if (length == 0)
            Fail(where_, "the line is empty");
        // The last item may ring on past the pattern's end, into the next one.
        if (length - items.back().length >= pattern_->rows)
            Fail(where_, "the line is " + std::to_string(length) + " rows long; pattern \"" +
                             pattern_->name + "\" has " + std::to_string(pattern_->rows));
        // A shorter line repeats until the pattern is full.
        std::vector<NoteEvent>& events = pattern_->lines[name];
        // In a 64-row pattern a 16-row line starts at 0, 16, 32 and 48. A 10-row line starts for
        // the last time at 60, and its items from row 64 on are dropped.
        for (int start = 0; start < pattern_->rows; start += length) {
            int row = start;
            for (const Item& item : items) {
                if (row >= pattern_->rows)
                    break;
                AddEvents(item, row, scale, *track, events);
                row += item.length;
            }
        }
    }

    static void AddEvents(const Item& item, int row, int scale, const TrackDef& track,
                          std::vector<NoteEvent>& events) {
        // Adding 32 rounds to the nearest step: 52 at scale 40 is 2112 / 64 = 33. Two values up to
        // 64 can't give more than 64.
        int volume = (item.volume * scale + 32) / 64;
        switch (item.kind) {
        case Item::Rest:
            return;
        case Item::Hit:
            // A hit sounds on the first voice with the track's note. Length 0 means no release is
            // due, although the item takes one row in the line.
            events.push_back({row, 0, EventKind::Note, track.note, volume, 0});
            return;
        case Item::Off:
        case Item::Cut:
            // A release or cut names no voice, so it goes to all voices of the track.
            for (int v = 0; v < track.voices; ++v)
                events.push_back(
                    {row, v, item.kind == Item::Off ? EventKind::Off : EventKind::Cut, 0, 0, 0});
            return;
        case Item::Note:
            // Voices beyond the chord get no event. The length isn't cut at the pattern's end,
            // which lets a last note ring on into the next pattern.
            for (size_t v = 0; v < item.notes.size(); ++v)
                events.push_back({row, static_cast<int>(v), EventKind::Note, item.notes[v], volume,
                                  item.length});
            return;
        }
    }

    // Order lines add up, within a file and across files, and orderWhere keeps the first one's
    // place. "verse*2" puts the name in twice, so later code sees no repeat counts.
    void Order(const std::vector<std::string>& w) {
        if (score_.order.empty())
            score_.orderWhere = where_;
        for (size_t i = 1; i < w.size(); ++i) {
            std::string name = w[i];
            int repeat = 1;
            if (size_t star = name.find('*'); star != std::string::npos) {
                repeat = ToInt(name.substr(star + 1), where_, 1, 64, "a repeat count");
                name = name.substr(0, star);
            }
            if (!score_.FindPattern(name))
                FailUndefined(where_, "no pattern \"" + name + "\" is defined above");
            for (int r = 0; r < repeat; ++r)
                score_.order.push_back(name);
        }
    }

    Score score_;
    Where where_;
    // Null outside a pattern; otherwise it points into score_.patterns, and Run uses it to tell
    // directives from track lines.
    PatternDef* pattern_ = nullptr;
    std::vector<std::string> pending_; // a pattern line, with its indented continuations
    Where pendingWhere_;
};

} // namespace

// Gives null for an unknown name. The pointer leads into the vector, so it mustn't be kept while
// instruments are added; the two lookups below work the same way.
const InstrumentDef* Score::FindInstrument(const std::string& name) const {
    for (const InstrumentDef& i : instruments)
        if (i.name == name)
            return &i;
    return nullptr;
}

const TrackDef* Score::FindTrack(const std::string& name) const {
    for (const TrackDef& t : tracks)
        if (t.name == name)
            return &t;
    return nullptr;
}

const PatternDef* Score::FindPattern(const std::string& name) const {
    for (const PatternDef& p : patterns)
        if (p.name == name)
            return &p;
    return nullptr;
}

// Takes a capital A to G, an optional # or b and one octave digit, and gives -1 for anything else.
// C4 is (4 + 1) * 12 + 0 = 60 and Bb2 is 3 * 12 + 10 = 46. The top note is B8, 119.
int ParseNoteName(const std::string& text) {
    static const int semitones[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (text.size() < 2 || text[0] < 'A' || text[0] > 'G')
        return -1;
    int note = semitones[text[0] - 'A'];
    size_t i = 1;
    if (text[i] == '#') {
        ++note;
        ++i;
    } else if (text[i] == 'b') {
        --note;
        ++i;
    }
    // The digit must be the last character. For "C#" the size test fails first, so text[i] isn't
    // read past the end.
    if (i + 1 != text.size() || !std::isdigit(static_cast<unsigned char>(text[i])))
        return -1;
    int octave = text[i] - '0';
    // The sign may carry the note over the octave's edge: Cb4 is 59, the same as B3.
    int value = (octave + 1) * 12 + note;
    return value >= 0 && value <= 119 ? value : -1;
}

// Works on its own copy of the score, so a failed read leaves the caller's untouched. A setting
// such as the tempo replaces the one from an earlier file, while definitions and order lines are
// added.
Score ParseScoreText(const std::string& text, const std::string& fileName, Score score) {
    score.files.push_back(fileName);
    return Parser(std::move(score), fileName).Run(text);
}

Score ParseScoreFiles(const std::vector<std::string>& paths) {
    std::vector<std::pair<std::string, std::string>> pending; // path, text
    // All files are loaded before any is parsed, so an unreadable path is reported first and later
    // rounds work from memory.
    for (const std::string& path : paths) {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            throw ScoreError(path + ": cannot be read: " + std::strerror(errno));
        std::stringstream text;
        text << in.rdbuf();
        pending.emplace_back(path, text.str());
    }
    // Each round reads the first file, in the order given, whose names are all defined
    // by the files read before it; a file that fails otherwise stops it all. When no
    // file can be read next, the first one's error says what is missing.
    Score score;
    // Each round takes one file off the list or throws, so this ends. If the first file orders a
    // pattern from the second, round one reads the second and round two the first.
    while (!pending.empty()) {
        std::string firstError;
        bool read = false;
        for (auto file = pending.begin(); file != pending.end(); ++file) {
            try {
                // The assignment happens only when the whole file was read, so a failed try leaves
                // no half-read definitions to clash with the next one.
                score = ParseScoreText(file->second, file->first, score);
                // Erasing makes the iterators invalid, so the loop must be left at once; the next
                // round starts again from the first file left.
                pending.erase(file);
                read = true;
                break;
            } catch (const ScoreError& error) {
                if (!error.undefinedName)
                    throw;
                if (firstError.empty())
                    firstError = error.what();
            }
        }
        if (!read)
            throw ScoreError(firstError);
    }
    return score;
}

} // namespace song
