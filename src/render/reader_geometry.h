#pragma once
// Where the reader screen's parts stand, named once for the drawing, the hit
// tests and the row planning. Rows and columns are Framebuffer pixels;
// "left < x < right" bounds are strict, as the hit tests use them.

// The centre menu: two columns of five rows, 12 pixels apart. Text and
// selection bars start at the row's top, hover bars one row lower; all menu
// text, and the song scroller's, is clipped to x 146..649, y 40..145.
constexpr int MENU_COLUMN_X[2] = {148, 402};
constexpr int MENU_ROWS = 5;
constexpr int MENU_TOP = 60;  // row 1's text
constexpr int MENU_ROW_PITCH = 12;
constexpr int MENU_BAR_WIDTH = 245;  // hover and selection bars: x .. x + 245
constexpr int MENU_BAR_HEIGHT = 10;
constexpr int MENU_CLIP_LEFT = 146, MENU_CLIP_RIGHT = 649, MENU_CLIP_TOP = 40, MENU_CLIP_BOTTOM = 145;
constexpr int MENU_TITLE_Y = 42, MENU_TITLE_CENTRE = 404;  // 9 pixels per character either side
constexpr int MENU_RULE_ROWS[2] = {57, 122};               // centre rows of the two rainbow rules
constexpr int MENU_RULE_LEFT = 144, MENU_RULE_COLUMNS = 508;
// A click hits a cell when column x - 2 < mouse_x < column x - 2 + 245 and
// row top < mouse_y < row top + 12.
constexpr int MENU_CELL_INSET = 2;
constexpr int MENU_CELL_WIDTH = 245;
constexpr int MENU_CELL_HEIGHT = 12;
inline int menu_row_top(int r) { return MENU_TOP + MENU_ROW_PITCH * r; }  // r = 0..4

// The text area: 33 view rows of 12 pixels whose glyph tops start at row 175
// (plus scroll_offset), 81 columns of 9 from x 23. Glyphs show from row 193
// to the skin's text_panel_bottom (skin.h), opaque ones to 569; a band is
// drawn where its centre row lies strictly between 192 and 569.
constexpr int TEXT_TOP = 175;
constexpr int TEXT_LEFT = 23;
constexpr int TEXT_LINE_PITCH = 12;
constexpr int TEXT_BAND_TOP = 193;     // first row a glyph shows on
constexpr int TEXT_BAND_BOTTOM = 569;  // the last row opaque glyphs paint; band centres lie above it
constexpr int TEXT_CLIP_LEFT = 0, TEXT_CLIP_RIGHT = 800;
constexpr int LINE_BAND_X = 20, LINE_BAND_WIDTH = 750;
constexpr int TEXT_AREA_TOP = TEXT_BAND_TOP - 1;  // the top row of a band centred on 193

// The scroll bar. Its track is hot for TRACK_LEFT + dx < mouse_x <
// TRACK_RIGHT + dx and TRACK_TOP < mouse_y < TRACK_BOTTOM (dx the skin's); a
// drag maps mouse_y - TRACK_TOP onto the page at 352 pixels per page length.
// The thumb, 20 rows high, travels 361 pixels from row 195.
constexpr int SCROLL_TRACK_LEFT = 775, SCROLL_TRACK_RIGHT = 791;
constexpr int SCROLL_TRACK_TOP = 200, SCROLL_TRACK_BOTTOM = 561;
constexpr double SCROLL_DRAG_PIXELS = 352.0;
constexpr int THUMB_TOP = 195;
constexpr double THUMB_TRAVEL = 361.0;
constexpr int THUMB_HEIGHT = 20;  // rows ty .. ty + 19; its columns are the skin's

// The song scroller: one line from x 146 (less its pixel offset), in the
// menu's clip rectangle, on the skin's song_scroller_top.
constexpr int SCROLLER_LEFT = MENU_CLIP_LEFT;

// The 40 note bars: 12 pixels per bar from x 157, of which columns 1..11 are
// drawn; tops between the ceiling and the base row, drawn the skin's
// bar_shift rows lower.
constexpr int BAR_COUNT = 40;
constexpr int BAR_PITCH = 12;
constexpr int BAR_LEFT = 157;
constexpr int BAR_BASE = 147;
constexpr int BAR_CEILING = 131;

// The mouse is clamped so the whole 11 x 11 cursor stays on the screen; the
// cursor is drawn only for 0 < x < 792 and 0 < y < 592.
constexpr int MOUSE_X_MAX = 789, MOUSE_Y_MAX = 589;
constexpr int CURSOR_X_LIMIT = 792, CURSOR_Y_LIMIT = 592;
