// Band lines: the reader draws their text as ink over a three-row band through
// the glyphs' middle, so a page line whose ink is too close to its band's colours
// is refused with the column of the first such character.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "legibility.h"
#include "page_markup.h"

namespace pages {
namespace {

struct BandCase {
    const char* markup;
    int bad_column;  // source column of the first clashing character; 0: legible
    const char* message_part;
};

TEST(Legibility, BandLinesNeedAnInkThatContrastsWithTheirBand) {
    const BandCase cases[] = {
        {"{=4}   {c13:HEADING} {c2:(heavy grey)}", 0, ""},
        // The thin style's one-pixel strokes vanish into the band's three rows.
        {"{=4}   {c13:HEADING} {c2 s2:(thin grey)}", 29, "a band line's letters are heavy (style 1)"},
        {"{=5}{c13:1. LEADER}", 10, "colour 13 (yellow) vanishes into band 5 (yellow)"},
        {"{=2}{c13:gold} on red", 0, ""},
        {"{=2}{c22:orange} on red", 10, "colour 22 (orange) vanishes into band 2 (red)"},
        {"{=7}{c1:\"A letter\"}  {c3:from} {c1:Zerrot}", 26, "legible on band 7: colours 1"},
        // Rules, blocks and shades may cross any band; letters on the rainbow may not.
        {"{=8}{c31:█▀▄ ═ ─ ░▒▓}", 0, ""},
        // A band through a table row's column lines strikes the row out.
        {"{=4}║{c13: 1. LEADER }│", 5, "runs through the column lines of a table row ('║')"},
        {"{=2}   {c1:total} ┼──", 19, "('┼')"},
        {"{=8}  {c1:A}", 11, "band 8 carries no letters"},
        {"{=0}{c31:black on a plain line}", 0, ""},
    };
    for (const BandCase& c : cases) {
        PageLineData out;
        Diagnostic d;
        const bool ok = convert_markup_line(c.markup, {}, "band.txt", 7, out, d);
        EXPECT_EQ(ok, c.bad_column == 0) << c.markup << ": " << d.message;
        if (c.bad_column == 0) continue;
        EXPECT_EQ(d.line, 7) << c.markup;
        EXPECT_EQ(d.column, c.bad_column) << c.markup;
        EXPECT_NE(d.message.find(c.message_part), std::string::npos) << d.message;
    }
}

TEST(Legibility, InksAreTheReaderFontsColourTable) {
    // The rule measures the font's full ink, the brightest entry of its palette.
    std::ifstream f(PAGES_ASSETS "/art/generated/font_palette.bin", std::ios::binary);
    const std::vector<unsigned char> palette((std::istreambuf_iterator<char>(f)), {});
    ASSERT_EQ(palette.size(), 768u);
    unsigned brightest = 0;
    for (int p = 1; p < 256; ++p) {
        const unsigned rgb = palette[3 * p] << 16 | palette[3 * p + 1] << 8 | palette[3 * p + 2];
        if ((rgb & 0xFF) + (rgb >> 8 & 0xFF) + (rgb >> 16) >
            (brightest & 0xFF) + (brightest >> 8 & 0xFF) + (brightest >> 16))
            brightest = rgb;
    }
    EXPECT_EQ(brightest, ink_colour(1));
    EXPECT_EQ(ink_colour(2), 0xA8A9A8u);   // two-thirds
    EXPECT_EQ(ink_colour(3), 0x7E7F7Eu);   // half
    EXPECT_EQ(ink_colour(22), 0xFCB24Cu);  // orange: 0.7 G, 0.3 B
    EXPECT_EQ(ink_colour(28), 0xB0FEB0u);  // pale green
    EXPECT_EQ(ink_colour(31), 0u);         // black
}

}  // namespace

}  // namespace pages
