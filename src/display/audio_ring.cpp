/*
 * Passes sound frames from one writer thread to one reader thread without a lock. Two counters
 * that only grow between resets carry all the coordination: their difference is the number of
 * frames waiting, and each modulo the capacity is a place in the buffer. Each side publishes its
 * counter after it has finished with the samples, so neither touches frames the other is using.
 */
#include "display/audio_ring.h"

#include <algorithm>

void audio_ring_reset(AudioRing& r, int channels, int capacity_frames) {
    r.samples.assign(static_cast<std::size_t>(channels) * static_cast<std::size_t>(capacity_frames), 0);
    r.channels = channels;
    r.capacity_frames = capacity_frames;
    // Relaxed stores are enough because neither side is running during a reset.
    r.written.store(0, std::memory_order_relaxed);
    r.taken.store(0, std::memory_order_relaxed);
    r.short_takes.store(0, std::memory_order_relaxed);
}

int audio_ring_level(const AudioRing& r) {
    // Taken first: read the other way round, a take in between could make
    // the level look larger than the ring.
    const int64_t taken = r.taken.load(std::memory_order_acquire);
    return static_cast<int>(r.written.load(std::memory_order_acquire) - taken);
}

int audio_ring_render(AudioRing& r, AudioFill fill, void* source, int most_frames) {
    const int64_t written = r.written.load(std::memory_order_relaxed);
    const int64_t taken = r.taken.load(std::memory_order_acquire);  // the reader is done with what it took
    // A full ring leaves nothing free, so fill is not called and 0 is returned.
    int free_frames = std::min(most_frames, r.capacity_frames - static_cast<int>(written - taken));
    int64_t at = written;
    while (free_frames > 0) {
        const int offset = static_cast<int>(at % r.capacity_frames);
        // A piece stops at the buffer's end. With capacity 8192, at 8000 and 500 frames free, the
        // first piece is 192 frames and the second 308 from offset 0.
        const int n = std::min(free_frames, r.capacity_frames - offset);
        fill(source, r.samples.data() + static_cast<std::ptrdiff_t>(offset) * r.channels, n);
        at += n;
        free_frames -= n;
        r.written.store(at, std::memory_order_release);  // each piece is heard as soon as it is there
    }
    return static_cast<int>(at - written);
}

int audio_ring_take(AudioRing& r, int16_t* out, int frames) {
    const int64_t taken = r.taken.load(std::memory_order_relaxed);
    const int64_t written = r.written.load(std::memory_order_acquire);
    const int there = static_cast<int>(std::min<int64_t>(frames, written - taken));
    for (int done = 0; done < there;) {
        const int offset = static_cast<int>((taken + done) % r.capacity_frames);
        const int n = std::min(there - done, r.capacity_frames - offset);
        const int16_t* from = r.samples.data() + static_cast<std::ptrdiff_t>(offset) * r.channels;
        std::copy(from, from + n * r.channels, out + static_cast<std::ptrdiff_t>(done) * r.channels);
        done += n;
    }
    std::fill(out + static_cast<std::ptrdiff_t>(there) * r.channels,
              out + static_cast<std::ptrdiff_t>(frames) * r.channels, int16_t{0});
    if (there < frames) r.short_takes.fetch_add(1, std::memory_order_relaxed);
    // Stored only after the copy, since this hands the space back to the writer. It advances by
    // the frames found, not by the silence added.
    r.taken.store(taken + there, std::memory_order_release);
    return there;
}
