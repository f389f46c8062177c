// The XM player against modules the tests write: note numbering, the position
// heard (not the one mixed), restarting and failures.
#include <gtest/gtest.h>

#include <cmath>

#include "music/xm_player.h"
#include "music_fixture.h"
#include "support/scripted_platform.h"

namespace {

using music_fixture::XM_KEY_OFF;
using music_fixture::XmSong;

struct XmPlayerTest : ::testing::Test {
    void SetUp() override { scripted::reset(); }
    XmPlayer xm;
};

// Lets the clock run in steps of about a frame.
void play_for(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 0.02) scripted::advance_clock(std::min(0.02, seconds - t));
}

double rms(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t x : s) sum += double(x) * x;
    return s.empty() ? 0.0 : std::sqrt(sum / double(s.size()));
}

TEST_F(XmPlayerTest, NotesAndInstrumentsComeInTheXmNumbering) {
    struct Case {
        uint8_t in_file;
        uint16_t reported;
    } cases[] = {
        {1, 0x0101},           // C-0 with instrument 1
        {XM_KEY_OFF, 0x00FF},  // key-off, no instrument
        {96, 0x0160},          // B-7
        {0, 0x0000},           // empty
        {49, 0x0131},          // C-4
        {13, 0x010D},          // C-1
    };
    XmSong song;
    song.channels = 6;
    song.patterns.push_back(std::vector<uint8_t>(static_cast<std::size_t>(song.rows * song.channels), 0));
    for (int c = 0; c < 6; ++c) song.patterns[0][static_cast<std::size_t>(c)] = cases[c].in_file;
    song.orders = {0};
    const std::vector<uint8_t> image = music_fixture::xm_image(song);

    ASSERT_EQ(xm_load_from_memory(xm, image.data(), image.size()), 1);
    EXPECT_EQ(xm_channel_count(xm), 6);
    ASSERT_EQ(xm_play(xm), 1);
    for (int c = 0; c < 6; ++c) EXPECT_EQ(xm_pattern_cell(xm, c), cases[c].reported) << "channel " << c;
    EXPECT_EQ(xm_pattern_cell(xm, 6), 0) << "a channel past the module's";
    xm_free(xm);
}

// Channel 0 plays row + 1 in order 0 (pattern 0) and row + 50 in order 1
// (pattern 1), so the note names the position heard. A row lasts 0.12 s.
std::vector<uint8_t> position_song() {
    XmSong song;
    std::vector<uint8_t> first, second;
    for (int r = 0; r < song.rows; ++r) {
        first.push_back(static_cast<uint8_t>(r + 1));
        second.push_back(static_cast<uint8_t>(r + 50));
    }
    song.patterns = {music_fixture::column(song, first), music_fixture::column(song, second)};
    song.orders = {0, 1};
    return music_fixture::xm_image(song);
}

// The device buffer lies between what is mixed and what is heard: with half a
// second of it the mixer is a row ahead (order 1 with it), the bars must not be.
TEST_F(XmPlayerTest, PositionFollowsWhatIsHeardAndPlayAfterStopStartsAtTheTop) {
    const std::vector<uint8_t> image = position_song();
    for (int device_frames : {1024, 10240, 22050}) {
        SCOPED_TRACE(device_frames);
        scripted::reset();
        scripted::set_audio_device_frames(device_frames);
        ASSERT_EQ(xm_load_from_memory(xm, image.data(), image.size()), 1);
        ASSERT_EQ(xm_play(xm), 1);
        EXPECT_EQ(xm_pattern_cell(xm, 0) & 0xFF, 1) << "order 0, row 0 although the device buffer is full";
        const scripted::StreamRecord opened = scripted::stream(1);
        EXPECT_EQ(opened.rate, 44100);
        EXPECT_EQ(opened.channels, 2);
        EXPECT_FALSE(opened.paused);

        play_for(1.0);
        EXPECT_EQ(xm_pattern_cell(xm, 0) & 0xFF, 9) << "1 s in: row 8";
        play_for(1.0);
        EXPECT_EQ(xm_pattern_cell(xm, 0) & 0xFF, 50) << "2 s in: order 1, row 0";

        xm_stop(xm);
        EXPECT_FALSE(scripted::stream(1).open);
        EXPECT_EQ(xm_pattern_cell(xm, 0), 0) << "nothing is heard while stopped";
        EXPECT_GT(rms(scripted::stream(1).played), 1000.0) << "the square wave was heard";

        ASSERT_EQ(xm_play(xm), 1) << "the module stays loaded across a stop";
        EXPECT_EQ(scripted::streams_opened(), 2);
        EXPECT_EQ(xm_pattern_cell(xm, 0) & 0xFF, 1) << "again from order 0, row 0";
        play_for(0.5);
        EXPECT_EQ(xm_pattern_cell(xm, 0) & 0xFF, 5) << "and on from there at the same speed";
        xm_free(xm);
        EXPECT_FALSE(scripted::stream(2).open);
        EXPECT_EQ(xm_channel_count(xm), 0);
    }
}

TEST_F(XmPlayerTest, FailuresLeaveNoModuleOrASilentOne) {
    const std::vector<uint8_t> good = position_song();
    const std::vector<uint8_t> garbage(600, 0x5A);
    ASSERT_EQ(xm_load_from_memory(xm, good.data(), good.size()), 1);
    ASSERT_EQ(xm_play(xm), 1);

    // A failed load replaces the current module with none.
    EXPECT_EQ(xm_load_from_memory(xm, garbage.data(), garbage.size()), 0);
    EXPECT_FALSE(scripted::stream(1).open) << "the previous module stopped";
    EXPECT_EQ(xm_channel_count(xm), 0);
    EXPECT_EQ(xm_play(xm), 0);
    EXPECT_EQ(xm_load_from_memory(xm, nullptr, 0), 0) << "an empty asset";
    EXPECT_EQ(xm_play(xm), 0);
    xm_stop(xm);
    xm_free(xm);  // both harmless without a module
    EXPECT_EQ(scripted::streams_opened(), 1);

    // Without an audio device the module loads, plays nothing and reports nothing heard.
    scripted::set_audio_available(false);
    ASSERT_EQ(xm_load_from_memory(xm, good.data(), good.size()), 1);
    EXPECT_EQ(xm_play(xm), 0);
    EXPECT_EQ(xm_channel_count(xm), 4);
    EXPECT_EQ(xm_pattern_cell(xm, 0), 0);
    xm_free(xm);
}

}  // namespace
