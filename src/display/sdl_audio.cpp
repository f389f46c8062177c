// The audio output on SDL2: one device per stream, whose callback pulls the
// sound from its source on SDL's audio thread. All four calls come from the
// program's thread; only the callback runs elsewhere.
#include <SDL.h>

#include "base/platform.h"

namespace {

constexpr int MAX_STREAMS = 4;

// Written before the device opens and cleared after it closes, so the
// callback reads it without a lock.
struct AudioStream {
    SDL_AudioDeviceID device = 0;
    AudioFill fill = nullptr;
    void* source = nullptr;
    int channels = 0;
    int buffer_frames = 0;  // the device buffer SDL obtained: filled, not yet heard
};

AudioStream streams[MAX_STREAMS + 1];

AudioStream* stream_of(int id) {
    return id >= 1 && id <= MAX_STREAMS && streams[id].device != 0 ? &streams[id] : nullptr;
}

void SDLCALL pull(void* userdata, Uint8* bytes, int length) {
    const auto* s = static_cast<const AudioStream*>(userdata);
    const int frames = length / static_cast<int>(sizeof(int16_t)) / s->channels;
    s->fill(s->source, reinterpret_cast<int16_t*>(bytes), frames);
}

}  // namespace

int audio_open(int rate, int channels, AudioFill fill, void* source) {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    int id = 1;
    while (id <= MAX_STREAMS && streams[id].device != 0) ++id;
    if (id > MAX_STREAMS) return 0;
    AudioStream& s = streams[id];
    s = {0, fill, source, channels, 0};
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = 1024;
    want.callback = pull;
    want.userdata = &s;
    SDL_AudioSpec got{};
    // Rate and format are converted by SDL if need be; the buffer size is
    // the device's, and it is what sits between the fill and the ear.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device == 0) {
        s = {};
        return 0;
    }
    s.device = device;  // opened paused: the callback has not run yet
    s.buffer_frames = got.samples;
    return id;
}

void audio_pause(int id, int paused) {
    if (const AudioStream* s = stream_of(id)) SDL_PauseAudioDevice(s->device, paused);
}

int audio_pending_frames(int id) {
    const AudioStream* s = stream_of(id);
    return s ? s->buffer_frames : 0;
}

void audio_close(int id) {
    AudioStream* s = stream_of(id);
    if (s == nullptr) return;
    SDL_CloseAudioDevice(s->device);  // waits for a running callback and ends the audio thread
    *s = {};
}
