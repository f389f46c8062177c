// The libretro core through a small frontend of the tests' own (frontend.h):
// the API's promises (one frame per run, exactly 44100 sample frames a
// second, no call that blocks, unload then load again) and the core's
// frames against the scripted host's on one clock rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "app/veldrane.h"
#include "base/platform.h"
#include "base/program.h"
#include "frontend.h"
#include "libretro/libretro_host.h"
#include "libretro/run_clock.h"
#include "support/scripted_platform.h"
#include "support/trace_hash.h"

namespace {

constexpr int ESCAPE_AT_RUN = 240;  // runs after the first frame: inside the intro (the opening takes 1.5 s)
constexpr int RUNS = 640;           // then the closing flashes and a few seconds of the reader
// The SID library's output differs by a unit now and then between two runs
// of a tune in one process (the core's and the scripted host's share it);
// in processes of their own they are the same samples (the RetroArch check).
constexpr int SID_TOLERANCE = 2;

struct LoadedCore {
    Frontend f;
    LoadedCore() {
        if (!frontend_open(f, VELDRANE_LIBRETRO_CORE)) ADD_FAILURE() << "cannot open " << VELDRANE_LIBRETRO_CORE;
    }
    ~LoadedCore() { frontend_close(f); }
};

double thread_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Consecutive equal frames are one: what a frontend shows.
std::vector<uint64_t> shown(std::vector<uint64_t> frames) {
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    return frames;
}

// The core's run from its first frame: Escape tapped through the keyboard
// callback (down and up between two runs) before run ESCAPE_AT_RUN. The
// frames presented before that tap, for the scripted run.
int run_with_escape_tap(Frontend& f) {
    int presented_before_tap = 0;
    for (int run = 1; run <= RUNS; ++run) {
        if (run == ESCAPE_AT_RUN) {
            presented_before_tap = static_cast<int>(f.frame_hashes.size());
            f.keyboard(true, RETROK_ESCAPE, 0, 0);
            f.keyboard(false, RETROK_ESCAPE, 0, 0);
        }
        frontend_run(f);
    }
    return presented_before_tap;
}

// The scripted host on the core's clock rule and with its sound held as the
// core's frontend holds it; Escape tapped after the same present.
std::vector<uint64_t> scripted_frames(int escape_after_present, std::vector<int16_t>& sid_samples) {
    scripted::reset();
    RunClock rule;
    rule.start = 1000.0;
    scripted::set_run_clock(rule, 0);
    scripted::set_audio_device_frames(0);
    scripted::set_output_delay_frames(FRONTEND_LATENCY_FRAMES);
    scripted::tap_key(escape_after_present, VK_ESCAPE);
    std::vector<uint64_t> frames;
    scripted::on_present([&](int, const uint32_t* pixels) { frames.push_back(trace::hash_words(pixels, 800 * 600)); });
    Veldrane* v = veldrane_create();
    for (int run = 0; run <= RUNS; ++run) scripted::step(*v);
    sid_samples = scripted::stream(1).played;
    veldrane_destroy(v);
    scripted::on_present(nullptr);
    return frames;
}

std::size_t first_sound(const std::vector<int16_t>& samples, int channels) {
    for (std::size_t i = 0; i < samples.size(); i += static_cast<std::size_t>(channels))
        if (samples[i] != 0) return i / static_cast<std::size_t>(channels);
    return samples.size();
}

}  // namespace

TEST(LibretroCore, DescribesItselfAndItsInput) {
    LoadedCore c;
    retro_system_info info{};
    c.f.core.get_system_info(&info);
    EXPECT_STREQ(info.library_name, "VELDRANE issue 41");
    retro_system_av_info av{};
    c.f.core.get_system_av_info(&av);
    EXPECT_EQ(av.geometry.base_width, 800u);
    EXPECT_EQ(av.geometry.base_height, 600u);
    EXPECT_FLOAT_EQ(av.geometry.aspect_ratio, 4.0f / 3.0f);
    EXPECT_DOUBLE_EQ(av.timing.fps, 60.0);
    EXPECT_DOUBLE_EQ(av.timing.sample_rate, 44100.0);
    ASSERT_TRUE(frontend_load(c.f));
    EXPECT_EQ(c.f.descriptors, 11);  // the joypad's nine buttons and the stick's two axes
    EXPECT_NE(c.f.keyboard, nullptr);
    EXPECT_EQ(c.f.core.serialize_size(), 0u);
    c.f.core.unload_game();
}

// One video call per run, 735 sample frames per run on the 1/60 s rule, and
// no call that waits: the pauses pass as duplicate frames.
TEST(LibretroCore, OneFramePerRunAndTheSoundOfEachSecond) {
    LoadedCore c;
    Frontend& f = c.f;
    ASSERT_TRUE(frontend_load(f));
    ASSERT_TRUE(frontend_run_until_first_frame(f, 10.0));
    const int calls = f.video_calls;
    const long long frames = f.audio_frames;
    std::vector<double> wall, cpu;
    for (int run = 1; run <= 600; ++run) {
        const double cpu_before = thread_cpu_seconds();
        wall.push_back(frontend_run(f));
        cpu.push_back(thread_cpu_seconds() - cpu_before);
        ASSERT_EQ(f.video_calls, calls + run);
        if (run % 60 == 0) {
            ASSERT_EQ(f.audio_frames - frames, 44100LL * (run / 60)) << "run " << run;
        }
    }
    // A call that waits takes longer than it works. The pauses the program
    // asks for (1 ms after every frame, 10 ms, 150 ms) would show in the
    // typical run or as one long wait; a busy machine's interruptions show in
    // some runs only, and briefly.
    std::vector<double> waits;
    for (std::size_t i = 0; i < wall.size(); ++i) waits.push_back(wall[i] - cpu[i]);
    std::sort(waits.begin(), waits.end());
    EXPECT_LT(waits[waits.size() / 2], 0.0005);
    EXPECT_LT(waits.back(), 0.1);
    std::sort(wall.begin(), wall.end());
    std::printf("retro_run: median %.3f ms, slowest %.3f ms\n", wall[wall.size() / 2] * 1e3, wall.back() * 1e3);
    const double before = thread_cpu_seconds();
    f.core.unload_game();
    EXPECT_LT(thread_cpu_seconds() - before, 0.002);
}

