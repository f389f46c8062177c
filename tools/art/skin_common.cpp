/*
 * Measures and draws text in two fonts, the reader font by palette cells and the mini font by rows
 * of pixel characters, and holds some painting and reduction steps for skins. In each font the
 * width function and the draw function step through the text by the same advances, so a caller can
 * measure first and then centre what it draws. A change to an advance or to the handling of blanks
 * has to be made on both sides.
 */
#include "skins.h"

#include <algorithm>

#include "quantize.h"
#include "source_text.h"

namespace art {
namespace {

// The cell of the mini font glyph for c, or nullptr.
const GlyphDraft* mini_glyph(const GlyphSource& mini, char c) {
    auto it = mini.glyphs[0].find(code_key(static_cast<unsigned char>(c)));
    return it == mini.glyphs[0].end() ? nullptr : &it->second;
}

// The width runs from column 0 to the rightmost inked column, so blank columns on the left count
// and those on the right do not. A glyph without ink gives 0.
int mini_width(const GlyphDraft& g) {
    int w = 0;
    for (const std::string& row : g.rows)
        for (int x = 0; x < static_cast<int>(row.size()); ++x)
            if (pixel_value(row[static_cast<std::size_t>(x)]) != 0 && x + 1 > w) w = x + 1;
    return w;
}

// First and last inked column of a cell; first > last for an empty one.
std::pair<int, int> ink_columns(const Cell& cell) {
    int first = CELL_W, last = -1;
    for (int r = 0; r < CELL_H; ++r)
        for (int col = 0; col < CELL_W; ++col)
            if (cell.px[r][col] != 0) {
                first = std::min(first, col);
                last = std::max(last, col);
            }
    return {first, last};
}

// A fitted glyph takes its inked columns plus one blank: ink in columns 2 to 6 gives 6 - 2 + 2 =
// 6. A cell without ink still moves the pen by 1.
int glyph_advance(const ReaderFont& font, char ch, const TextLook& look) {
    if (ch == ' ') return look.space_advance;
    if (!look.fitted) return look.advance;
    auto [first, last] = ink_columns(font.cells[look.style][static_cast<unsigned char>(ch)]);
    return first <= last ? last - first + 2 : 1;
}

}  // namespace

void check_caption_fits(const ButtonFace& b, int w, int h, int margin_x, int margin_y) {
    // A face covers x to x + w inclusive, hence the + 1: w = 99 with a margin of 3 leaves 100 - 6
    // = 94 pixels.
    int room_w = b.w + 1 - 2 * margin_x, room_h = b.h + 1 - 2 * margin_y;
    if (w > room_w || h > room_h)
        fail(b.where, "the caption " + quoted(b.caption) + " takes " + std::to_string(w) + " x " + std::to_string(h) +
                          " pixels; the face leaves room for " + std::to_string(room_w) + " x " +
                          std::to_string(room_h));
}

Skin reduce_skin(const Canvas& c) {
    Skin s;
    quantize(c, s.image, s.palette);
    return s;
}

void scroller_and_bar_strip(Canvas& c, int scroller_top, int bar_shift, Rgb base) {
    fill_rect(c, 146, scroller_top + 1, 649, 150 + bar_shift, {0, 0, 0});
    const int baseline = 148 + bar_shift;  // bars reach down to row 147 (+ shift)
    for (int x = 156; x <= 638; ++x) px_at(c, x, baseline) = base;
    // The 41 ticks run from column 157 to 157 + 480 = 637, just inside the line's end at 638.
    for (int i = 0; i <= 40; ++i) px_at(c, 157 + 12 * i, baseline + 1) = base;
}

int reader_text_width(const ReaderFont& font, const std::string& text, const TextLook& look) {
    int pen = 0, right = 0;
    for (char ch : text) {
        auto [first, last] = ink_columns(font.cells[look.style][static_cast<unsigned char>(ch)]);
        // Only ink moves the right edge, so trailing spaces add nothing. The - 1 in the fixed case
        // matches draw_reader_text, which sets column 1 of the cell on the pen.
        if (ch != ' ' && first <= last) right = pen + (look.fitted ? last - first : last - 1);
        pen += glyph_advance(font, ch, look);
    }
    return text.empty() ? 0 : right + 1;
}

void draw_reader_text(Canvas& c, const ReaderFont& font, const std::string& text, int x, int y, const TextLook& look) {
    int pen = x;
    for (char ch : text) {
        const Cell& cell = font.cells[look.style][static_cast<unsigned char>(ch)];
        int left =
            pen - (look.fitted ? ink_columns(cell).first : 1);  // fixed: glyph column 1 is the first that carries ink
        for (int r = 0; r < CELL_H; ++r)
            for (int col = 0; col < CELL_W; ++col) {
                int idx = cell.px[r][col];
                // Index 0 is see-through and leaves the canvas as it was; pixels beyond the canvas
                // are clipped.
                if (idx == 0 || !inside(c, left + col, y + r)) continue;
                px_at(c, left + col, y + r) =
                    scale(look.ink, font.palette.entries[static_cast<std::size_t>(idx)].g, 254);
            }
        pen += glyph_advance(font, ch, look);
    }
}

void check_caption_font(const GlyphSource& font, const std::string& name) {
    if (font.glyphs[0].empty()) fail(font.end, "the " + name + " font has no glyphs");
}

int mini_text_width(const GlyphSource& mini, const std::string& text) {
    int w = 0;
    for (char ch : text) {
        const GlyphDraft* g = mini_glyph(mini, ch);
        w += g ? mini_width(*g) + 1 : 3;
    }
    // Takes off the gap after the last glyph: widths 4 and 5 give 5 + 6 - 1 = 10.
    return text.empty() ? 0 : w - 1;
}

void draw_mini_text(Canvas& c, const GlyphSource& mini, const std::string& text, int x, int y, Rgb ink) {
    for (char ch : text) {
        const GlyphDraft* g = mini_glyph(mini, ch);
        if (!g) {
            x += 3;
            continue;
        }
        for (std::size_t r = 0; r < g->rows.size(); ++r)
            for (std::size_t col = 0; col < g->rows[r].size(); ++col)
                if (pixel_value(g->rows[r][col]) != 0 && inside(c, x + static_cast<int>(col), y + static_cast<int>(r)))
                    px_at(c, x + static_cast<int>(col), y + static_cast<int>(r)) = ink;
        x += mini_width(*g) + 1;
    }
}

}  // namespace art
