// The SID worker's program: the same replay the native builds run in-process
// (intro/sid_player.cpp, on libsidplayfp), in a WebAssembly instance of its
// own on the worker's thread. sid_worker.js carries the page's messages to
// the calls below and the rendered chunks back. In here the replay's stream
// is the one the page keeps open: opening it always succeeds, and pausing is
// the page's.
#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "base/platform.h"
#include "base/sid_player.h"

namespace {

struct Worker {
    SidPlayer player;
    std::vector<uint8_t> image;  // the tune that plays, kept while it plays
    AudioFill fill = nullptr;    // the replay's render, while a tune is loaded
    void* source = nullptr;
    std::vector<int16_t> chunk;
};

Worker worker;

}  // namespace

int audio_open(int, int, AudioFill fill, void* source) {
    worker.fill = fill;
    worker.source = source;
    return 1;
}

void audio_pause(int, int) {}

void audio_close(int) {
    worker.fill = nullptr;
    worker.source = nullptr;
}

// The replay reports a failed output here, which cannot happen: the page
// reports its own.
void platform_message_box(const char*, const char*) {}

extern "C" {

// Builds the emulation (its chip tables); the time it took, in ms.
EMSCRIPTEN_KEEPALIVE double sid_worker_prepare() {
    const double start = emscripten_get_now();
    sid_prepare(worker.player);
    return emscripten_get_now() - start;
}

// Room for the next tune's image of `size` bytes, which the page copies in.
EMSCRIPTEN_KEEPALIVE uint8_t* sid_worker_image(int size) {
    sid_stop(worker.player);
    worker.image.resize(static_cast<size_t>(size));
    return worker.image.data();
}

// Starts song `subtune` of the image copied in.
EMSCRIPTEN_KEEPALIVE void sid_worker_play(int subtune) {
    sid_play(worker.player, worker.image.data(), static_cast<int32_t>(worker.image.size()),
             static_cast<uint8_t>(subtune));
}

EMSCRIPTEN_KEEPALIVE void sid_worker_stop() { sid_stop(worker.player); }

// The next `frames` samples of the tune (silence when none plays or the image
// did not load), valid until the next call.
EMSCRIPTEN_KEEPALIVE const int16_t* sid_worker_render(int frames) {
    worker.chunk.resize(static_cast<size_t>(frames));
    if (worker.fill) worker.fill(worker.source, worker.chunk.data(), frames);
    else std::fill(worker.chunk.begin(), worker.chunk.end(), int16_t{0});
    return worker.chunk.data();
}

}  // extern "C"
