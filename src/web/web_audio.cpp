// The audio streams on Web Audio. The page side (web_host.js) plays each
// stream through a worklet node and counts what it has played; this side
// keeps the sources and calls them from the pump, on the program's thread,
// so a fill never runs beside the program and never after audio_close. A fed
// stream has no fill here: the pump asks the page's side for its chunks,
// which the SID worker renders.
#include <emscripten.h>

#include "base/platform.h"
#include "web/web_audio.h"

namespace {

constexpr int RATE = 44100;         // the page's audio context runs at this rate
constexpr int LEAD_FRAMES = 11025;  // 0.25 s: several frames of the loops, and a slow one
constexpr int CHUNK_FRAMES = 1024;  // one fill
constexpr int MAX_STREAMS = 4;

struct Stream {
    bool open = false;
    AudioFill fill = nullptr;  // none for a fed stream
    void* source = nullptr;
    int channels = 0;
    int paused = 1;
};

Stream streams[MAX_STREAMS + 1];  // by id; slot 0 unused
int16_t chunk[CHUNK_FRAMES * 2];

bool is_open(int id) { return id >= 1 && id <= MAX_STREAMS && streams[id].open; }

EM_JS(void, web_audio_open, (int id, int channels), { Module.veldraneAudio.open(id, channels); });
EM_JS(void, web_audio_push, (int id, const int16_t* samples, int frames),
      { Module.veldraneAudio.push(id, samples, frames); });
EM_JS(void, web_audio_ask, (int id, int frames), { Module.veldraneAudio.ask(id, frames); });
EM_JS(void, web_audio_pause, (int id, int paused), { Module.veldraneAudio.pause(id, paused); });
EM_JS(int, web_audio_pending, (int id), { return Module.veldraneAudio.pending(id); });
EM_JS(void, web_audio_close, (int id), { Module.veldraneAudio.close(id); });

int open_stream(int rate, int channels, AudioFill fill, void* source) {
    if (rate != RATE || channels < 1 || channels > 2) return 0;
    for (int id = 1; id <= MAX_STREAMS; ++id) {
        if (streams[id].open) continue;
        streams[id] = {true, fill, source, channels, 1};
        web_audio_open(id, channels);
        return id;
    }
    return 0;
}

}  // namespace

int audio_open(int rate, int channels, AudioFill fill, void* source) {
    return fill != nullptr ? open_stream(rate, channels, fill, source) : 0;
}

int web_audio_open_fed(int rate, int channels) { return open_stream(rate, channels, nullptr, nullptr); }

void audio_pause(int stream, int paused) {
    if (!is_open(stream)) return;
    streams[stream].paused = paused;
    web_audio_pause(stream, paused);
}

int audio_pending_frames(int stream) { return is_open(stream) ? web_audio_pending(stream) : 0; }

void audio_close(int stream) {
    if (!is_open(stream)) return;
    streams[stream] = {};
    web_audio_close(stream);
}

void web_audio_pump() {
    for (int id = 1; id <= MAX_STREAMS; ++id) {
        const Stream& s = streams[id];
        if (!s.open || s.paused) continue;
        // Bounded: a page that plays nothing (no gesture yet) holds one lead.
        for (int n = 0; n <= LEAD_FRAMES / CHUNK_FRAMES && web_audio_pending(id) < LEAD_FRAMES; ++n) {
            if (s.fill == nullptr) {
                web_audio_ask(id, CHUNK_FRAMES);  // a fed stream: the chunk comes later, counted as asked
                continue;
            }
            s.fill(s.source, chunk, CHUNK_FRAMES);
            web_audio_push(id, chunk, CHUNK_FRAMES);
        }
    }
}
