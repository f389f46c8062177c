// Faults in a glyph source are reported with the file and line, never
// turned silently into a wrong glyph.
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
        "compose 0x41 = @dot A\n";
    art::GlyphSource src = art::parse_glyph_source(text, "t.txt", 3, 2);
    ASSERT_EQ(src.glyphs[0].size(), 3u);
    EXPECT_EQ(src.glyphs[0].at("#65").rows[1], "#.#");
    EXPECT_EQ(src.glyphs[0].at("#130").rows[0], "#.#");  // é is code 130
    EXPECT_EQ(src.glyphs[0].at("@dot").where, "t.txt:2");
    ASSERT_EQ(src.composes.size(), 1u);
    EXPECT_EQ(src.composes[0].parts, (std::vector<std::string>{"@dot", "#65"}));
}

TEST(GlyphSource, FaultsNameFileAndLine) {
    struct Case {
        const char* text;
        const char* expected;  // start of the error message
    };
    const Case cases[] = {
        {": A\n.#.\n.x.\n", "f.txt:3:2: unknown pixel character 'x'"},
        {": A B\n.#. ...\n.#.\n", "f.txt:3: row too short"},
        {": A\n.#..\n...\n", "f.txt:2: row too long"},
        {": A B\n.#.  ...\n...\n", "f.txt:2: row too long"},
        {": A\n.#.\n", "f.txt:1: block ends before its 2 rows"},
        {": A\n.#.\n...\n: A\n...\n...\n", "f.txt:4: glyph 'A' defined twice"},
        {": €\n...\n...\n", "f.txt:1: unknown glyph name '€'"},
        {": 0xZZ\n...\n...\n", "f.txt:1: unknown glyph name '0xZZ'"},
        {"compose A B\n", "f.txt:1: expected: compose NAME = PART"},
        {"compose A = ☺\n", "f.txt:1: unknown glyph name '☺'"},
        {"A\n", "f.txt:1: expected a ':' header"},
    };
    for (const Case& c : cases) {
        try {
            art::parse_glyph_source(c.text, "f.txt", 3, 2);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const art::SourceError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.expected, 0), 0u) << e.what();
        }
    }
}

}  // namespace
