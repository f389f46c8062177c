#pragma once
// The reader screen's drawing steps: button highlights, centre menu, line
// bands, page text, scroll bar and the program's own cursor. The reader frame
// (src/app) calls them in that order over the skin; each takes only the parts
// it draws from.
#include <cstdint>
#include <limits>

#include "content/issue_content.h"
#include "content/page_loader.h"
#include "render/font.h"
#include "render/framebuffer.h"
#include "render/reader_geometry.h"

// What the screen is drawn for: the pointer and the user's choices. Written by
// the reader input once per frame, read by the drawing.
struct ReaderInput {
    int mouse_x = 0;       // Framebuffer pixels, sampled once per frame, clamped to 1..789
    int mouse_y = 0;       // clamped to 1..589
    int mouse_button = 0;  // left button as sampled: 1 pressed
    int click_latch = 0;   // 1 from the frame a press was taken until the button is seen released
    int active_skin = 1;   // 1 Grunge, any other value Carbon
    int menu_set = 2;      // 1 charts menu, 2 articles menu
};

// The centre menu's ten cells for menu_set 1 and 2: left column rows 1..5,
// right column rows 1..4, then the menu switch (right column, row 5), whose
// selection flag is entry 21.
constexpr int MENU_SWITCH = 21;
constexpr int MENU_CELLS = 10;
constexpr int menu_cell_entry[3][MENU_CELLS] = {
    {},
    {1, 2, 3, 4, 5, 6, 7, 8, 9, MENU_SWITCH},
    {11, 13, 14, 15, 16, 17, 18, 19, 20, MENU_SWITCH},
};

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

constexpr int RAINBOW_BAND = 8;  // the line code of the drifting rainbow

// A line code's number value: a text that is not a number counts as 0.
int band_code(char line_code);
// The centre row of the band of view row `row`, or -1 where it is not drawn.
int line_band_centre(const LoadedPage& page, int row);
// The menu's hover bar under the mouse: 1..5 left column, 6..10 right, 0 none.
int hovered_menu_bar(const ReaderInput& input);
// Whether the mouse is on the hover bar of row r (0..4) of the column at x.
bool menu_bar_hovered(const ReaderInput& input, int x, int r);
// The scroll bar thumb's top row, or -1 for a page without one.
int scroll_thumb_top(const LoadedPage& page);

// Button i's rectangle in the given skin.
const ButtonRect& button_rect(const Buttons& buttons, int active_skin, int i);
// The mouse strictly inside button i: a point on its edge is outside. Used by
// the clicks and by the hover glow alike.
bool button_hit(const Buttons& buttons, const ReaderInput& input, int i);

// Highlights of selected buttons and the hover glow of the others, drawn as
// it is after this frame's fall (update_buttons) and before its rise.
void draw_buttons(Framebuffer& fb, const Buttons& buttons, const ReaderInput& input);
// After the buttons are drawn: the normal cursor, then each glow's fall (-3)
// and, for a hovered button that is not selected, the hover cursor and, unless
// the click latch is held, the rise (+10, up to 125).
void update_buttons(Buttons& buttons, const ReaderInput& input, ReaderScreen& screen);
// Title, labels, hover and selection bars, and the two rainbow rules.
// anim_clock: the reader's animation time, 1/250 s units. The screen holds
// the frame's rainbow colours, worked out once for every rainbow drawn.
void draw_menu(Framebuffer& fb, const Font& font, const Menu& menu, const ReaderInput& input, ReaderScreen& screen,
               double anim_clock);
// After the menu is drawn: a hovered menu row shows the hover cursor.
void update_menu(ReaderScreen& screen, const ReaderInput& input);
// The line-code bands of the 33 view rows from page line `top`.
void draw_line_bands(Framebuffer& fb, const LoadedPage& page, ReaderScreen& screen, double anim_clock, int top);
// The glyphs of the 33 view rows from page line `top`.
void draw_page_text(Framebuffer& fb, const Font& font, const LoadedPage& page, int active_skin, int top);
// The thumb, 361 pixels of travel; only for pages of more than 33 lines.
void draw_scroll_bar(Framebuffer& fb, const LoadedPage& page, const ReaderScreen& screen, int active_skin);
// Hover, drag (352 pixels per page length) and glow of the scroll bar.
void update_scroll_bar(ReaderScreen& screen, LoadedPage& page, const ReaderInput& input);
// The CURSOR_SIZE x CURSOR_SIZE cursor with its hot spot, the top-left pixel, at (x, y).
void draw_cursor(Framebuffer& fb, const ReaderScreen& screen, const CursorImages& cursors, int x, int y);
