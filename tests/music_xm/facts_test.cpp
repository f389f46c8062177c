// assets/music/facts.txt, the music facts the article is checked against:
// the committed file must say what the sources and their renders say now.
#include <gtest/gtest.h>

#include <string>

#include "facts.h"
#include "xm_test_util.h"

namespace {

const music_facts::MusicFiles FILES{XM_ASSET_DIR, SID_ASSET_DIR, XM_CREDITS};

std::string committed() { return read_text(std::string(MUSIC_FACTS)); }

// The committed lines whose key starts with `prefix`, in file order.
std::string lines_of(const std::string& text, const std::string& prefix) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        if (text.compare(at, prefix.size(), prefix) == 0) out += text.substr(at, end - at);
        at = end;
    }
    return out;
}

// One case per song and tune, so the slow SID renders run side by side.
class Facts : public ::testing::TestWithParam<std::string> {};

INSTANTIATE_TEST_SUITE_P(Music, Facts,
                         ::testing::Values("xm.1", "xm.2", "xm.3", "xm.4", "sid.1", "sid.2", "sid.3", "sid.4", "sid.5",
                                           "sid.6", "sid.7", "sid.8", "sid.9", "sid.10", "sid.11", "sid.12"),
                         [](const auto& p) {
                             std::string name = p.param;
                             name.erase(name.find('.'), 1);
                             return name;
                         });

TEST_P(Facts, CommittedFileSaysWhatTheMusicSaysNow) {
    const std::string key = GetParam();
    const int n = std::stoi(key.substr(key.find('.') + 1));
    const std::string fresh = key[0] == 'x' ? music_facts::xm_facts(FILES, n) : music_facts::sid_facts(FILES, n);
    EXPECT_EQ(lines_of(committed(), key + "."), fresh)
        << "assets/music/facts.txt is stale; rebuild target music_facts_file";
}

// Nothing but the header and the blocks above, in that order.
TEST(FactsFile, HoldsTheHeaderThenEverySongAndTune) {
    const std::string text = committed();
    std::string rebuilt = music_facts::facts_header();
    for (int n = 1; n <= music_facts::SONG_COUNT; ++n) rebuilt += lines_of(text, "xm." + std::to_string(n) + ".");
    for (int n = 1; n <= music_facts::TUNE_COUNT; ++n) rebuilt += lines_of(text, "sid." + std::to_string(n) + ".");
    EXPECT_EQ(text, rebuilt);
}

}  // namespace
