// The reader font: its colour variants, where glyphs are read from the sheet,
// clipping, and the opaque cells of the text band.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "font_fixture.h"
#include "render/font.h"

namespace {

constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return r << 16 | g << 8 | b; }

// The 0.7 and 0.3 products are divided before they are rounded. Blue of entry 3 in colour 23 is 35
// x 0.3 = 10.5, and two thirds of that is 7; dividing an already rounded 10 would give 6. A plain
// division drops its fraction: 254 x 2 / 3 = 169.3 becomes 169.
TEST(FontColours, EveryGroupDividesFloorsAndRoundsHalvesDown) {
    Font font;
    font_fixture::build(font);
    struct Case {
        int p, colour;
        uint32_t expected;
    };
    // Entry 1 is (252, 254, 252), entry 2 (5, 5, 5), entry 3 (15, 25, 35).
    const Case cases[] = {
        {1, 1, rgb(252, 254, 252)},
        {1, 2, rgb(168, 169, 168)},
        {1, 3, rgb(126, 127, 126)},
        {1, 4, rgb(252, 0, 0)},
        {1, 9, rgb(0, 127, 0)},
        {1, 12, rgb(0, 0, 126)},
        {1, 15, rgb(126, 127, 0)},
        {1, 17, rgb(0, 169, 168)},
        {1, 20, rgb(168, 0, 168)},
        {1, 22, rgb(252, 178, 76)},
        {1, 23, rgb(168, 118, 50)},
        {1, 27, rgb(38, 89, 126)},
        {1, 28, rgb(176, 254, 176)},
        {1, 30, rgb(88, 127, 88)},
        // Exact halves of 0.7 and 0.3 products round down.
        {2, 22, rgb(5, 3, 1)},
        {2, 25, rgb(1, 3, 5)},
        {2, 28, rgb(3, 5, 3)},
        {3, 28, rgb(10, 25, 24)},
        {3, 23, rgb(10, 11, 7)},
        {3, 24, rgb(7, 8, 5)},
        {3, 26, rgb(3, 11, 23)},
        // Colour 31 reads the unfilled first word of the next entry: black.
        {1, 31, 0},
        {255, 31, 0},
        {0, 1, 0},
    };
    // Colours count from 1, so an entry's colour 31 shares its index with slot 0 of the next: 1 x
    // 31 + 31 = 62 = 2 x 31. For entry 255 the index is 7936, so the table needs one element more
    // than 256 x 31.
    for (const Case& c : cases) {
        EXPECT_EQ(font.colour_table[static_cast<std::size_t>(c.p * 31 + c.colour)], c.expected)
            << "entry " << c.p << " colour " << c.colour;
    }
}

struct FontDraw : ::testing::Test {
    Font font;
    std::unique_ptr<Framebuffer> fb = std::make_unique<Framebuffer>();
    void SetUp() override {
        font_fixture::build(font);
        // The fill is neither the ink's white nor black, so a pixel left alone can be told from
        // drawn ink and from a cell background painted black.
        clear_framebuffer(*fb, 0x123456);
    }
    uint32_t at(int x, int y) { return pixel_at(*fb, x, y); }
    // Rows of column x in y0..y1 that hold `colour`.
    int rows_with(int x, int y0, int y1, uint32_t colour) {
        int n = 0;
        for (int y = y0; y <= y1; ++y) n += at(x, y) == colour;
        return n;
    }
    bool untouched() {
        for (uint32_t p : fb->pixels)
            if (p != 0x123456) return false;
        return true;
    }
};

