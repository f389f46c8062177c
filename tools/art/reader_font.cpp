#include "reader_font.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace art {
namespace {

using Design = std::array<std::array<bool, CELL_W>, CELL_H>;

Design design_of(const GlyphDraft& draft) {
    Design d{};
    for (int r = 0; r < CELL_H; ++r)
        for (int c = 0; c < CELL_W; ++c) d[r][c] = pixel_value(draft.rows[r][c]) != 0;
    return d;
}

// Ink along a row or a column of a cell, both ends included.
void hline(Cell& cell, int r, int c0, int c1) {
    for (int c = c0; c <= c1; ++c) cell.px[r][c] = INK_BRIGHT;
}
void vline(Cell& cell, int c, int r0, int r1) {
    for (int r = r0; r <= r1; ++r) cell.px[r][c] = INK_BRIGHT;
}

// Shades 176..178 and blocks 219..223. The left half block is five columns
// wide so that it and the right half fill a cell together.
Cell shade_or_block_cell(int code) {
    Cell cell;
    for (int r = 0; r < CELL_H; ++r)
        for (int c = 0; c < CELL_W; ++c) {
            bool on = false;
            switch (code) {
            case 176: on = (c % 2 == 0) && (r % 2 == 0); break;
            case 177: on = (c + r) % 2 == 0; break;
            case 178: on = !((c % 2 == 1) && (r % 2 == 1)); break;
            case 219: on = true; break;
            case 220: on = r >= CELL_H / 2; break;
            case 221: on = c <= 4; break;
            case 222: on = c >= 5; break;
            case 223: on = r < CELL_H / 2; break;
            default: break;
            }
            if (on) cell.px[r][c] = INK_BRIGHT;
        }
    return cell;
}

// Double meets double: each present pair of neighbouring arms gets an inner
// corner; a side without an arm carries the outer line across.
Cell double_junction_cell(BoxArms a) {
    Cell cell;
    const int last_c = CELL_W - 1, last_r = CELL_H - 1;
    if (a.up && a.left) {
        hline(cell, DOUBLE_ROW_A, 0, DOUBLE_COL_A);
        vline(cell, DOUBLE_COL_A, 0, DOUBLE_ROW_A);
    }
    if (a.up && a.right) {
        hline(cell, DOUBLE_ROW_A, DOUBLE_COL_B, last_c);
        vline(cell, DOUBLE_COL_B, 0, DOUBLE_ROW_A);
    }
    if (a.down && a.left) {
        hline(cell, DOUBLE_ROW_B, 0, DOUBLE_COL_A);
        vline(cell, DOUBLE_COL_A, DOUBLE_ROW_B, last_r);
    }
    if (a.down && a.right) {
        hline(cell, DOUBLE_ROW_B, DOUBLE_COL_B, last_c);
        vline(cell, DOUBLE_COL_B, DOUBLE_ROW_B, last_r);
    }
    int c0 = a.left ? 0 : DOUBLE_COL_A, c1 = a.right ? last_c : DOUBLE_COL_B;
    int r0 = a.up ? 0 : DOUBLE_ROW_A, r1 = a.down ? last_r : DOUBLE_ROW_B;
    if (!a.up) hline(cell, DOUBLE_ROW_A, c0, c1);
    if (!a.down) hline(cell, DOUBLE_ROW_B, c0, c1);
    if (!a.left) vline(cell, DOUBLE_COL_A, r0, r1);
    if (!a.right) vline(cell, DOUBLE_COL_B, r0, r1);
    return cell;
}

// Every other box glyph: each arm runs from the border to the perpendicular
// line: to its nearer line where that line passes straight through (it is
// crossed there), to its farther line where it turns (so both lines are met).
Cell box_cell(BoxArms a) {
    const int v = std::max(a.up, a.down), h = std::max(a.left, a.right);
    if (v == 2 && h == 2) return double_junction_cell(a);
    Cell cell;
    const int last_c = CELL_W - 1, last_r = CELL_H - 1;
    const bool v_through = a.up && a.down, h_through = a.left && a.right;
    auto cols_of = [](int w) {
        return w == 2 ? std::array<int, 2>{DOUBLE_COL_A, DOUBLE_COL_B} : std::array<int, 2>{SINGLE_COL, SINGLE_COL};
    };
    auto rows_of = [](int w) {
        return w == 2 ? std::array<int, 2>{DOUBLE_ROW_A, DOUBLE_ROW_B} : std::array<int, 2>{SINGLE_ROW, SINGLE_ROW};
    };
    const std::array<int, 2> rows = rows_of(h), cols = cols_of(v);  // [0] is nearer the top or the left
    if (a.up)
        for (int c : cols_of(a.up)) vline(cell, c, 0, h == 0 ? last_r : (h_through ? rows[0] : rows[1]));
    if (a.down)
        for (int c : cols_of(a.down)) vline(cell, c, h == 0 ? 0 : (h_through ? rows[1] : rows[0]), last_r);
    if (a.left)
        for (int r : rows_of(a.left)) hline(cell, r, 0, v == 0 ? last_c : (v_through ? cols[0] : cols[1]));
    if (a.right)
        for (int r : rows_of(a.right)) hline(cell, r, v == 0 ? 0 : (v_through ? cols[1] : cols[0]), last_c);
    return cell;
}

// Codes 176..223, the same in both styles.
Cell rule_cell(int code) { return (code >= 179 && code <= 218) ? box_cell(box_arms(code)) : shade_or_block_cell(code); }

// Heavy: every stroke one pixel wider to the right, brighter at the top.
Cell heavy_cell(const Design& d) {
    static constexpr std::array<uint8_t, CELL_H> SHADE = {11, 11, 11, 11, 11, 10, 10, 10, 9, 9, 9, 9};
    Cell cell;
    for (int r = 0; r < CELL_H; ++r)
        for (int c = 0; c < CELL_W; ++c)
            if (d[r][c] || (c > 0 && d[r][c - 1])) cell.px[r][c] = SHADE[r];
    return cell;
}

// Thin: the strokes as designed; where two ink pixels touch only at a
// corner, both empty pixels of that step get a dim grey.
Cell thin_cell(const Design& d) {
    constexpr uint8_t STEP_GREY = 4;
    Cell cell;
    for (int r = 0; r < CELL_H; ++r)
        for (int c = 0; c < CELL_W; ++c)
            if (d[r][c]) cell.px[r][c] = INK_BRIGHT;
    for (int r = 0; r + 1 < CELL_H; ++r)
        for (int c = 0; c + 1 < CELL_W; ++c) {
            bool falling = d[r][c] && d[r + 1][c + 1] && !d[r][c + 1] && !d[r + 1][c];
            bool rising = d[r][c + 1] && d[r + 1][c] && !d[r][c] && !d[r + 1][c + 1];
            if (falling) {
                cell.px[r][c + 1] = STEP_GREY;
                cell.px[r + 1][c] = STEP_GREY;
            }
            if (rising) {
                cell.px[r][c] = STEP_GREY;
                cell.px[r + 1][c + 1] = STEP_GREY;
            }
        }
    return cell;
}

Cell explicit_cell(const GlyphDraft& draft) {
    Cell cell;
    for (int r = 0; r < CELL_H; ++r)
        for (int c = 0; c < CELL_W; ++c) {
            int v = pixel_value(draft.rows[r][c]);
            cell.px[r][c] = static_cast<uint8_t>(v < 0 ? INK_BRIGHT : v);
        }
    return cell;
}

// Designs drawn directly or composed from other designs. Each is resolved
// once, so shared parts cost nothing more however often they are used.
struct Designs {
    const GlyphSource& src;
    std::map<std::string, Design> done;
    std::set<std::string> open;  // being resolved: meeting one again is a loop

