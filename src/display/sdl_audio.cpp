// The audio output on SDL2: one queued device per stream, fed by the
// players' own threads.
#include <SDL.h>

#include <mutex>

#include "base/platform.h"

namespace {

constexpr int MAX_STREAMS = 4;

struct AudioStream {
    SDL_AudioDeviceID device = 0;
    int channels = 0;
};

std::mutex streams_mutex;  // the table is read from the players' threads
AudioStream streams[MAX_STREAMS + 1];

AudioStream stream_of(int id) {
    std::lock_guard<std::mutex> lock(streams_mutex);
    return id >= 1 && id <= MAX_STREAMS ? streams[id] : AudioStream{};
}

}  // namespace

int audio_open(int rate, int channels) {
    std::lock_guard<std::mutex> lock(streams_mutex);
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    int id = 1;
    while (id <= MAX_STREAMS && streams[id].device != 0) ++id;
    if (id > MAX_STREAMS) return 0;
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = 1024;
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);  // opens paused
    if (device == 0) return 0;
    streams[id] = {device, channels};
    return id;
}

int audio_queue(int id, const int16_t* samples, int frames) {
    const AudioStream s = stream_of(id);
    if (s.device == 0) return 0;
    const Uint32 bytes = static_cast<Uint32>(frames * s.channels) * sizeof(int16_t);
    return SDL_QueueAudio(s.device, samples, bytes) == 0 ? 1 : 0;
}

int audio_queued_frames(int id) {
    const AudioStream s = stream_of(id);
    if (s.device == 0) return 0;
    return static_cast<int>(SDL_GetQueuedAudioSize(s.device) / (sizeof(int16_t) * static_cast<Uint32>(s.channels)));
}

void audio_pause(int id, int paused) {
    const AudioStream s = stream_of(id);
    if (s.device != 0) SDL_PauseAudioDevice(s.device, paused);
}

void audio_close(int id) {
    AudioStream s{};
    {
        std::lock_guard<std::mutex> lock(streams_mutex);
        if (id < 1 || id > MAX_STREAMS) return;
        s = streams[id];
        streams[id] = {};
    }
    if (s.device == 0) return;
    SDL_PauseAudioDevice(s.device, 1);
    SDL_ClearQueuedAudio(s.device);
    SDL_CloseAudioDevice(s.device);
}
