#pragma once
// A tune in its readable notation (assets/music/sid/FORMAT.md), parsed and
// compiled into the data the 6502 driver (player.asm) reads.
// Used by veldrane_sidtune and by the tests.
#include <cstdint>
#include <string>
#include <vector>

namespace sid {
struct TuneSong {
    int speed1 = 6;                 // ticks per even row (1 tick = 1/50 s)
    int speed2 = 6;                 // ticks per odd row
    int volume = 15;                // master volume 0..15
    int filter = 0;                 // filter program at song start, 0 = none
    std::vector<uint8_t> order[3];  // order list bytes per voice
    int intro_rows = 0;             // rows before the loop point
    int loop_rows = 0;              // rows of the looping part
};

struct CompiledTune {
    std::string credit_key;                // key of the title in credits.txt, e.g. "sid.3"
    int title_line = 1, title_column = 1;  // where the key is written, for messages
    int load_line = 1, load_column = 1;    // where the load address is written
    std::string released;                  // PSID released field
    uint16_t load = 0x1000;                // load address
    bool irq = false;                      // init installs an interrupt handler; play address 0
    bool data_first = false;               // tune data placed before the driver code
    std::vector<TuneSong> songs;
    std::string data_asm;  // acme source of the tune data
    // What the music article may say about the tune.
    std::string style;                           // the source's own description, e.g. "funk vamp"
    int beat_rows = 4;                           // rows per beat of its rhythm
    int bar_rows = 16;                           // rows per bar
    std::vector<std::string> instruments;        // names, in source order
    std::vector<std::string> intro_instruments;  // those struck in song 1's first bar, in source order
};

// Parses and compiles one tune source. Throws std::runtime_error with
// "name:line:column: message" on any error; limits (bracket nesting, repeats,
// songs, wave rows, order lists) are checked before anything is expanded.
CompiledTune compile_tune(const std::string& text, const std::string& name);

// Beats per minute of the tune's rhythm in its first song.
double beats_per_minute(const CompiledTune& tune);

// Seconds of one song from the start to the end of its first pass.
double song_seconds(const TuneSong& song);
// Seconds of the looping part of one song.
double loop_seconds(const TuneSong& song);

}  // namespace sid
