// The nine centred info lines: shadow, white highlight, flowing face colour.
#include "intro/glyph_columns.h"
#include "intro/intro.h"

namespace {

constexpr int LAST_ROW = SCREEN_HEIGHT - 1;
constexpr int LAST_COLUMN = SCREEN_WIDTH - 1;

unsigned char upper(unsigned char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<unsigned char>(ch - 32) : ch; }

// 32 bits of font row r from font column g on: bit c is column g + c.
uint64_t font_row(const IntroFont& font, int r, int g) {
    const uint64_t* words = font.row_bits[r] + g / 64;
    const int shift = g % 64;
    const uint64_t bits = shift ? words[0] >> shift | words[1] << (64 - shift) : words[0];
    return bits & 0xFFFFFFFFu;
}

// Glyph columns c with lo <= x + c <= hi.
uint64_t column_window(int x, int lo, int hi) { return row_window(x, lo, hi); }

}  // namespace

void draw_info_glyph(Framebuffer& fb, const Intro& intro, int g, int x, int y) {
    if (g < 0 || g > INTRO_FONT_WIDTH - INTRO_GLYPH_SIZE) return;
    // Only font columns on 1..799 are drawn; the shadow lies one column
    // right, so its last is 798: column 800 would be the next row's first.
    const uint64_t drawn = column_window(x, 1, LAST_COLUMN);
    const uint64_t shadowed = column_window(x, 1, LAST_COLUMN - 1);
    // Screen row y + r holds the face of font row r, the highlight (up and
    // left) of row r + 1 and the shadow (down and right) of row r - 1; bit b
    // is screen column x - 1 + b. The face wins over the highlight, the
    // highlight over the shadow.
    for (int r = -1; r <= INTRO_GLYPH_SIZE; ++r) {
        const int row = y + r;
        if (row < 0 || row > LAST_ROW) continue;
        const uint64_t face = r >= 0 && r < 32 ? (font_row(intro.font, r, g) & drawn) << 1 : 0;
        const uint64_t highlight = r + 1 < 32 ? font_row(intro.font, r + 1, g) & drawn & ~face : 0;
        const uint64_t shadow = r >= 1 ? (font_row(intro.font, r - 1, g) & shadowed) << 2 & ~face & ~highlight : 0;
        paint_row(fb, x - 1, row, shadow, 0x444444);
        paint_row(fb, x - 1, row, highlight, 0xFFFFFF);
        paint_row(fb, x - 1, row, face, intro.tables.info_colours[row]);  // a colour for every screen row
    }
}

void draw_info_line(Framebuffer& fb, const Intro& intro, const std::string& text, int y) {
    // Centred on the whole text, even the characters that are not drawn.
    int x = 400 - 16 * static_cast<int>(text.size());
    for (const char ch : text) {
        const int g = (upper(static_cast<unsigned char>(ch)) - 32) * INTRO_GLYPH_SIZE;
        if (g < 0 || g >= INTRO_FONT_WIDTH) continue;
        draw_info_glyph(fb, intro, g, x, y);
        x += INTRO_GLYPH_SIZE;
    }
}

void draw_intro_info(Framebuffer& fb, const Intro& intro, const std::string (&lines)[10]) {
    for (int i = 1; i <= 9; ++i) draw_info_line(fb, intro, lines[i], 33 * i + 60);
}
