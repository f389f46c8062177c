#pragma once
// The intro's picture: blue gradient, swinging bars, star field, the nine
// info lines and the wave scroller with its mirror image. Called by the
// intro frame (src/app/lifecycle.cpp) in this order: bars, tables, stars,
// info lines, scroller, present, background for the next frame.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "render/framebuffer.h"

constexpr int STAR_COUNT = 300;

struct StarField {
    double star_x[STAR_COUNT + 1] = {};  // 1..300, pixels; x grows and wraps past 800
    double star_y[STAR_COUNT + 1] = {};  // 1..300, pixels, 22..492; set once
};

// The waves and the info colours follow intro_phase; the scroller and mirror
// colours never change and are built on the first rebuild only.
struct IntroTables {
    int32_t scroll_wave_y[801] = {};  // by screen x: top row of a scroller glyph column, 137..483
    int32_t mirror_wave_y[801] = {};  // by screen x: top row of a mirrored column, 514..670
    uint32_t info_colours[631] = {};  // by screen row, 0x00RRGGBB
    uint32_t scroll_colours[631] = {};
    uint32_t mirror_colours[631] = {};  // fades from row 522 to black at 588
    int fixed_colours_built = 0;        // 1 once scroll_colours and mirror_colours are filled
};

constexpr int INTRO_FONT_WIDTH = 1888;  // 59 glyphs of 32 x 32, codes 32 (space) to 90 (Z)
constexpr int INTRO_FONT_HEIGHT = 32;
constexpr int INTRO_GLYPH_SIZE = 32;
constexpr int INTRO_FONT_PIXELS = INTRO_FONT_WIDTH * INTRO_FONT_HEIGHT;

struct IntroFont {
    std::vector<int32_t> intro_font;        // 1888 x 32 palette indices, row by row; sized once
    uint32_t intro_font_colours[256] = {};  // a pixel is set when its entry is not 0
    // The set pixels as bits, made once so the drawing touches set pixels
    // only. By column (the scroller): bit r is font row r, or row 31 - r for
    // the upside-down mirror image. By row (the info lines): bit x of the
    // row's 1888-bit string, with one spare word so 32 bits from any x read
    // inside the array.
    uint32_t column_rows[INTRO_FONT_WIDTH] = {};
    uint32_t mirror_rows[INTRO_FONT_WIDTH] = {};
    uint64_t row_bits[INTRO_FONT_HEIGHT][INTRO_FONT_WIDTH / 64 + 2] = {};
};

struct IntroScroller {
    int scroll_index = 1;             // 1-based first character in the window
    double scroll_x = 0.0;            // x of that character, pixels, -32..0
    double scroll_pause_until = 0.0;  // seconds_clock time until which the scroller stands still
};

struct Intro {
    StarField stars;
    IntroTables tables;
    IntroFont font;
    IntroScroller scroller;
    bool background_under_bars = false;  // from the second frame on: the first shows the flashes' last picture
};

// The background: row 0 black, rows 1..50 blue falling from 150 to 3, the
// rest black.
uint32_t intro_background_colour(int y);
// Seven upper bars (brighter with i) and seven lower ones in opposite phase,
// swinging with intro_phase (50 units per second). With `on_background` the
// rows no bar covers get the background in the same pass, so each row is
// written once.
void draw_intro_bars(Framebuffer& fb, double intro_phase, bool on_background);
// The rows one frame's blue bars give: a later bar covers an earlier one, so
// each row is filled once, with the colour of the last bar over it.
struct BlueBarRows {
    uint32_t colour[SCREEN_HEIGHT];
    bool covered[SCREEN_HEIGHT] = {};
};
// One bar of 32 full-width rows from row y, blue rising by step per row to
// rows 15/16 and falling back to 0; rows past 599 are cut. Drawn into the
// frame's bar rows, which fill_blue_bars puts on the screen.
void draw_blue_bar(BlueBarRows& rows, int step, int y);
// The covered rows in their bar's colour; with `on_background` the others in
// the intro background.
void fill_blue_bars(Framebuffer& fb, const BlueBarRows& rows, bool on_background);
// Every star at a random place; called once before the sequence is seeded,
// so every run starts with the same field.
void init_star_field(StarField& stars, Random& random);
// Draws each star where it stood and moves it by its layer's speed times
// intro_step (1/250 s units): 150, 300 and 450 pixels per second.
void draw_star_field(Framebuffer& fb, StarField& stars, double intro_step);

// Called once after the display opens. Bytes missing from a short image or
// palette count as 0 (an empty font draws nothing).
void prepare_intro_font(IntroFont& font, const uint8_t* image, std::size_t image_size, const uint8_t* palette,
                        std::size_t palette_size);
// Called every intro frame before the texts are drawn.
void update_intro_tables(IntroTables& tables, double intro_phase);
// The nine lines at rows 93, 126, ... 357; lines is indexed 1..9.
void draw_intro_info(Framebuffer& fb, const Intro& intro, const std::string (&lines)[10]);
// One line centred on its length, upper-cased; characters outside space..Z
// take no room.
void draw_info_line(Framebuffer& fb, const Intro& intro, const std::string& text, int y);
// Shadow, highlight and face of the glyph whose left column is font x g
// (0..1856; a character c is at (c - 32) x 32).
void draw_info_glyph(Framebuffer& fb, const Intro& intro, int g, int x, int y);
// Advances the scroller by intro_step (at most 5) unless paused at now
// (seconds_clock), then draws up to 28 characters from scroll_index.
void draw_intro_scroller(Framebuffer& fb, Intro& intro, const std::string& text, double intro_step, double now);
// Draws the characters of window from x; a lower-case a is a blank cell.
void draw_scroller_text(Framebuffer& fb, const Intro& intro, std::string_view window, int x);
// Glyph g on the wave at x, with its mirror image; columns 1..798 only.
void draw_scroller_glyph(Framebuffer& fb, const Intro& intro, int g, int x);
