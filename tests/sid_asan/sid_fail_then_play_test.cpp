// The SID replay's stop paths, built with AddressSanitizer: a start whose
// output does not open has loaded its tune into the emulator, and the next
// start replaces that tune, with a good image or one that does not load.
// The emulator must have let go of the old tune first.
#include <gtest/gtest.h>

#include <cmath>

#include "base/sid_player.h"
#include "music_fixture.h"
#include "support/scripted_platform.h"

// The emulator's reads are not instrumented: freed memory is filled with a
// pattern no pointer has, so a read through a freed tune crashes, and
// AddressSanitizer reports where.
extern "C" const char* __asan_default_options() { return "max_free_fill_size=1048576:free_fill_byte=170"; }

namespace {

TEST(SidReplayAsan, PlaysAfterAnOutputThatDidNotOpen) {
    scripted::reset();
    const std::vector<uint8_t> first = music_fixture::steady_tune(), second = music_fixture::short_note_tune();
    const std::vector<uint8_t> garbage(300, 0x41);
    SidPlayer player;
    for (const std::vector<uint8_t>* tune : {&first, &second}) {
        scripted::set_audio_available(false);
        sid_play(player, tune->data(), static_cast<int32_t>(tune->size()), 0);
        scripted::set_audio_available(true);
        sid_play(player, garbage.data(), static_cast<int32_t>(garbage.size()), 0);
        sid_play(player, tune->data(), static_cast<int32_t>(tune->size()), 0);
        sid_resume(player);
        for (int i = 0; i < 10; ++i) scripted::advance_clock(0.02);
        const std::vector<int16_t> heard = scripted::stream(scripted::streams_opened()).played;
        double sum = 0;
        for (int16_t x : heard) sum += double(x) * x;
        EXPECT_GT(std::sqrt(sum / double(heard.size())), 300.0) << "the second start sounds";
    }
    sid_stop(player);
    EXPECT_EQ(scripted::message_boxes().size(), 2u) << "one box for each failed start";
}

}  // namespace