TEST_F(FontDraw, GlyphIsReadFromItsOwnCellAndStyleRows) {
    // 'A' in style 1: top row and left column; its neighbours are solid in
    // another colour, so any column offset shows.
    draw_glyph(*fb, font, 'A', 100, 100, 0, 799, 0, 599, 1, 1);
    for (int j = 0; j < 9; ++j) EXPECT_EQ(at(100 + j, 100), font_fixture::WHITE_INK) << j;
    for (int i = 1; i < 12; ++i) {
        EXPECT_EQ(at(100, 100 + i), font_fixture::WHITE_INK) << i;
        for (int j = 1; j < 9; ++j) ASSERT_EQ(at(100 + j, 100 + i), 0x123456u) << i << "," << j;
    }
    EXPECT_EQ(at(99, 100), 0x123456u);
    EXPECT_EQ(at(109, 100), 0x123456u);
    // Style 2 reads rows 14..25: only the bottom row has ink.
    draw_glyph(*fb, font, 'A', 200, 100, 0, 799, 0, 599, 2, 1);
    // One inked row in the left column shows that the style 2 rows were read; style 1's left
    // stroke would give 12.
    EXPECT_EQ(rows_with(200, 100, 111, font_fixture::WHITE_INK), 1);
    EXPECT_EQ(at(208, 111), font_fixture::WHITE_INK);
}

TEST_F(FontDraw, InkIsDrawnInTheColourVariant) {
    struct Case {
        int colour;
        uint32_t expected;
    };
    // Nothing is cleared between colours, as each draw covers the last at the same place. Colour
    // 31 comes after 28, so a black result shows that it draws in black instead of being skipped.
    const Case cases[] = {{1, rgb(252, 254, 252)}, {2, rgb(168, 169, 168)},  {3, rgb(126, 127, 126)},
                          {22, rgb(252, 178, 76)}, {28, rgb(176, 254, 176)}, {31, 0}};
    for (const Case& c : cases) {
        draw_glyph(*fb, font, 'V', 100, 100, 0, 799, 0, 599, 2, c.colour);
        draw_glyph_opaque(*fb, font, 'A', 200, 300, 1, c.colour);
        EXPECT_EQ(at(104, 105), c.expected) << "colour " << c.colour;
        EXPECT_EQ(at(200, 305), c.expected) << "colour " << c.colour;
    }
}

TEST_F(FontDraw, ClipRectangleIsInclusive) {
    struct Case {
        int y, clip_top, clip_bottom, first_row, rows;
    };
    const Case cases[] = {
        {188, 193, 569, 193, 7},  // glyph rows 5..11
        {564, 193, 569, 564, 6},  // glyph rows 0..5
        {300, 193, 569, 300, 12},
    };
    for (const Case& c : cases) {
        clear_framebuffer(*fb, 0);
        draw_glyph(*fb, font, 0xDB, 50, c.y, 0, 799, c.clip_top, c.clip_bottom, 1, 1);
        // A glyph at y 188 covers rows 188 to 199, and a clip from 193 leaves 199 - 193 + 1 = 7 of
        // them. Counting over all twelve rows also catches ink drawn outside the clip.
        EXPECT_EQ(rows_with(50, c.y, c.y + 11, font_fixture::WHITE_INK), c.rows) << c.y;
        EXPECT_EQ(at(50, c.first_row), font_fixture::WHITE_INK) << c.y;
    }
    clear_framebuffer(*fb, 0);
    draw_glyph(*fb, font, 0xDB, 50, 300, 52, 55, 0, 599, 1, 1);
    for (int x = 50; x <= 58; ++x) EXPECT_EQ(at(x, 305) != 0, x >= 52 && x <= 55) << x;
}

TEST_F(FontDraw, InvalidTextStyleOrColourDrawsNothing) {
    const struct {
        std::string text;
        int style, colour;
    } cases[] = {{"", 1, 1}, {"V", 0, 1}, {"V", 3, 1}, {"V", 1, 0}, {"V", 1, 32}, {"\x1F", 1, 1}, {" ", 1, 1}};
    // The opaque routine must leave these alone as well, even the space, which gets no black cell.
    // The framebuffer is not cleared between cases, so one case that draws makes the later ones
    // fail too.
    for (const auto& c : cases) {
        draw_text(*fb, font, c.text, 100, 300, 0, 799, 0, 599, c.style, c.colour);
        draw_glyph_opaque(*fb, font, static_cast<uint8_t>(c.text.empty() ? 0 : c.text[0]), 100, 300, c.style, c.colour);
        EXPECT_TRUE(untouched()) << "text of " << c.text.size() << " style " << c.style << " colour " << c.colour;
    }
}

