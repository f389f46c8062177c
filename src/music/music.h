#pragma once
// The reader's music: the four XM tunes, the song scroller and the note bars.
#include <cstdint>

struct Veldrane;

constexpr int BAR_COUNT = 40;

struct Music {
    const uint8_t* xm_images[5] = {};  // 1..4
    int32_t xm_sizes[5] = {};          // worked out at start-up
    int song_channels = 0;             // channel count of the module started last
    int current_song = 1;              // 1..4: which credit the scroller shows
    int song_scroll_index = 1;         // 1-based first character in the scroller window
    double song_scroll_pos = 0.0;      // pixels the window moved left, 0..10
    double bar_top[BAR_COUNT] = {};    // top row of each bar in Grunge rows; 147 is the base
    uint32_t bar_colours_grunge[601] = {};
    uint32_t bar_colours_carbon[601] = {};
};

// Start-up: the module table and its sizes.
void record_xm_modules(Music& music);
// Start-up: the two bar colour ramps.
void set_bar_colours(Music& music);
void reset_bars(Music& music);
// Stop, free, load and play song n (1..4).
void start_song(Veldrane& v, int n);
// The note bars: bump from the channels heard now, then draw.
void spectrum_frame(Veldrane& v);
void draw_song_scroller(Veldrane& v);
