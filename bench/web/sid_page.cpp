// The yardstick the page's intro is measured against (scripts/measure-web.py):
// one SID tune played by the page's SID worker through its audio worklet, and
// nothing else: no picture, no input but the gesture that lets the sound
// start. The tune is the page's ?tune=N, 1..12 (1 without one).
#include <emscripten.h>

#include "base/platform.h"
#include "intro/sid_tunes.h"
#include "web/web_audio.h"

namespace {

SidTunes tunes;
SidPlayer player;

EM_JS(int, web_tune_asked, (), {
    const n = parseInt(new URLSearchParams(location.search).get("tune"), 10);
    return n >= 1 && n <= 12 ? n : 1;
});

// As the program does between its frames: the stream is topped up once an
// animation frame.
void frame() { web_audio_pump(); }

}  // namespace

int main() {
    record_sid_tunes(tunes);
    sid_prepare(player);
    select_tune(player, tunes, web_tune_asked());
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
