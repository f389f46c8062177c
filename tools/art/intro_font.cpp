/*
 * Checks the parsed source as a whole, then renders the designs into one wide strip of cells, so
 * no image is built from a source that breaks the rules. Each design becomes a 0/1 picture, passes
 * through the doubling step twice and is copied as 0 or 255 into the cell that its character code
 * selects.
 */
#include "intro_font.h"

#include <string>

namespace art {

// A quarter of a pixel takes a neighbour's value only where the two neighbours at that corner
// agree and each differs from the neighbour opposite it. An empty pixel with ink above and to the
// left, and none to the right or below, gets ink in its top left quarter alone. With ink only
// above, no pair of inked neighbours meets, so a straight edge stays straight.
IndexedImage double_edges(const IndexedImage& in) {
    IndexedImage out = make_indexed(in.width * 2, in.height * 2);
    auto px = [&](int x, int y) -> int {
        return (x < 0 || y < 0 || x >= in.width || y >= in.height) ? 0 : at(in, x, y);
    };
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            int p = px(x, y), up = px(x, y - 1), right = px(x + 1, y), left = px(x - 1, y), down = px(x, y + 1);
            int tl = (left == up && left != down && up != right) ? up : p;
            int tr = (up == right && up != left && right != down) ? right : p;
            int bl = (down == left && down != right && left != up) ? left : p;
            int br = (right == down && right != up && down != left) ? down : p;
            at(out, 2 * x, 2 * y) = static_cast<uint8_t>(tl);
            at(out, 2 * x + 1, 2 * y) = static_cast<uint8_t>(tr);
            at(out, 2 * x, 2 * y + 1) = static_cast<uint8_t>(bl);
            at(out, 2 * x + 1, 2 * y + 1) = static_cast<uint8_t>(br);
        }
    return out;
}

namespace {

// The intro font has one design per code 33..90 and nothing else: no
// per-style glyphs, parts or compose rules.
void check_intro_source(const GlyphSource& src) {
    for (int style = 1; style <= 2; ++style)
        if (!src.glyphs[style].empty())
            fail(src.glyphs[style].begin()->second.where, "the intro font has one style only");
    if (!src.composes.empty()) fail(src.composes.front().target.where, "the intro font takes no compose rules");
    for (const auto& [key, draft] : src.glyphs[0]) {
        int code = key_code(key);
        if (code < 33 || code > 90) fail(draft.where, "the intro font has glyphs for ! to Z only");
        // Column 0 may carry ink. Doubling keeps this margin empty, since an empty quarter fills
        // only when two adjoining neighbours both have ink.
        for (int y = 0; y < INTRO_DESIGN; ++y)
            for (int x = 0; x < INTRO_DESIGN; ++x)
                if ((y == 0 || y == INTRO_DESIGN - 1 || x == INTRO_DESIGN - 1) && pixel_value(draft.rows[y][x]) != 0)
                    fail(draft.where, "ink in the margin (rows 1 and 8, column 8) of " + glyph_label(code));
    }
}

}  // namespace

IntroFont build_intro_font(const GlyphSource& src) {
    check_intro_source(src);
    IntroFont font;
    font.image = make_indexed(INTRO_IMAGE_W, INTRO_GLYPH);
    for (int i = 0; i < 256; ++i) font.palette.entries[static_cast<std::size_t>(i)] = {i, i, i};
    // k gives both the code, 32 + k, and the cell's left edge, k * 32: 'A' (65) is k = 33 and
    // starts at x = 1056.
    for (int k = 1; k < INTRO_COUNT; ++k) {  // the space (k = 0) stays empty
        auto it = src.glyphs[0].find(code_key(32 + k));
        if (it == src.glyphs[0].end()) fail(src.end, "no glyph for " + glyph_label(32 + k));
        IndexedImage g = make_indexed(INTRO_DESIGN, INTRO_DESIGN);
        for (int y = 0; y < INTRO_DESIGN; ++y)
            for (int x = 0; x < INTRO_DESIGN; ++x) at(g, x, y) = pixel_value(it->second.rows[y][x]) != 0 ? 1 : 0;
        // Two rounds take 8 to 16 to 32, so INTRO_GLYPH has to stay four times INTRO_DESIGN.
        IndexedImage big = double_edges(double_edges(g));
        for (int y = 0; y < INTRO_GLYPH; ++y)
            for (int x = 0; x < INTRO_GLYPH; ++x) at(font.image, k * INTRO_GLYPH + x, y) = at(big, x, y) ? 255 : 0;
    }
    return font;
}

}  // namespace art
