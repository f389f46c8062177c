#pragma once
// A tune source after parsing, before it becomes driver data: shared by the
// parser (tune_source.cpp) and the data writer (tune_data.cpp).
#include <cstdint>
#include <string>
#include <vector>

#include "tune_source.h"

namespace sid {
constexpr int NOTE_TOP = 95;  // highest note (b7); c0 = 0, a4 = 57

struct WaveRow {
    int wave = 0;
    int note = 0;  // relative semitones, or absolute note | 0x80
};

struct Instrument {
    std::string name;
    int ad = 0x09, sr = 0x00;
    int pw_start = 0x800, pw_speed = 0, pw_min = 0x100, pw_max = 0xf00;
    int vib_delay = 0, vib_shift = 0, vib_speed = 0;
    int flags = 2;  // hard restart unless "legato"
    int filter = 0;
    std::string filter_name;
    int filter_line = 0, filter_column = 0;  // where filter_name is written
    std::vector<WaveRow> wave;
    int loop = -1;  // -1: hold the last row
    int line = 0;
};

struct FilterProgram {
    int start = 0, speed = 0, limit = 0, mode = 0x10, res = 0, bounce = 0;
};

struct Pattern {
    std::vector<uint8_t> bytes;
    int rows = 0;
    int low = NOTE_TOP, high = 0;  // note range, for transposition checks
};

struct TuneParts {
    std::string name;                     // source name, for messages
    std::vector<Instrument> instruments;  // at most 32
    std::vector<FilterProgram> filters;   // [0] is "filter off"
    std::vector<Pattern> patterns;        // at most 192
};

// The acme source of the tune data that player.asm reads.
std::string tune_data_asm(const TuneParts& parts, const std::vector<TuneSong>& songs);

}  // namespace sid
