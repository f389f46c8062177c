// The SDL host's render-ahead ring on its own: what the device's callback
// takes is what the source rendered, in order, across the wrap; a ring that
// runs dry hands out silence and counts the short take.
#include <gtest/gtest.h>

#include <vector>

#include "display/audio_ring.h"

namespace {

// A stereo source of a counting ramp: frame n is (n, -n), so any frame lost,
// doubled or swapped shows.
struct Ramp {
    int next = 0;
    int calls = 0;
};

void ramp(void* source, int16_t* samples, int frames) {
    auto& r = *static_cast<Ramp*>(source);
    ++r.calls;
    for (int i = 0; i < frames; ++i, ++r.next) {
        samples[2 * i] = static_cast<int16_t>(r.next);
        samples[2 * i + 1] = static_cast<int16_t>(-r.next);
    }
}

TEST(AudioRing, TakesWhatWasRenderedInOrderAcrossTheWrap) {
    AudioRing ring;
    audio_ring_reset(ring, 2, 100);
    Ramp source;
    EXPECT_EQ(audio_ring_render(ring, ramp, &source, 30), 30) << "no more than asked";
    EXPECT_EQ(audio_ring_render(ring, ramp, &source, 1000), 70) << "then the rest of the ring";
    EXPECT_EQ(audio_ring_level(ring), 100);
    EXPECT_EQ(audio_ring_render(ring, ramp, &source, 1000), 0) << "a full ring renders nothing";
    EXPECT_EQ(source.calls, 2);

    std::vector<int16_t> out(2 * 64);
    int expected = 0;
    // Takes of 64 against a capacity of 100: every second render wraps.
    for (int round = 0; round < 20; ++round) {
        ASSERT_EQ(audio_ring_take(ring, out.data(), 64), 64);
        for (int i = 0; i < 64; ++i, ++expected) {
            ASSERT_EQ(out[2 * i], static_cast<int16_t>(expected)) << "round " << round << " frame " << i;
            ASSERT_EQ(out[2 * i + 1], static_cast<int16_t>(-expected));
        }
        EXPECT_EQ(audio_ring_level(ring), 36);
        EXPECT_EQ(audio_ring_render(ring, ramp, &source, 1000), 64);
    }
    EXPECT_EQ(ring.short_takes.load(), 0);
    EXPECT_LE(source.calls, 2 + 2 * 20) << "at most two fills per render";
}

TEST(AudioRing, ARingRunDryPlaysSilenceAndCountsIt) {
    AudioRing ring;
    audio_ring_reset(ring, 2, 100);
    Ramp source;
    audio_ring_render(ring, ramp, &source, 1000);
    std::vector<int16_t> out(2 * 64, 7);
    ASSERT_EQ(audio_ring_take(ring, out.data(), 64), 64);
    EXPECT_EQ(audio_ring_take(ring, out.data(), 64), 36) << "only what was there";
    EXPECT_EQ(out[2 * 35], 99) << "the last frame rendered";
    for (int i = 36; i < 64; ++i) ASSERT_EQ(out[2 * i] | out[2 * i + 1], 0) << "silence after it, frame " << i;
    EXPECT_EQ(ring.short_takes.load(), 1);
    EXPECT_EQ(audio_ring_take(ring, out.data(), 64), 0);
    EXPECT_EQ(ring.short_takes.load(), 2);
    EXPECT_EQ(audio_ring_level(ring), 0);

    // The sound goes on where it left off: nothing was skipped for the silence.
    audio_ring_render(ring, ramp, &source, 1000);
    ASSERT_EQ(audio_ring_take(ring, out.data(), 1), 1);
    EXPECT_EQ(out[0], 100);
    audio_ring_reset(ring, 1, 50);
    EXPECT_EQ(audio_ring_level(ring), 0);
    EXPECT_EQ(ring.short_takes.load(), 0) << "a reset starts the count again";
}

}  // namespace
