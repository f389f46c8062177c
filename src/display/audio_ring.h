#pragma once
// A render-ahead ring between a sound source and the audio device: a worker
// renders the source into it ahead of time, and the device's callback only
// copies out of it, so a render that runs late (a busy machine, a slow chip
// emulation) is heard only once the whole ring has run dry. One writer (the
// worker, or the program's thread before the worker starts) and one reader
// (the device's callback); free of SDL so the tests can drive it.
#include <atomic>
#include <cstdint>
#include <vector>

#include "base/platform.h"

// 8192 frames: 186 ms at 44100 Hz ahead of the device's own buffer.
constexpr int AUDIO_RING_FRAMES = 8192;
// The device buffer the SDL host asks for, 46 ms: the device's thread only
// copies, but it too can be kept waiting on a busy machine (at 1024 frames,
// with every core taken by other work, it was, a dozen times a minute).
constexpr int AUDIO_DEVICE_FRAMES = 2048;

struct AudioRing {
    std::vector<int16_t> samples;  // capacity_frames x channels, sized once at audio_ring_reset
    int channels = 0;
    int capacity_frames = 0;
    // Frames rendered in and taken out since the reset; the writer alone
    // stores `written`, the reader alone stores `taken`.
    std::atomic<int64_t> written{0};
    std::atomic<int64_t> taken{0};
    std::atomic<int> short_takes{0};  // takes that found fewer frames than asked for
};

// Empties the ring and sizes it; neither side may run meanwhile.
void audio_ring_reset(AudioRing& ring, int channels, int capacity_frames);
// Frames rendered and not taken yet.
int audio_ring_level(const AudioRing& ring);
// The writer: renders the source into the free space, at most `most_frames`
// of it, in at most two calls of fill (the space may wrap round); returns
// the frames rendered.
int audio_ring_render(AudioRing& ring, AudioFill fill, void* source, int most_frames);
// The reader: copies `frames` frames out, silence for any the ring lacks
// (then short_takes counts one more); returns the frames that were there.
int audio_ring_take(AudioRing& ring, int16_t* out, int frames);
