// Glyph sources: blocks, parts and compose rules with their places. The
// faults are the bad sources of bad_sources_test.cpp.
#include <gtest/gtest.h>

#include "art_image.h"
#include "glyph_source.h"

namespace {

TEST(GlyphSource, ReadsBlocksPartsAndComposeRules) {
    const std::string text =
        "; two glyphs and a part\n"
        ": A é @dot\n"
        ".#. #.# ...\n"
        "#.# .#. .#.\n"
        "\n"
        "compose 0x42 = @dot A\n";
    art::GlyphSource src = art::parse_glyph_source(text, "t.txt", 3, 2);
    ASSERT_EQ(src.glyphs[0].size(), 3u);
    EXPECT_EQ(src.glyphs[0].at("#65").rows[1], "#.#");
    EXPECT_EQ(src.glyphs[0].at("#130").rows[0], "#.#");      // é is code 130
    EXPECT_EQ(src.glyphs[0].at("@dot").where, "t.txt:2:7");  // columns count characters, not bytes
    ASSERT_EQ(src.composes.size(), 1u);
    ASSERT_EQ(src.composes[0].parts.size(), 2u);
    EXPECT_EQ(src.composes[0].parts[0].key, "@dot");
    EXPECT_EQ(src.composes[0].parts[1].key, "#65");
    EXPECT_EQ(src.composes[0].parts[1].where, "t.txt:6:21");
}

}  // namespace
