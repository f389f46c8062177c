// The intro font: 59 glyphs of 32 x 32, only 0 and 255, the space empty.
#include <gtest/gtest.h>

#include <algorithm>

#include "art_fixture.h"

namespace art_test {
namespace {

int ink_in_glyph(int k) {
    int n = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) n += art::at(intro_font().image, 32 * k + x, y) != 0;
    return n;
}

TEST(IntroFont, LayoutAndValues) {
    const art::IndexedImage& img = intro_font().image;
    ASSERT_EQ(img.width, 1888);
    ASSERT_EQ(img.height, 32);
    for (uint8_t p : img.pixels) ASSERT_TRUE(p == 0 || p == 255);
    EXPECT_EQ(ink_in_glyph(0), 0) << "the space must be empty";
    for (int k = 1; k < 59; ++k) EXPECT_GT(ink_in_glyph(k), 40) << "glyph for code " << 32 + k;
    const art::Palette& pal = intro_font().palette;
    EXPECT_EQ(pal.entries[0].r + pal.entries[0].g + pal.entries[0].b, 0);
    EXPECT_EQ(pal.entries[255].r + pal.entries[255].g + pal.entries[255].b, 3 * 255);
}

TEST(IntroFont, LettersKeepAGapToTheirNeighbour) {
    // The scroller sets glyphs 32 pixels apart; the last columns stay empty
    // so letters never touch, and the shadow pass has room.
    for (int k = 1; k < 59; ++k)
        for (int y = 0; y < 32; ++y)
            for (int x = 28; x < 32; ++x) EXPECT_EQ(art::at(intro_font().image, 32 * k + x, y), 0) << "code " << 32 + k;
}

TEST(IntroFont, StackedInfoLinesKeepApart) {
    // Info lines stand 33 rows apart, each drawn with a shadow one row down
    // and a highlight one row up: the lowest shadow of a line and the highest
    // highlight of the next leave at least four clear rows between them.
    int top = 32, bottom = -1;
    const art::IndexedImage& img = intro_font().image;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < img.width; ++x)
            if (art::at(img, x, y) != 0) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    const int shadow_bottom = bottom + 1, next_highlight_top = 33 + top - 1;
    EXPECT_GE(next_highlight_top - shadow_bottom - 1, 4) << "ink rows " << top << ".." << bottom;
}

TEST(IntroFont, DoublingRoundsADiagonalStep) {
    // A two-pixel diagonal becomes a rounded stroke, not two squares meeting at a corner.
    art::IndexedImage in = art::make_indexed(2, 2);
    art::at(in, 0, 0) = 1;
    art::at(in, 1, 1) = 1;
    art::IndexedImage out = art::double_edges(in);
    const int expected[4][4] = {{1, 1, 0, 0}, {1, 1, 1, 0}, {0, 1, 1, 1}, {0, 0, 1, 1}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(art::at(out, x, y), expected[y][x]) << x << "," << y;
}

}  // namespace
}  // namespace art_test
