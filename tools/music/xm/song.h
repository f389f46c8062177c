// The song model shared by the .xmt reader, the sample synthesiser and the
// XM writer: what one source file says, with every track already expanded
// into pattern cells.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace xmt {

constexpr int NOTE_OFF = 97;  // XM key-off; notes 1..96 are C-0..B-7

// Limits of a source, checked as it is read, before anything is built.
constexpr int MAX_ROWS = 256;  // rows per pattern, so per track
constexpr int MAX_PATTERNS = 256;
constexpr int MAX_ORDERS = 256;
constexpr int MAX_GROUP_DEPTH = 16;  // "{ { ... } }" nesting

// Where a statement or word stands in its source, 1-based.
struct Place {
    int line = 1;
    int column = 1;
};

// One cell as stored in the XM file. Zero fields are empty.
struct Cell {
    int note = 0;        // 0 none, 1..96, 97 key-off
    int instrument = 0;  // 0 none, 1..128
    int volume = 0;      // raw volume column byte (0x10..0x50 = set volume 0..64)
    int effect = 0;      // XM effect number 0..35 (digits, then letters A=10)
    int param = 0;       // effect parameter byte
    bool operator==(const Cell&) const = default;
};

struct Pattern {
    std::string name;
    int rows = 64;
    std::vector<Cell> cells;  // rows x channels, row-major
    const Cell& at(int row, int channel, int channels) const {
        return cells[static_cast<std::size_t>(row * channels + channel)];
    }
};

struct EnvelopePoint {
    int tick = 0;   // ticks from note start
    int value = 0;  // 0..64
};

// How one instrument's single sample is made, and how the player treats it.
struct Instrument {
    int number = 0;  // 1..instrument_count
    std::string name;
    std::string wave;                      // sine, saw, pulse, kick, ...
    std::map<std::string, double> params;  // wave-specific settings
    std::vector<double> harmonics;         // for "organ"
    int volume = 64;                       // default sample volume 0..64
    int panning = 128;
    std::vector<EnvelopePoint> envelope;  // volume envelope, empty = off
    int sustain = -1;                     // envelope point index or -1
    int loop_start = -1, loop_end = -1;   // envelope loop points or -1
    int fadeout = 0;
    int vib_type = 0, vib_sweep = 0, vib_depth = 0, vib_rate = 0;
};

struct Song {
    std::string source_name;            // file name of the .xmt, recorded in the module
    std::string title_key;              // credits key for the module name
    std::string tracker_key;            // credits key for the tracker-name field
    std::vector<std::string> messages;  // text for the names of unused instrument slots
    Place title_place, tracker_place;   // of the keys, for messages about the credits
    std::vector<Place> message_places;
    std::string style;  // the source's own description, for the music article
    int beat_rows = 4;  // rows per beat of the song's rhythm
    int bar_rows = 16;  // rows per bar
    int channels = 4;
    int tempo = 6;
    int bpm = 125;
    int instrument_count = 31;
    std::vector<Instrument> instruments;  // sorted by number
    std::vector<Pattern> patterns;        // file order
    std::vector<int> orders;              // pattern indices
};

}  // namespace xmt
