// The wave scroller: large letters riding a double sine wave from right to
// left, each column at its own height, with an upside-down mirror image on a
// flatter wave below that fades to black before the bottom edge. A lower-case
// a in the text is a blank that holds the scroller still for four seconds.
#include <algorithm>
#include <cmath>

#include "intro/glyph_columns.h"
#include "intro/intro.h"

namespace {

constexpr int LAST_ROW = SCREEN_HEIGHT - 1;
constexpr int LAST_COLOUR_ROW = 630;
constexpr int MIRROR_ROW_LIMIT = 597;  // mirror rows only while Ym + r < 598
constexpr int WINDOW_CHARACTERS = 28;
constexpr double MAX_STEP = 5.0;  // 1/250 s units: a slow frame moves 5 pixels only
constexpr double PAUSE_SECONDS = 4.0;
constexpr char PAUSE_MARKER = 'a';

// Rows r a pass may draw from top row y: its pixel row y + r + dy on screen
// and its colour row y + r + dc inside the 631-entry table.
uint32_t pass_rows(int y, int dy, int dc) {
    if (y >= 20 && y <= LAST_ROW - 32) return ~0u;  // the waves' usual case: every row fits both
    return row_window(y + dy, 0, LAST_ROW) & row_window(y + dc, 0, LAST_COLOUR_ROW);
}

// What one pass puts into one screen column: the glyph column's set rows
// from row top on, in one colour rule.
struct ColumnPass {
    uint32_t rows;
    int top;
    Paint paint;
};

// A screen column gets three passes of a glyph, in this order: one from the
// column to its left (drawn down and right), one from the column to its
// right (up and left) and one from its own column; a later pass wins. Each
// pixel is written once.
void resolve_column(Framebuffer& fb, int x, const ColumnPass& from_left, const ColumnPass& from_right,
                    const ColumnPass& own) {
    int base = 1 << 30, end = -(1 << 30);
    for (const ColumnPass* p : {&from_left, &from_right, &own}) {
        if (!p->rows) continue;
        base = std::min(base, p->top);
        end = std::max(end, p->top);
    }
    if (end < base) return;  // nothing to draw here
    if (end - base > 32) {   // far apart: plain overdraw in pass order
        paint_column(fb, x, from_left.top, from_left.rows, from_left.paint);
        paint_column(fb, x, from_right.top, from_right.rows, from_right.paint);
        paint_column(fb, x, own.top, own.rows, own.paint);
        return;
    }
    const auto placed = [base](const ColumnPass& p) { return p.rows ? uint64_t{p.rows} << (p.top - base) : 0; };
    const uint64_t c = placed(own);
    const uint64_t b = placed(from_right) & ~c;
    const uint64_t a = placed(from_left) & ~c & ~b;
    paint_column(fb, x, base, a, from_left.paint);
    paint_column(fb, x, base, b, from_right.paint);
    paint_column(fb, x, base, c, own.paint);
}

// Screen column X is drawn from glyph column X - x when that lies in 0..31
// and X in 1..798.
bool drawn_column(int X, int x) { return X >= 1 && X <= SCREEN_WIDTH - 2 && X - x >= 0 && X - x <= 31; }

// The mirror image: font rows upside down on the flatter wave, only while
// Ym + r < 598, colours from mirror_colours by row (+20 down-right, -20 up-left).
ColumnPass mirror_pass(const Intro& intro, int g, int x, int X, int dy, int dc) {
    if (!drawn_column(X, x)) return {0, 0, {nullptr, 0, 0}};
    const int ym = intro.tables.mirror_wave_y[X];
    const uint32_t rows =
        intro.font.mirror_rows[g + X - x] & pass_rows(ym, dy, dc) & row_window(ym, -SCREEN_HEIGHT, MIRROR_ROW_LIMIT);
    return {rows, ym + dy, {intro.tables.mirror_colours, dc - dy, 0}};
}

// The glyph itself on the wave: shadow, highlight, face by row.
ColumnPass glyph_pass(const Intro& intro, int g, int x, int X, int dy, Paint paint) {
    if (!drawn_column(X, x)) return {0, 0, paint};
    const int yg = intro.tables.scroll_wave_y[X];
    const int dc = paint.table ? 0 : dy;  // solid passes read no table
    return {intro.font.column_rows[g + X - x] & pass_rows(yg, dy, dc), yg + dy, paint};
}

int glyph_of(char ch) {
    if (ch == PAUSE_MARKER) return 0;  // the marker shows as the empty space glyph
    const unsigned char code =
        ch >= 'a' && ch <= 'z' ? static_cast<unsigned char>(ch - 32) : static_cast<unsigned char>(ch);
    return (code - 32) * INTRO_GLYPH_SIZE;
}

}  // namespace

void draw_scroller_glyph(Framebuffer& fb, const Intro& intro, int g, int x) {
    if (g < 0 || g > INTRO_FONT_WIDTH - INTRO_GLYPH_SIZE) return;
    const int first = x - 1 > 0 ? x - 1 : 0;
    const int last = x + 32 < SCREEN_WIDTH - 1 ? x + 32 : SCREEN_WIDTH - 1;
    // All mirror passes come before the glyph passes, so a column's mirror
    // pixels may be resolved first and its glyph pixels painted over them.
    const Paint shadow{nullptr, 0, 0x444444}, highlight{nullptr, 0, 0xFFFFFF};
    const Paint face{intro.tables.scroll_colours, 0, 0};
    for (int X = first; X <= last; ++X) {
        resolve_column(fb, X, mirror_pass(intro, g, x, X - 1, 1, 20), mirror_pass(intro, g, x, X + 1, -1, -20),
                       mirror_pass(intro, g, x, X, 0, 0));
        resolve_column(fb, X, glyph_pass(intro, g, x, X - 1, 1, shadow), glyph_pass(intro, g, x, X + 1, -1, highlight),
                       glyph_pass(intro, g, x, X, 0, face));
    }
}

void draw_scroller_text(Framebuffer& fb, const Intro& intro, std::string_view window, int x) {
    for (const char ch : window) {
        const int g = glyph_of(ch);
        if (g < 0 || g >= INTRO_FONT_WIDTH) continue;  // outside space..Z: no glyph, no room
        draw_scroller_glyph(fb, intro, g, x);
        x += INTRO_GLYPH_SIZE;
    }
}

void draw_intro_scroller(Framebuffer& fb, Intro& intro, const std::string& text, double intro_step, double now) {
    IntroScroller& s = intro.scroller;
    const double step = intro_step < MAX_STEP ? intro_step : MAX_STEP;
    if (now > s.scroll_pause_until) s.scroll_x -= step;
    // At most one character leaves per frame.
    if (s.scroll_x < -32) {
        s.scroll_index += 1;
        const std::size_t at = static_cast<std::size_t>(s.scroll_index - 1);
        if (at < text.size() && text[at] == PAUSE_MARKER) s.scroll_pause_until = now + PAUSE_SECONDS;
        if (at >= text.size()) s.scroll_index = 1;
        s.scroll_x += 32;
    }
    const std::size_t first = static_cast<std::size_t>(s.scroll_index - 1);
    const std::string_view window =
        first < text.size() ? std::string_view(text).substr(first, WINDOW_CHARACTERS) : std::string_view();
    draw_scroller_text(fb, intro, window, static_cast<int>(std::floor(s.scroll_x)));
}