TEST_F(FontDraw, TextAdvancesNinePixelsPerByteControlBytesIncluded) {
    // The escape \x01 ends here only because V is no hex digit; a letter from A to F would become
    // part of it.
    draw_text(*fb, font, "V\x01V", 100, 300, 0, 799, 0, 599, 1, 1);
    EXPECT_EQ(at(100, 305), font_fixture::WHITE_INK);
    EXPECT_EQ(at(108, 305), font_fixture::WHITE_INK);
    EXPECT_EQ(at(109, 305), 0x123456u);  // the control byte's cell, 109..117
    EXPECT_EQ(at(117, 305), 0x123456u);
    EXPECT_EQ(at(118, 305), font_fixture::WHITE_INK);
    EXPECT_EQ(at(126, 305), font_fixture::WHITE_INK);
    EXPECT_EQ(at(127, 305), 0x123456u);
}

TEST_F(FontDraw, OpaqueCellsPaintTheirBackgroundInsideTheTextBandOnly) {
    // draw_glyph_opaque takes no clip rectangle; the band of rows 193 to 569 is its own limit.
    // From y 188, glyph rows 0 to 4 fall away and row 5 lands on 193.
    draw_glyph_opaque(*fb, font, 'A', 100, 188, 1, 1);  // rows 188..199, clipped to 193..
    EXPECT_EQ(at(100, 192), 0x123456u);
    EXPECT_EQ(at(100, 193), font_fixture::WHITE_INK);  // left column ink
    EXPECT_EQ(at(104, 193), 0u);                       // background painted black
    EXPECT_EQ(at(108, 199), 0u);
    EXPECT_EQ(at(109, 199), 0x123456u);
    draw_glyph_opaque(*fb, font, 'A', 200, 564, 1, 1);  // rows 564..575, clipped to ..569
    EXPECT_EQ(at(204, 569), 0u);
    EXPECT_EQ(at(204, 570), 0x123456u);
    draw_glyph_opaque(*fb, font, 'V', 300, 300, 1, 31);  // colour 31: an all-black cell
    EXPECT_EQ(rows_with(300, 300, 311, 0), 12);
}

TEST(FontAsset, ShortOrEmptyImageDrawsBackgroundOnly) {
    Font font;
    // Null pointers with zero sizes must be accepted. 'H' is then blank, so drawn text leaves the
    // 7 in place, while an opaque cell still paints black.
    build_font(font, nullptr, 0, nullptr, 0);
    auto fb = std::make_unique<Framebuffer>();
    clear_framebuffer(*fb, 7);
    draw_text(*fb, font, "HELLO", 100, 300, 0, 799, 0, 599, 1, 1);
    EXPECT_EQ(pixel_at(*fb, 100, 300), 7u);
    draw_glyph_opaque(*fb, font, 'H', 100, 300, 1, 1);
    EXPECT_EQ(pixel_at(*fb, 100, 300), 0u);
    // Half an image: the glyphs present draw, the palette's missing entries are black.
    const std::vector<uint8_t> image = font_fixture::image();
    const uint8_t palette[] = {0, 0, 0, 252, 254};
    // Half of 2048 x 28 bytes is 14 rows, which holds all of style 1 and none of style 2. The
    // palette's five bytes end after entry 1's green, so its blue counts as 0.
    build_font(font, image.data(), image.size() / 2, palette, sizeof palette);
    EXPECT_EQ(font.colour_table[31 + 1], rgb(252, 254, 0));
    EXPECT_EQ(font.glyph_sheet.size(), static_cast<std::size_t>(FONT_WIDTH * FONT_HEIGHT));
    EXPECT_EQ(font.glyph_sheet[FONT_WIDTH * 20 + 300], 0);
}

}  // namespace
