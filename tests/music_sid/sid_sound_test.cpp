// The tunes through libsidplayfp (reSIDfp, 6581): audible from the start,
// never clipped, no gap in the music, and at comparable levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "render.h"
#include "sid_test_support.h"

namespace sid {
namespace {

TEST(SidSound, EveryTuneIsAudibleUnclippedAndWithoutGaps) {
    std::vector<double> rms;
    for (int n = 1; n <= TUNE_COUNT; ++n) {
        SCOPED_TRACE("tune " + std::to_string(n));
        SoundLevel l = measure_level(render_psid(read_binary_file(sid_path(n)), 40.0));
        EXPECT_EQ(l.clipped, 0);
        EXPECT_LT(l.peak_db, -1.0);
        EXPECT_GT(l.rms_db, -30.0);
        EXPECT_LT(l.longest_silence, 2.0);
        rms.push_back(l.rms_db);
    }
    // A copy is sorted because rms must stay in tune order for the loop below. With twelve tunes
    // the median taken is sorted[6], the upper of the two middle values.
    std::vector<double> sorted = rms;
    std::sort(sorted.begin(), sorted.end());
    double median = sorted[sorted.size() / 2];
    for (int n = 1; n <= TUNE_COUNT; ++n)
        EXPECT_NEAR(rms[n - 1], median, 3.0) << "tune " << n << " stands out in level";
}

// Takes the data as 16-bit little-endian without looking at the format chunk. With no data chunk
// the result is empty, which fails the caller's length check.
std::vector<int16_t> read_wav_samples(const std::string& path) {
    auto bytes = read_binary_file(path);
    // Offset 12 skips "RIFF", the size and "WAVE"; the bound keeps the eight bytes of a chunk
    // header readable.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {  // walk the RIFF chunks to "data"
        uint32_t len = bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 | uint32_t(bytes[at + 7]) << 24;
        if (std::string(bytes.begin() + at, bytes.begin() + at + 4) == "data") {
            // The stated length is cut to the bytes really present, so a truncated file is not
            // read past its end.
            std::vector<int16_t> s(std::min<std::size_t>(len, bytes.size() - at - 8) / 2);
            for (std::size_t i = 0; i < s.size(); ++i)
                s[i] = static_cast<int16_t>(bytes[at + 8 + 2 * i] | bytes[at + 9 + 2 * i] << 8);
            return s;
        }
        // Chunks are padded to an even length: one of 5 bytes advances by 8 + 5 + 1 = 14.
        at += 8 + len + (len & 1);
    }
    return {};
}

// The same through the sidplayfp command-line player, as a listener would.
TEST(SidSound, CommandLinePlayerRendersEveryTune) {
    if (std::string(VELDRANE_SIDPLAYFP).empty()) GTEST_SKIP() << "the sidplayfp player is not installed";
    auto wav = std::filesystem::temp_directory_path() / ("veldrane_sid_cli_" + std::to_string(::getpid()) + ".wav");
    for (int n = 1; n <= TUNE_COUNT; ++n) {
        SCOPED_TRACE("tune " + std::to_string(n));
        std::string cmd = std::string(VELDRANE_SIDPLAYFP) + " -q -m -t12 '-w" + wav.string() + "' '" + sid_path(n) +
                          "' > /dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        auto samples = read_wav_samples(wav.string());
        // Twelve seconds are asked for and eleven accepted, so a slightly short render passes.
        ASSERT_GE(samples.size(), std::size_t(RENDER_RATE) * 11);
        SoundLevel l = measure_level(samples);
        EXPECT_EQ(l.clipped, 0);
        EXPECT_GT(l.rms_db, -30.0);
        EXPECT_LT(l.longest_silence, 2.0);
    }
    std::filesystem::remove(wav);
}

// The measure itself: a gap in a tone is found, a full-scale square clips.
TEST(SidSound, LevelMeasureFindsGapsAndClipping) {
    std::vector<int16_t> s(RENDER_RATE * 6, 0);
    // The sign flips every 50 samples, a square wave with a period of 100.
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>((i / 50) % 2 ? 8000 : -8000);
    // Silence from second 2 to second 5 leaves tone on both sides of a 3 s gap.
    std::fill(s.begin() + RENDER_RATE * 2, s.begin() + RENDER_RATE * 5, 0);
    SoundLevel gap = measure_level(s);
    EXPECT_NEAR(gap.longest_silence, 3.0, 0.1);
    EXPECT_EQ(gap.clipped, 0);
    // Just the positive half goes to full scale; the gap's zeros and the -8000 samples stay.
    for (auto& v : s) v = v > 0 ? 32767 : v;
    EXPECT_GT(measure_level(s).clipped, 0);
}

}  // namespace

}  // namespace sid