// With the frontend's frame time the sound is the running total rounded:
// runs of 16666, 16667 and 16667 us make exactly 44100 frames a second.
TEST(LibretroCore, TheFrontendsFrameTimeLosesNoFraction) {
    LoadedCore c;
    Frontend& f = c.f;
    f.give_frame_time = true;
    ASSERT_TRUE(frontend_load(f));
    ASSERT_NE(f.frame_time.callback, nullptr);
    EXPECT_EQ(f.frame_time.reference, 16666);
    ASSERT_TRUE(frontend_run_until_first_frame(f, 10.0));
    const long long frames = f.audio_frames;
    for (int run = 1; run <= 180; ++run) {
        f.frame_usec = run % 3 == 1 ? 16666 : 16667;
        frontend_run(f);
        if (run % 60 == 0) {
            ASSERT_EQ(f.audio_frames - frames, 44100LL * (run / 60)) << "run " << run;
        }
    }
    f.core.unload_game();
}

// The core's frames, duplicates left out, are the scripted host's on the
// 1/60 s rule from the same start: the opening, the intro, an Escape tapped
// within one frame (the keyboard callback's press is kept for the run), the
// closing flashes and the reader with its note bars. The SID tune's samples
// are on both channels of the core's sound.
TEST(LibretroCore, FramesAreTheScriptedHostsOnTheSameClockRule) {
    LoadedCore c;
    Frontend& f = c.f;
    ASSERT_TRUE(frontend_load(f));
    ASSERT_TRUE(frontend_run_until_first_frame(f, 10.0));
    const std::size_t silent = f.audio.size();
    const int tap_after = run_with_escape_tap(f);
    EXPECT_EQ(f.shutdowns, 0);
    std::vector<int16_t> sid;
    const std::vector<uint64_t> expected = shown(scripted_frames(tap_after, sid));
    const std::vector<uint64_t> got = shown(f.frame_hashes);
    ASSERT_GT(expected.size(), 300u);
    for (std::size_t i = 0; i < std::min(got.size(), expected.size()); ++i)
        ASSERT_EQ(got[i], expected[i]) << "frame " << i << " of " << expected.size();
    ASSERT_EQ(got.size(), expected.size());

    const std::vector<int16_t> core_sound(f.audio.begin() + static_cast<std::ptrdiff_t>(silent), f.audio.end());
    const std::size_t from_core = first_sound(core_sound, 2), from_sid = first_sound(sid, 1);
    ASSERT_LT(from_sid, sid.size());
    const std::size_t span = std::min<std::size_t>(22050, sid.size() - from_sid);
    ASSERT_LE((from_core + span) * 2, core_sound.size());
    for (std::size_t i = 0; i < span; ++i) {
        ASSERT_NEAR(core_sound[(from_core + i) * 2], sid[from_sid + i], SID_TOLERANCE) << "sample " << i;
        ASSERT_EQ(core_sound[(from_core + i) * 2 + 1], core_sound[(from_core + i) * 2]) << "sample " << i;
    }
    f.core.unload_game();
}

// A second load in the same process runs again from the start: the same
// frames as the first, on the same start time. START on the joypad ends the
// intro; Escape in the reader asks the frontend to shut down, and from then
// on every run is a duplicate.
TEST(LibretroCore, UnloadThenLoadRunsAgainAndTheEndShutsDown) {
    LoadedCore c;
    Frontend& f = c.f;
    std::vector<uint64_t> first;
    for (int load = 0; load < 2; ++load) {
        f.frame_hashes.clear();
        ASSERT_TRUE(frontend_load(f));
        ASSERT_TRUE(frontend_run_until_first_frame(f, 10.0));
        for (int run = 0; run < 200; ++run) frontend_run(f);
        if (load == 0) first = f.frame_hashes;
        else EXPECT_EQ(f.frame_hashes, first);
        if (load == 0) f.core.unload_game();
    }
    f.pad[RETRO_DEVICE_ID_JOYPAD_START] = true;  // the intro ends
    for (int run = 0; run < 30; ++run) frontend_run(f);
    f.pad[RETRO_DEVICE_ID_JOYPAD_START] = false;
    for (int run = 0; run < 300; ++run) frontend_run(f);  // the closing flashes, then the reader
    EXPECT_EQ(f.shutdowns, 0);
    f.keys[RETROK_ESCAPE] = true;  // the reader ends
    for (int run = 0; run < 5; ++run) frontend_run(f);
    EXPECT_EQ(f.shutdowns, 1);
    const std::size_t frames = f.frame_hashes.size();
    const int calls = f.video_calls;
    for (int run = 0; run < 30; ++run) frontend_run(f);
    EXPECT_EQ(f.frame_hashes.size(), frames);
    EXPECT_EQ(f.video_calls, calls + 30);
    f.core.reset();  // the run starts again from its start-up
    ASSERT_TRUE(frontend_run_until_first_frame(f, 10.0) || f.frame_hashes.size() > frames);
    f.core.unload_game();
}
