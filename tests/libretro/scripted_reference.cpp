// The RetroArch check's other half: the scripted host on the libretro
// core's clock rule, from the start the core logged, with its sound held as
// the core's frontend holds it, against what RetroArch recorded of the core.
// The recorded frames (raw 800 x 600 bgr0, duplicates left out) must be the
// scripted run's presented frames, in order; the recorded sound (raw
// 16-bit stereo) must hold the SID tune's samples on both channels.
//
//   libretro_reference START_SECONDS FRAME_USEC VIDEO_RAW AUDIO_RAW
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/platform.h"
#include "base/program.h"
#include "libretro/libretro_host.h"
#include "libretro/run_clock.h"
#include "support/scripted_platform.h"
#include "support/trace_hash.h"

namespace {

constexpr std::size_t FRAME_WORDS = 800 * 600;
constexpr std::size_t MIN_FRAMES = 120;  // frames to compare at the least: the opening and the intro's start

std::vector<uint64_t> shown(std::vector<uint64_t> frames) {
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    return frames;
}

std::vector<uint64_t> recorded_frames(const char* path) {
    std::vector<uint64_t> frames;
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return frames;
    std::vector<uint32_t> pixels(FRAME_WORDS);
    while (std::fread(pixels.data(), sizeof(uint32_t), FRAME_WORDS, f) == FRAME_WORDS)
        frames.push_back(trace::hash_words(pixels.data(), FRAME_WORDS));
    std::fclose(f);
    return frames;
}

std::vector<int16_t> recorded_sound(const char* path) {
    std::vector<int16_t> samples;
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return samples;
    int16_t block[4096];
    for (std::size_t n; (n = std::fread(block, sizeof(int16_t), 4096, f)) > 0;)
        samples.insert(samples.end(), block, block + n);
    std::fclose(f);
    return samples;
}

std::size_t first_sound(const std::vector<int16_t>& samples, std::size_t channels) {
    for (std::size_t i = 0; i < samples.size(); i += channels)
        if (samples[i] != 0) return i / channels;
    return samples.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s START_SECONDS FRAME_USEC VIDEO_RAW AUDIO_RAW\n", argv[0]);
        return 2;
    }
    const std::vector<uint64_t> got = shown(recorded_frames(argv[3]));
    const std::vector<int16_t> sound = recorded_sound(argv[4]);
    RunClock rule;
    rule.start = std::strtod(argv[1], nullptr);
    rule.frame_time = true;
    scripted::reset();
    scripted::set_run_clock(rule, std::atoll(argv[2]));
    scripted::set_audio_device_frames(0);
    scripted::set_output_delay_frames(FRONTEND_LATENCY_FRAMES);
    std::vector<uint64_t> presented;
    scripted::on_present(
        [&](int, const uint32_t* pixels) { presented.push_back(trace::hash_words(pixels, FRAME_WORDS)); });
    Veldrane* v = veldrane_create();
    // As many runs as RetroArch made, and more: it made some while the core's start-up ran.
    const std::size_t recorded = recorded_frames(argv[3]).size();
    for (std::size_t run = 0; run < recorded; ++run) scripted::step(*v);
    const std::vector<int16_t> sid = scripted::stream(1).played;
    veldrane_destroy(v);

    const std::vector<uint64_t> expected = shown(presented);
    std::printf("frames: %zu recorded (%zu shown), %zu expected\n", recorded, got.size(), expected.size());
    if (got.size() < MIN_FRAMES || got.size() > expected.size()) return std::puts("too few or too many frames"), 1;
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (got[i] != expected[i]) return std::printf("frame %zu differs\n", i), 1;
    }
    const std::size_t from_sound = first_sound(sound, 2), from_sid = first_sound(sid, 1);
    if (from_sid >= sid.size()) return std::puts("the scripted run played no SID tune"), 1;
    const std::size_t span = std::min(sid.size() - from_sid, sound.size() / 2 - std::min(sound.size() / 2, from_sound));
    if (span < 44100) return std::printf("only %zu SID samples recorded\n", span), 1;
    for (std::size_t i = 0; i < span; ++i) {
        const int16_t want = sid[from_sid + i];
        if (sound[(from_sound + i) * 2] != want || sound[(from_sound + i) * 2 + 1] != want)
            return std::printf("SID sample %zu differs\n", i), 1;
    }
    std::printf("sound: %zu SID samples on both channels\n", span);
    return 0;
}
