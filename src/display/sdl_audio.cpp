// The audio output on SDL2: one device per stream. A worker thread per
// stream renders the source ahead into a ring of its own (audio_ring.h) and
// the device's callback, on SDL's audio thread, only copies out of it, so
// the sound keeps going while a render runs late. All four calls come from
// the program's thread; only the worker and the callback run elsewhere.
#include "display/sdl_audio.h"

#include <SDL.h>

#include <atomic>

#include "base/platform.h"
#include "display/audio_ring.h"
#include "display/feeder_priority.h"

namespace {

constexpr int MAX_STREAMS = 4;

// Written before the device opens and the worker starts, cleared after both
// have ended, so the callback and the worker read it without a lock.
struct AudioStream {
    SDL_AudioDeviceID device = 0;
    AudioFill fill = nullptr;
    void* source = nullptr;
    int channels = 0;
    int buffer_frames = 0;  // the device buffer SDL obtained: filled, not yet heard
    AudioRing ring;
    SDL_Thread* worker = nullptr;
    SDL_sem* wake = nullptr;  // posted by each callback: there is room in the ring again
    std::atomic<bool> stopping{false};
    std::atomic<long> device_thread{0};  // the callback's thread, told by its first call
};

AudioStream streams[MAX_STREAMS + 1];

AudioStream* stream_of(int id) {
    return id >= 1 && id <= MAX_STREAMS && streams[id].device != 0 ? &streams[id] : nullptr;
}

void SDLCALL pull(void* userdata, Uint8* bytes, int length) {
    auto* s = static_cast<AudioStream*>(userdata);
    const int frames = length / static_cast<int>(sizeof(int16_t)) / s->channels;
    audio_ring_take(s->ring, reinterpret_cast<int16_t*>(bytes), frames);
    if (s->device_thread.load(std::memory_order_relaxed) == 0)
        s->device_thread.store(feeder_thread_id(), std::memory_order_relaxed);
    SDL_SemPost(s->wake);
}

// Renders whenever the callback has made room; the timeout only bounds how
// long a stop waits for it. Once the ring is full, it asks for the feeding
// threads' priority (feeder_priority.h): itself, and the device's thread as
// soon as its first callback has named it.
int SDLCALL render_ahead(void* userdata) {
    auto* s = static_cast<AudioStream*>(userdata);
    // Above the program's thread, as the players' mixers run; refused without
    // the rights to it, and then the ring alone has to carry the sound.
    SDL_SetThreadPriority(SDL_THREAD_PRIORITY_TIME_CRITICAL);
    bool raised_self = false, raised_device = false;
    while (!s->stopping.load(std::memory_order_acquire)) {
        audio_ring_render(s->ring, s->fill, s->source, AUDIO_RING_FRAMES);
        if (!raised_self) {
            raise_feeder_priority(feeder_thread_id(), FeederRole::renders);
            raised_self = true;
        } else if (!raised_device) {
            const long device = s->device_thread.load(std::memory_order_relaxed);
            if (device != 0) raise_feeder_priority(device, FeederRole::copies);
            raised_device = device != 0;
        }
        SDL_SemWaitTimeout(s->wake, 20);
    }
    return 0;
}

void clear(AudioStream& s) {
    s.device = 0;
    s.fill = nullptr;
    s.source = nullptr;
    s.channels = 0;
    s.buffer_frames = 0;
    s.worker = nullptr;
    s.stopping.store(false);
    s.device_thread.store(0);
}

}  // namespace

int audio_open(int rate, int channels, AudioFill fill, void* source) {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    int id = 1;
    while (id <= MAX_STREAMS && streams[id].device != 0) ++id;
    if (id > MAX_STREAMS) return 0;
    AudioStream& s = streams[id];
    clear(s);
    s.fill = fill;
    s.source = source;
    s.channels = channels;
    if (s.wake == nullptr) s.wake = SDL_CreateSemaphore(0);  // kept for the run, one per slot
    while (SDL_SemTryWait(s.wake) == 0) {}
    audio_ring_reset(s.ring, channels, AUDIO_RING_FRAMES);
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = AUDIO_DEVICE_FRAMES;
    want.callback = pull;
    want.userdata = &s;
    SDL_AudioSpec got{};
    // Rate and format are converted by SDL if need be; the buffer size is
    // the device's, and it is what sits between the ring and the ear.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (s.wake == nullptr || device == 0) {
        if (device != 0) SDL_CloseAudioDevice(device);
        clear(s);
        return 0;
    }
    // Two device buffers are rendered here, before the output can start, so
    // the first callbacks find sound; the worker renders the rest of the ring
    // (a SID tune about ten times as fast as it plays) and keeps it topped up.
    // The whole ring here would hold up a tune switch by 20 ms.
    audio_ring_render(s.ring, fill, source, 2 * got.samples);
    s.worker = SDL_CreateThread(render_ahead, "veldrane audio", &s);
    if (s.worker == nullptr) {
        SDL_CloseAudioDevice(device);
        clear(s);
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
    return s ? s->buffer_frames + audio_ring_level(s->ring) : 0;
}

int audio_short_callbacks(int id) {
    const AudioStream* s = stream_of(id);
    return s ? s->ring.short_takes.load(std::memory_order_relaxed) : 0;
}

void audio_close(int id) {
    AudioStream* s = stream_of(id);
    if (s == nullptr) return;
    SDL_CloseAudioDevice(s->device);  // waits for a running callback and ends the audio thread
    s->stopping.store(true, std::memory_order_release);
    SDL_SemPost(s->wake);
    SDL_WaitThread(s->worker, nullptr);  // a render in progress finishes first
    clear(*s);
}
