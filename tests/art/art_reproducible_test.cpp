// The committed art must be exactly what the sources make, so nobody ships a
// picture that its sources can no longer produce.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "art_fixture.h"

namespace art_test {

namespace {

std::vector<uint8_t> read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ArtReproducible, CommittedFilesMatchWhatTheSourcesMake) {
    const std::filesystem::path dir = source_dir() + "/generated";
    std::set<std::string> committed;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) committed.insert(entry.path().filename().string());
    for (const auto& [name, bytes] : generated()) {
        EXPECT_TRUE(committed.count(name)) << name << " is made but not committed";
        EXPECT_TRUE(read_file(dir / name) == bytes)
            << name << " differs from what its sources make; run the 'art' build target";
        committed.erase(name);
    }
    EXPECT_TRUE(committed.empty()) << "a committed file that no source makes: " << *committed.begin();
}

TEST(ArtReproducible, RegeneratingGivesTheSameBytes) {
    art::ArtFiles again = art::generate_art(source_dir());
    ASSERT_EQ(again.size(), generated().size());
    for (const auto& [name, bytes] : generated()) EXPECT_TRUE(again.at(name) == bytes) << name;
}

TEST(ArtReproducible, EmbeddedAssetsHaveTheirSizes) {
    const art::ArtFiles& f = generated();
    EXPECT_EQ(f.at("skin_grunge.bin").size(), 768u + 800u * 600u);
    EXPECT_EQ(f.at("skin_carbon.bin").size(), 768u + 800u * 600u);
    EXPECT_EQ(f.at("font_image.bin").size(), 2048u * 28u);
    EXPECT_EQ(f.at("font_palette.bin").size(), 768u);
    EXPECT_EQ(f.at("intro_font.bin").size(), 1888u * 32u);
    EXPECT_EQ(f.at("intro_font_palette.bin").size(), 768u);
}

}  // namespace
}  // namespace art_test
