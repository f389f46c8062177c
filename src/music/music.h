#pragma once
// The reader's music: the four XM tunes, the song scroller and the note bars.
#include <cstdint>
#include <string_view>

#include "content/issue_content.h"
#include "music/xm_player.h"
#include "render/font.h"
#include "render/framebuffer.h"
#include "render/reader_geometry.h"
#include "render/skin.h"

constexpr int SCROLLER_CHARS = 58;  // characters handed to draw_text per frame

struct Music {
    const uint8_t* xm_images[5] = {};  // 1..4
    int32_t xm_sizes[5] = {};          // bytes, worked out at start-up
    int song_channels = 0;             // channel count of the module started last
    int current_song = 1;              // 1..4: which credit the scroller shows
    int song_scroll_index = 1;         // 1-based first character in the scroller window
    double song_scroll_pos = 0.0;      // pixels the window moved left, 0..10, whole numbers
    double bar_top[BAR_COUNT] = {};    // top row of each bar before the skin's shift; 147 is the base
};

// Start-up: the module table and its sizes.
void record_xm_modules(Music& music);
// Start-up: every bar at rest.
void reset_bars(Music& music);
// Stop, free, load and play song n (1..4); a module that fails to load leaves
// no module and song_channels 0. Called when the reader starts and by MUSIC n.
void start_song(Music& music, XmPlayer& xm, int n);

// The note bars, each reader frame unless muted: bump from the channels heard
// now, sink, then draw.
void spectrum_frame(Framebuffer& fb, Music& music, const XmPlayer& xm, int active_skin);
// Pushes the bar of each channel's note (46..83 drive bars 1..38) and its neighbours.
void bump_bars(Music& music, const XmPlayer& xm);
// Holds every bar at the ceiling and sinks it by 2 rows.
void sink_bars(Music& music);
// Draws every bar in the skin's colours, its bar_shift rows lower.
void draw_bars(Framebuffer& fb, const Music& music, int active_skin);

// The song scroller, each reader frame, muted or not: draws the window of the
// current song's text; advance_song_scroller then moves it one pixel left.
void draw_song_scroller(Framebuffer& fb, const Font& font, const Music& music, std::string_view text, int active_skin);
void advance_song_scroller(Music& music, std::string_view text);
// The scroller text of the current song (song 1's when current_song is out of range).
std::string_view song_scroll_text(const Music& music, const IntroTexts& texts);
