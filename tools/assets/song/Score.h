#pragma once
// The score as the musician writes it: instruments with their synthesis
// settings, tracks (channels), patterns of note lines, and the order.

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace song {

// An error in a score file, carrying "file:line: what" so it can be fixed.
// undefinedName marks a use of something no file read so far defines, which another
// file read first may define.
class ScoreError : public std::runtime_error {
public:
    explicit ScoreError(const std::string& what, bool undefined = false)
        : std::runtime_error(what), undefinedName(undefined) {}
    bool undefinedName;
};

struct Where {
    std::string file;
    int line = 0;
    std::string Text() const { return file + ":" + std::to_string(line); }
};

struct Envelope {
    bool enabled = false;
    double attack = 0.0;  // seconds to full level
    double decay = 0.0;   // seconds from full level to the sustain level
    double sustain = 1.0; // 0..1, held until note off
    double release = 0.1; // seconds from the sustain level to silence after note off
};

enum class NewNoteAction { Cut = 0, Continue = 1, Off = 2, Fade = 3 };

struct InstrumentDef {
    std::string name;
    std::string synth;                    // a kind from the synthesiser's table
    std::map<std::string, double> params; // synthesis settings named by the kind
    int volume = 64;                      // 0..64, scales every note of the instrument
    NewNoteAction nna = NewNoteAction::Cut;
    Envelope envelope;
    Where where;
};

struct TrackDef {
    std::string name;
    std::string instrument;
    int voices = 1;     // channels the track spreads its chords over
    int pan = 32;       // 0 left .. 64 right
    int width = 0;      // the voices spread this far either side of pan
    int volume = 64;    // channel volume 0..64
    int note = 60;      // the note a grid hit plays (60 = C4, middle C)
    std::string echoOf; // when set, this track repeats that track's first voice
    int delay = 0;      // echo delay in rows
    double level = 0.5; // echo volume relative to the source
    Where where;
};

enum class EventKind { Note, Off, Cut };

struct NoteEvent {
    int row = 0;   // within the pattern
    int voice = 0; // within the track
    EventKind kind = EventKind::Note;
    int note = 0;    // 0..119, 60 = C4
    int volume = 64; // 0..64
    int length = 0;  // rows until the note is released; 0: never (one-shot hit)
};

struct PatternDef {
    std::string name;
    int rows = 0;
    int tempo = 0;       // 0: keep the current tempo
    int globalFrom = -1; // global volume ramp over the pattern, -1: none
    int globalTo = -1;
    std::map<std::string, std::vector<NoteEvent>> lines; // by track name
    Where where;
};

struct Score {
    std::string title = "untitled";
    int tempo = 125;
    int speed = 6;
    int rowsPerBar = 16;
    int globalVolume = 128;
    int mixVolume = 48;
    int separation = 128;
    std::vector<InstrumentDef> instruments;
    std::vector<TrackDef> tracks;
    std::vector<PatternDef> patterns;
    std::vector<std::string> order; // pattern names, repeats written out
    Where orderWhere;
    std::vector<std::string> files; // the score files read, in the order they were read

    const InstrumentDef* FindInstrument(const std::string& name) const;
    const TrackDef* FindTrack(const std::string& name) const;
    const PatternDef* FindPattern(const std::string& name) const;
};

} // namespace song
