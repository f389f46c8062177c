// The committed art must be exactly what the sources make, so nobody ships a
// picture that its sources can no longer produce.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>

#include "art_fixture.h"

namespace art_test {

namespace {

// A file that cannot be opened gives an empty vector rather than an error, so a missing file shows
// up as a mismatch in the comparison that follows. Binary mode keeps line-end bytes as they are.
std::vector<uint8_t> read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Checks both directions: each made file is struck off the set of committed names, so whatever is
// left at the end has no source.
TEST(ArtReproducible, CommittedFilesMatchWhatTheSourcesMake) {
    const std::filesystem::path dir = source_dir() + "/generated";
    std::set<std::string> committed;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        committed.insert(entry.path().filename().string());
    for (const auto& [name, bytes] : generated()) {
        EXPECT_TRUE(committed.count(name)) << name << " is made but not committed";
        // Compared inside EXPECT_TRUE so that a failure prints the file's name and not the
        // contents of two large vectors.
        EXPECT_TRUE(read_file(dir / name) == bytes)
            << name << " differs from what its sources make; run the 'art' build target";
        committed.erase(name);
    }
    // The streamed message is evaluated only when the expectation fails, so begin() is never
    // dereferenced on an empty set.
    EXPECT_TRUE(committed.empty()) << "a committed file that no source makes: " << *committed.begin();
}

// Generates a second time in the same process and compares with the cached first result. Equal
// counts, plus at() throwing on an unknown name, mean that both runs made the same set of names.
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
    // One byte per pixel and no header: 59 glyphs of 32 columns make 1888, times 32 rows is 60416
    // bytes.
    EXPECT_EQ(f.at("intro_font.bin").size(), 1888u * 32u);
    EXPECT_EQ(f.at("intro_font_palette.bin").size(), 768u);
}

// make_art's writing step: whole files renamed into place, nothing left
// beside them, an unchanged file untouched, and a target that is not a
// regular file refused before anything is written.
TEST(ArtOutput, WritesWholeFilesAndOnlyOverRegularOnes) {
    namespace fs = std::filesystem;
    // The random suffix keeps test runs that share the temp folder apart.
    const fs::path dir = fs::temp_directory_path() / ("art_output_" + std::to_string(std::random_device{}()));
    fs::remove_all(dir);
    const art::ArtFiles files = {{"a.bin", {1, 2, 3}}, {"b.bin", {4}}};
    // An empty string means success. Neither dir nor its out folder exists yet, so this call has
    // to make both.
    ASSERT_EQ(art::write_art_files((dir / "out").string(), files), "");
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir / "out")) names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"a.bin", "b.bin"}));
    EXPECT_EQ(read_file(dir / "out" / "a.bin"), (std::vector<uint8_t>{1, 2, 3}));

    const auto stamp = fs::last_write_time(dir / "out" / "a.bin");
    // Set back an hour so that a rewrite, which would stamp the file with the present time, shows
    // even where file times are coarse.
    fs::last_write_time(dir / "out" / "a.bin", stamp - std::chrono::hours(1));
    ASSERT_EQ(art::write_art_files((dir / "out").string(), files), "");
    EXPECT_EQ(fs::last_write_time(dir / "out" / "a.bin"), stamp - std::chrono::hours(1))
        << "an unchanged file was rewritten";

    fs::remove(dir / "out" / "b.bin");
    fs::create_directory(dir / "out" / "b.bin");
    EXPECT_EQ(art::write_art_files((dir / "out").string(), files),
              (dir / "out" / "b.bin").string() + ": cannot write: not a regular file");
    fs::remove(dir / "out" / "b.bin");
    std::ofstream(dir / "elsewhere") << "keep";
    fs::create_symlink(dir / "elsewhere", dir / "out" / "b.bin");
    // Both contents are new, since an unchanged a.bin would be left alone anyway and prove nothing
    // about the order of checking and writing.
    const art::ArtFiles changed = {{"a.bin", {9}}, {"b.bin", {9}}};
    EXPECT_EQ(art::write_art_files((dir / "out").string(), changed),
              (dir / "out" / "b.bin").string() + ": cannot write: not a regular file");
    // Writing through the link would have replaced this text.
    EXPECT_EQ(read_file(dir / "elsewhere"), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
    EXPECT_EQ(read_file(dir / "out" / "a.bin"), (std::vector<uint8_t>{1, 2, 3}))
        << "written before every target was checked";

    std::ofstream(dir / "plain") << "x";
    EXPECT_EQ(art::write_art_files((dir / "plain" / "out").string(), files),
              (dir / "plain" / "out").string() + ": cannot make the folder: Not a directory");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace art_test
