// The SID replay and the intro's tune switch against PSID images the tests
// write: the output it opens, what is heard, restarts and failures.
#include <gtest/gtest.h>

#include <cmath>

#include "intro/sid_tunes.h"
#include "music_fixture.h"
#include "support/scripted_platform.h"

namespace {

struct SidReplay : ::testing::Test {
    void SetUp() override { scripted::reset(); }
    // This runs even when an ASSERT ends the test body early, and before `player` is destroyed. It
    // often follows a stop made by the test, so stopping twice must be harmless.
    void TearDown() override { sid_stop(player); }
    SidPlayer player;
};

void play_for(double seconds) {
    // The small margin absorbs the rounding of repeated additions: twelve steps of 0.05 may add up
    // to slightly less than 0.6, and a thirteenth step would then play too much.
    for (double t = 0; t < seconds - 1e-9; t += 0.05) scripted::advance_clock(0.05);
}

// The level of what changes, about the mean: the chip's output settles
// slowly after a note ends, which is no sound.
double rms(const std::vector<int16_t>& s, std::size_t from, std::size_t to) {
    to = std::min(to, s.size());
    // An empty range counts as silence and avoids dividing by zero. A stream that is too short
    // therefore fails a "sounds" check but would pass a "silent" one.
    if (to <= from) return 0.0;
    double mean = 0, sum = 0;
    for (std::size_t i = from; i < to; ++i) mean += s[i];
    mean /= double(to - from);
    for (std::size_t i = from; i < to; ++i) sum += (s[i] - mean) * (s[i] - mean);
    return std::sqrt(sum / double(to - from));
}

TEST_F(SidReplay, OpensMonoPausedAndSoundsAfterResume) {
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
    } cases[] = {
        {"play routine given", music_fixture::steady_tune()},
        {"play address 0: through the interrupt vector init installs", music_fixture::interrupt_tune()},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sid_play(player, c.image.data(), static_cast<int32_t>(c.image.size()), 0);
        ++id;
        // The record is a copy taken at this moment, so the state after the resume has to be asked
        // for again.
        const scripted::StreamRecord opened = scripted::stream(id);
        ASSERT_TRUE(opened.open);
        EXPECT_EQ(opened.rate, 44100);
        EXPECT_EQ(opened.channels, 1);
        EXPECT_TRUE(opened.paused);
        EXPECT_EQ(opened.produced_frames_total, 0) << "nothing rendered while paused";
        sid_resume(player);
        EXPECT_FALSE(scripted::stream(id).paused);
        play_for(0.6);
        const scripted::StreamRecord heard = scripted::stream(id);
        // 0.6 s x 44100 = 26460 frames. The level below is measured from 8820 on, which leaves out
        // the first 0.2 s.
        EXPECT_EQ(heard.played.size(), 26460u) << "rendered as fast as it is heard";
        EXPECT_GT(rms(heard.played, 8820, 26460), 500.0) << "the voice sounds";
        sid_stop(player);
        EXPECT_FALSE(scripted::stream(id).open);
    }
    EXPECT_TRUE(scripted::message_boxes().empty());
}

TEST_F(SidReplay, SelectTuneRestartsFromTheBeginningAndOutsideOneToTwelveOnlyStops) {
    const std::vector<uint8_t> one = music_fixture::short_note_tune(), two = music_fixture::steady_tune();
    SidTunes tunes;
    // The entries hold plain pointers into the vectors above, so those must outlive each start
    // that uses them.
    tunes.sid_tunes[1] = {one.data(), static_cast<int32_t>(one.size()), 0};
    tunes.sid_tunes[2] = {two.data(), static_cast<int32_t>(two.size()), 0};

    // There is no sid_resume in this test: select_tune both opens the output and sets it going.
    select_tune(player, tunes, 1);
    play_for(0.45);
    select_tune(player, tunes, 2);
    EXPECT_FALSE(scripted::stream(1).open);
    play_for(0.2);
    select_tune(player, tunes, 1);  // played before: loaded afresh, its note sounds again
    play_for(0.45);
    ASSERT_EQ(scripted::streams_opened(), 3);
    for (int id : {1, 3}) {
        const std::vector<int16_t> heard = scripted::stream(id).played;
        // The first window is about 0.03 to 0.15 s, inside the note, and the second about 0.30 to
        // 0.42 s, after it. Both lie within the 0.45 s played, which is 19845 frames.
        EXPECT_GT(rms(heard, 1300, 6600), 500.0) << "stream " << id << ": the note of the first ten calls";
        EXPECT_LT(rms(heard, 13200, 18500), 150.0) << "stream " << id << ": silent after them";
    }

    for (int n : {0, 13, -1}) {
        // Each round starts a tune first, so that there is an open stream for the out-of-range
        // number to close. Streams are numbered in the order they open, so the count is also that
        // stream's number.
        select_tune(player, tunes, 2);
        const int opened = scripted::streams_opened();
        select_tune(player, tunes, n);
        EXPECT_FALSE(scripted::stream(opened).open) << n;
        EXPECT_EQ(scripted::streams_opened(), opened) << n << " starts nothing";
    }
    stop_tune(player);
    stop_tune(player);  // nothing open: nothing to do
}

TEST_F(SidReplay, NoTuneIsSilentAndAnOutputFailureIsShownOncePerStart) {
    const std::vector<uint8_t> tune = music_fixture::steady_tune();
    const std::vector<uint8_t> garbage(300, 0x41);
    // Neither a null image nor 300 bytes that are no tune may open an output, and resuming
    // afterwards must do nothing.
    sid_play(player, nullptr, 0, 0);  // a placeholder asset
    sid_play(player, garbage.data(), static_cast<int32_t>(garbage.size()), 0);
    sid_resume(player);
    EXPECT_EQ(scripted::streams_opened(), 0);
    EXPECT_TRUE(scripted::message_boxes().empty()) << "no tune is not an output failure";

    scripted::set_audio_available(false);
    SidTunes tunes;
    tunes.sid_tunes[4] = {tune.data(), static_cast<int32_t>(tune.size()), 0};
    select_tune(player, tunes, 4);
    // This has to be an ASSERT, because the next line reads element 0.
    ASSERT_EQ(scripted::message_boxes().size(), 1u);
    EXPECT_EQ(scripted::message_boxes()[0].rfind("Error: ", 0), 0u);
    stop_tune(player);
    select_tune(player, tunes, 4);
    EXPECT_EQ(scripted::message_boxes().size(), 2u) << "once for each start";

    scripted::set_audio_available(true);
    select_tune(player, tunes, 4);
    // The stream has number 1 although two starts came before it: an opening that fails takes no
    // number.
    EXPECT_TRUE(scripted::stream(1).open) << "the next start plays again";
}

}  // namespace