    const ComposeRule* rule_for(const std::string& key) const {
        for (const ComposeRule& rule : src.composes)
            if (rule.target.key == key) return &rule;
        return nullptr;
    }
    bool has(const std::string& key) const { return src.glyphs[0].count(key) || rule_for(key); }

    const Design& of(const GlyphRef& ref, int depth = 0) {
        if (auto it = done.find(ref.key); it != done.end()) return it->second;
        if (auto it = src.glyphs[0].find(ref.key); it != src.glyphs[0].end())
            return done[ref.key] = design_of(it->second);
        const ComposeRule* rule = rule_for(ref.key);
        if (!rule) fail(ref.where, "no glyph for this part");
        if (open.count(ref.key)) fail(ref.where, "compose rules refer to each other in a loop");
        if (depth >= 8) fail(ref.where, "compose rules nest deeper than 8");
        open.insert(ref.key);
        Design d{};
        for (const GlyphRef& part : rule->parts) {
            const Design& p = of(part, depth + 1);
            for (int r = 0; r < CELL_H; ++r)
                for (int c = 0; c < CELL_W; ++c) d[r][c] = d[r][c] || p[r][c];
        }
        open.erase(ref.key);
        return done[ref.key] = d;
    }
};

}  // namespace

BoxArms box_arms(int code) {
    // up, down, left, right for 179..218 in code order.
    static constexpr int ARMS[40][4] = {
        {1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {2, 2, 1, 0}, {0, 2, 1, 0}, {0, 1, 2, 0}, {2, 2, 2, 0}, {2, 2, 0, 0},
        {0, 2, 2, 0}, {2, 0, 2, 0}, {2, 0, 1, 0}, {1, 0, 2, 0}, {0, 1, 1, 0}, {1, 0, 0, 1}, {1, 0, 1, 1}, {0, 1, 1, 1},
        {1, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {1, 1, 0, 2}, {2, 2, 0, 1}, {2, 0, 0, 2}, {0, 2, 0, 2}, {2, 0, 2, 2},
        {0, 2, 2, 2}, {2, 2, 0, 2}, {0, 0, 2, 2}, {2, 2, 2, 2}, {1, 0, 2, 2}, {2, 0, 1, 1}, {0, 1, 2, 2}, {0, 2, 1, 1},
        {2, 0, 0, 1}, {1, 0, 0, 2}, {0, 1, 0, 2}, {0, 2, 0, 1}, {2, 2, 1, 1}, {1, 1, 2, 2}, {1, 0, 1, 0}, {0, 1, 0, 1}};
    if (code < 179 || code > 218) return {};
    const int* a = ARMS[code - 179];
    return {a[0], a[1], a[2], a[3]};
}

Palette reader_font_palette() {
    Palette p;
    for (int i = 1; i <= 11; ++i) {
        int v = 28 + (224 * (i - 1) + 5) / 10;
        p.entries[static_cast<std::size_t>(i)] = {v, v + 2, v};
    }
    return p;
}

ReaderFont build_reader_font(const GlyphSource& src) {
    ReaderFont font;
    font.image = make_indexed(FONT_IMAGE_W, FONT_IMAGE_H);
    font.palette = reader_font_palette();
    Designs designs{src, {}, {}};
    // Every rule is resolved, used or not: a loop or a missing part is a
    // fault in the source even before a glyph needs it.
    for (const ComposeRule& rule : src.composes) designs.of(rule.target);
    for (int code = 33; code <= 254; ++code) {
        std::string key = code_key(code);
        if (code >= 176 && code <= 223) {
            font.cells[1][code] = font.cells[2][code] = rule_cell(code);
            continue;
        }
        bool shared = designs.has(key);
        for (int style = 1; style <= 2; ++style) {
            auto own = src.glyphs[style].find(key);
            if (own != src.glyphs[style].end()) {
                font.cells[style][code] = explicit_cell(own->second);
            } else if (shared) {
                const Design& d = designs.of(GlyphRef{key, src.end});
                font.cells[style][code] = style == 1 ? heavy_cell(d) : thin_cell(d);
            } else {
                fail(src.end, "no glyph for " + glyph_label(code) + " in style " + std::to_string(style));
            }
        }
    }
    for (int style = 1; style <= 2; ++style) {
        int top = style == 1 ? 0 : 14;
        for (int code = 32; code <= 255; ++code) {
            int left = 9 * (code - 32) + 1;
            for (int r = 0; r < CELL_H; ++r)
                for (int c = 0; c < CELL_W; ++c) at(font.image, left + c, top + r) = font.cells[style][code].px[r][c];
        }
    }
    return font;
}

}  // namespace art
