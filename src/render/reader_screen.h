#pragma once
// The reader screen of one frame: skin, button highlights, centre menu, line
// bands, page text, scroll bar and the program's own cursor. Called by the
// reader frame in that order; the wipes call redraw_screen.
#include <cstdint>
#include <limits>

struct Veldrane;

constexpr int RAINBOW_COLUMNS = 751;  // the widest rainbow: a line band, x 20..770

// Hover feedback computed while drawing.
struct ReaderScreen {
    int cursor_shape = 1;  // 1 normal colours, 2 hover colours; recomputed every frame
    int scroll_glow = 0;   // 0..125, +5 per frame while the bar is hot, -5 otherwise
    int scroll_drag = 0;   // 1 while the thumb is dragged
    // The rainbow colours of columns 0..rainbow_ready - 1 for rainbow_clock
    // (anim_clock units): the two menu rules and every rainbow band of a frame
    // share them, so the sines run once per column and frame.
    double rainbow_clock = std::numeric_limits<double>::quiet_NaN();
    int rainbow_ready = 0;
    uint32_t rainbow_centre[RAINBOW_COLUMNS] = {};
    uint32_t rainbow_edge[RAINBOW_COLUMNS] = {};
};

// Highlights of selected buttons and the hover glow of the others (+10 per
// hovered frame, -3 per frame, drawn after the fall and before the rise).
void draw_buttons(Veldrane& v);
// Title, labels, hover and selection bars, and the two rainbow rules.
void draw_menu(Veldrane& v);
// The line-code bands of the 33 view rows from page line `top`.
void draw_line_bands(Veldrane& v, int top);
// The glyphs of the 33 view rows from page line `top`.
void draw_page_text(Veldrane& v, int top);
// The thumb, 361 pixels of travel; only for pages of more than 33 lines.
void draw_scroll_bar(Veldrane& v);
// Hover, drag (352 pixels per page length) and glow of the scroll bar.
void update_scroll_bar(Veldrane& v);
// The 11 x 11 cursor with its hot spot, the top-left pixel, at (x, y).
void draw_cursor(Veldrane& v, int x, int y);
// The frame without scroll bar and cursor, as the wipes show it.
void redraw_screen(Veldrane& v);
// The whole reader picture of one frame: redraw_screen, then the scroll bar
// (or the short page's resting offset) and the cursor.
void draw_reader_frame(Veldrane& v);
