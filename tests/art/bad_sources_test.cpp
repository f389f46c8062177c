// Every malformed source in tests/art/bad_sources is refused with its
// place and what is wrong, as listed in expected.txt: never a crash, a hang
// or art made from nonsense. A file's name says which source it stands in
// for: reader_*.txt the reader font, mini_*.txt the mini font, intro_*.txt the intro font, skins_*.txt
// the skin parameters (painted with the real fonts once they parse).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "art_fixture.h"
#include "glyph_source.h"
#include "source_text.h"

namespace art_test {
namespace {

const std::string BAD = VELDRANE_ART_BAD_SOURCES;

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What the art tools make of one source; "" if they take it.
std::string refusal(const std::string& name, const std::string& text) {
    try {
        if (name.rfind("reader_", 0) == 0) {
            art::build_reader_font(art::parse_glyph_source(text, name, art::CELL_W, art::CELL_H));
        } else if (name.rfind("mini_", 0) == 0) {
            art::check_caption_font(art::parse_glyph_source(text, name, art::MINI_W, art::MINI_H), "mini");
        } else if (name.rfind("intro_", 0) == 0) {
            art::build_intro_font(art::parse_glyph_source(text, name, art::INTRO_DESIGN, art::INTRO_DESIGN));
        } else {
            art::SkinParams p = art::parse_skin_params(text, name);
            art::paint_grunge(p, skin_fonts());
            art::paint_carbon(p, skin_fonts());
        }
    } catch (const art::SourceError& e) {
        return e.what();
    }
    return "";
}

// expected.txt: one message per line, beginning with the file's name.
std::map<std::string, std::string> expected_messages() {
    std::map<std::string, std::string> out;
    std::ifstream in(BAD + "/expected.txt");
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') out[line.substr(0, line.find(':'))] = line;
    return out;
}

TEST(BadSources, EachIsRefusedWithItsPlaceAndReason) {
    std::map<std::string, std::string> expected = expected_messages();
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(BAD)) {
        std::string name = entry.path().filename().string();
        if (name == "expected.txt") continue;
        ++files;
        ASSERT_TRUE(expected.count(name)) << name << " has no line in expected.txt";
        EXPECT_EQ(refusal(name, read(entry.path().string())), expected[name]);
    }
    EXPECT_EQ(files, static_cast<int>(expected.size())) << "expected.txt names a file that is not there";
}

TEST(BadSources, OversizedSourcesAreRefusedBeforeParsing) {
    // a single line of a megabyte, in both kinds of source
    std::string huge(1 << 20, '#');
    EXPECT_EQ(refusal("skins_huge.txt", "grunge.stamp = " + huge),
              "skins_huge.txt:1:1: the file is larger than 65536 bytes");
    EXPECT_EQ(refusal("reader_huge.txt", ": A\n" + huge), "reader_huge.txt:1:1: the file is larger than 262144 bytes");
}

TEST(BadSources, QuotedWordsAreShortAndPrintable) {
    EXPECT_EQ(art::quoted("MUSIC 2"), "'MUSIC 2'");
    EXPECT_EQ(art::quoted(std::string("a\0b\x1b", 4)), "'a\\x00b\\x1B'");
    EXPECT_EQ(art::quoted("\xff\xfe"), "'\\xFF\\xFE'");
    EXPECT_EQ(art::quoted(std::string(50, 'Q')), "'" + std::string(40, 'Q') + "...'");
}

}  // namespace
}  // namespace art_test
