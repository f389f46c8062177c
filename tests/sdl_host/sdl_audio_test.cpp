// The SDL host's audio output on SDL's disk driver, which plays in real time
// into a file on SDL's own audio thread: the fill runs beside the program's
// thread, so these tests are also run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "base/platform.h"
#include "display/audio_ring.h"
#include "display/sdl_audio.h"
#include "base/sid_player.h"
#include "music/xm_player.h"
#include "music_fixture.h"

namespace {

struct SdlAudio : ::testing::Test {
    std::string file = testing::TempDir() + "veldrane_sdl_audio_" + std::to_string(::getpid()) + ".raw";
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    void TearDown() override { std::remove(file.c_str()); }
    // What the device wrote since the stream opened, as 16-bit samples.
    std::vector<int16_t> written() const {
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        std::vector<int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }
};

void wait_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A source that counts its calls and writes a field that the program's
// thread reads after the close, as the players hand their state back.
struct Counter {
    std::atomic<int> calls{0};
    std::atomic<bool> inside{false};
    long long frames = 0;  // the fill's alone while the stream is open
};

void count(void* source, int16_t* samples, int frames) {
    auto& c = *static_cast<Counter*>(source);
    c.inside = true;
    wait_ms(2);  // a fill that takes a while, so a close can land inside one
    for (int i = 0; i < frames; ++i) samples[i] = 1000;
    c.frames += frames;
    c.calls.fetch_add(1);
    c.inside = false;
}

// Closes land between fills and, every other round, inside one.
TEST_F(SdlAudio, FillsWhilePlayingAndNeverAfterTheClose) {
    for (int round = 0; round < 6; ++round) {
        Counter counter;
        const int stream = audio_open(44100, 1, count, &counter);
        ASSERT_GT(stream, 0) << "SDL's disk audio driver";
        EXPECT_GT(audio_pending_frames(stream), 0) << "the obtained device buffer";
        wait_ms(30);
        const int ahead = counter.calls.load();
        EXPECT_GE(ahead, 1) << "the ring is rendered ahead while paused";
        wait_ms(30);
        EXPECT_EQ(counter.calls.load(), ahead) << "opened paused: the ring stays full";
        audio_pause(stream, 0);
        while (counter.calls.load() < ahead + 1 + round / 2) wait_ms(1);
        if (round % 2) {
            while (!counter.inside.load()) std::this_thread::yield();
        }
        audio_close(stream);
        EXPECT_FALSE(counter.inside.load()) << "the close waited for the fill";
        const int calls = counter.calls.load();
        EXPECT_GE(counter.frames, calls * 512LL);
        wait_ms(60);
        EXPECT_EQ(counter.calls.load(), calls) << "no fill after the close";
        EXPECT_EQ(audio_pending_frames(stream), 0);
    }
}

// A source whose render stalls once, for a given time, after the stream has
// played a while: what a busy machine does to the render thread.
struct Stalling {
    int stall_ms = 0;
    std::atomic<int> calls{0};
};

void stall_once(void* source, int16_t* samples, int frames) {
    auto& s = *static_cast<Stalling*>(source);
    if (s.calls.fetch_add(1) == 20) wait_ms(s.stall_ms);
    for (int i = 0; i < frames; ++i) samples[i] = 1000;
}

// The device asks for 2048 frames (46 ms) at a time; the ring holds 186 ms
// more. A stall the ring covers is not heard; one far past it is, and the
// sound then comes back.
TEST_F(SdlAudio, TheRingCarriesTheSoundOverAStalledRender) {
    struct Case {
        int stall_ms;
        bool heard;
    };
    for (const Case c : {Case{0, false}, Case{80, false}, Case{600, true}}) {
        SCOPED_TRACE(c.stall_ms);
        Stalling source;
        source.stall_ms = c.stall_ms;
        const int stream = audio_open(44100, 1, stall_once, &source);
        ASSERT_GT(stream, 0);
        wait_ms(50);
        EXPECT_GE(audio_pending_frames(stream), AUDIO_RING_FRAMES) << "rendered ahead before it plays";
        audio_pause(stream, 0);
        while (source.calls.load() <= 20) wait_ms(5);
        wait_ms(c.stall_ms + 400);
        const int short_callbacks = audio_short_callbacks(stream);
        if (c.heard) EXPECT_GT(short_callbacks, 0);
        else EXPECT_EQ(short_callbacks, 0);
        const int calls = source.calls.load();
        wait_ms(100);
        EXPECT_GT(source.calls.load(), calls) << "rendering again after the stall";
        audio_close(stream);
    }
}

// The sound threads ask RealtimeKit for priority over the system bus; where
// no bus answers (no D-Bus, a container, a bus that is gone) the stream
// plays and closes as it does with one, and the program goes on.
TEST_F(SdlAudio, PlaysOnWhereNoSystemBusAnswersForPriority) {
    const std::string missing = "unix:path=" + testing::TempDir() + "veldrane_no_bus_" + std::to_string(::getpid());
    setenv("DBUS_SYSTEM_BUS_ADDRESS", missing.c_str(), 1);  // before this process first asks
    Counter counter;
    const int stream = audio_open(44100, 1, count, &counter);
    ASSERT_GT(stream, 0);
    audio_pause(stream, 0);
    wait_ms(400);  // the worker has asked for itself and for the device's thread by now
    const int calls = counter.calls.load();
    wait_ms(100);
    EXPECT_GT(counter.calls.load(), calls) << "still rendering";
    EXPECT_EQ(audio_short_callbacks(stream), 0);
    const auto before = std::chrono::steady_clock::now();
    audio_close(stream);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(200));
    unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

TEST_F(SdlAudio, TheXmPlayerIsHeardAndFollowedFromTheProgramsThread) {
    music_fixture::XmSong song;
    std::vector<uint8_t> notes;
    for (int r = 0; r < song.rows; ++r) notes.push_back(static_cast<uint8_t>(r + 1));
    song.patterns = {music_fixture::column(song, notes)};
    song.orders = {0};
    const std::vector<uint8_t> image = music_fixture::xm_image(song);
    XmPlayer xm;
    ASSERT_EQ(xm_load_from_memory(xm, image.data(), image.size()), 1);
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(xm_play(xm), 1);
        const auto start = std::chrono::steady_clock::now();
        int note = 0;
        for (int i = 0; i < 40; ++i) {
            note = xm_pattern_cell(xm, 0) & 0xFF;
            EXPECT_TRUE(note >= 1 && note <= 16) << note;
            wait_ms(10);
        }
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const int row = static_cast<int>(elapsed / 0.12);  // a row lasts 0.12 s
        EXPECT_GE(note, row) << "about " << elapsed << " s in: row " << row << " give or take a block";
        EXPECT_LE(note, row + 2) << "not ahead of the sound";
        xm_stop(xm);
        const std::vector<int16_t> heard = written();
        EXPECT_GT(heard.size(), 2u * 44100 / 5) << "a fifth of a second at least";
        double sum = 0;
        for (int16_t x : heard) sum += double(x) * x;
        EXPECT_GT(std::sqrt(sum / double(heard.size())), 1000.0) << "the square wave";
    }
    xm_free(xm);
}

TEST_F(SdlAudio, TheSidReplaySwitchesTunesWhileItRenders) {
    const std::vector<uint8_t> tune = music_fixture::steady_tune();
    SidPlayer player;
    for (int round = 0; round < 6; ++round) {
        sid_play(player, tune.data(), static_cast<int32_t>(tune.size()), 0);
        sid_resume(player);
        wait_ms(40 + 7 * round);
    }
    sid_stop(player);
    EXPECT_FALSE(written().empty());
}

}  // namespace
