// The page's SID replay: the emulation runs in a worker of its own
// (web_host.js starts it, sid_worker.cpp is its program), so its set-up, about
// half a second of chip tables, holds up none of the page's frames. Here the
// replay keeps the audio stream the worker's sound goes to; pausing and
// closing are the stream's, as in the native replay.
#include <emscripten.h>

#include "base/platform.h"
#include "base/sid_player.h"
#include "web/web_audio.h"

namespace {

EM_JS(int, web_sid_start, (), { return Module.veldraneSid.start() ? 1 : 0; });
EM_JS(int, web_sid_play, (int stream, const uint8_t* image, int size, int subtune),
      { return Module.veldraneSid.play(stream, HEAPU8.slice(image, image + size), subtune) ? 1 : 0; });
EM_JS(void, web_sid_stop, (), { Module.veldraneSid.stop(); });

void report(SidPlayer& p, const char* text) {
    if (p.reported) return;
    p.reported = 1;
    platform_message_box("Error", text);
}

}  // namespace

// The page never makes an engine of its own: the worker holds it.
void SidEngineDeleter::operator()(SidEngine*) const {}

void sid_prepare(SidPlayer&) { web_sid_start(); }

void sid_play(SidPlayer& p, const uint8_t* image, int32_t size, uint8_t subtune) {
    sid_stop(p);
    p.reported = 0;
    if (image == nullptr || size <= 0) return;  // no tune to play: silent, nothing to report
    p.stream = web_audio_open_fed(SID_RATE, 1);
    if (p.stream != 0 && web_sid_play(p.stream, image, size, subtune)) return;
    sid_stop(p);
    report(p, "The audio output could not be opened; the intro goes on silent.");
}

void sid_resume(SidPlayer& p) {
    if (p.stream != 0) audio_pause(p.stream, 0);
}

// What the worker still sends for this tune is dropped from here on.
void sid_stop(SidPlayer& p) {
    if (p.stream == 0) return;
    audio_close(p.stream);
    p.stream = 0;
    web_sid_stop();
}
