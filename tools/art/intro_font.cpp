#include "intro_font.h"

#include <string>

namespace art {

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

IntroFont build_intro_font(const GlyphSource& src) {
    IntroFont font;
    font.image = make_indexed(INTRO_IMAGE_W, INTRO_GLYPH);
    for (int i = 0; i < 256; ++i) font.palette.entries[static_cast<std::size_t>(i)] = {i, i, i};
    for (int k = 1; k < INTRO_COUNT; ++k) {  // the space (k = 0) stays empty
        std::string key = code_key(32 + k);
        auto it = src.glyphs[0].find(key);
        if (it == src.glyphs[0].end()) fail("intro font", "no glyph for code " + std::to_string(32 + k));
        IndexedImage g = make_indexed(INTRO_DESIGN, INTRO_DESIGN);
        for (int y = 0; y < INTRO_DESIGN; ++y)
            for (int x = 0; x < INTRO_DESIGN; ++x) at(g, x, y) = pixel_value(it->second.rows[y][x]) != 0 ? 1 : 0;
        IndexedImage big = double_edges(double_edges(g));
        for (int y = 0; y < INTRO_GLYPH; ++y)
            for (int x = 0; x < INTRO_GLYPH; ++x) at(font.image, k * INTRO_GLYPH + x, y) = at(big, x, y) ? 255 : 0;
    }
    return font;
}

}  // namespace art
