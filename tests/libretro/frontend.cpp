/*
 * Plays the frontend's side of the libretro API for a core loaded at run time, and records what
 * the core hands over. Opening resolves the core's entry points and registers the callbacks;
 * loading and running then make the core call back into them. The callbacks find their Frontend
 * through one shared pointer, which open, load and run set, so a Frontend must stay at its address
 * while its core is in use. Frames are kept as hashes, sound as raw samples.
 */
#include "frontend.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <thread>

#include "support/trace_hash.h"

namespace {

// libretro callbacks carry no user data, so this pointer tells them whose record to fill.
Frontend* current = nullptr;

// The time stands still at start_usec, so each load begins at the same time and its frames can be
// compared with another's.
retro_time_t RETRO_CALLCONV fixed_time() { return current->start_usec; }

void RETRO_CALLCONV log_line(retro_log_level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}

bool RETRO_CALLCONV environment(unsigned cmd, void* data) {
    Frontend& f = *current;
    switch (cmd) {
    case RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME: return true;
    case RETRO_ENVIRONMENT_SET_PIXEL_FORMAT:
        return *static_cast<retro_pixel_format*>(data) == RETRO_PIXEL_FORMAT_XRGB8888;
    case RETRO_ENVIRONMENT_GET_CAN_DUPE: *static_cast<bool*>(data) = true; return true;
    case RETRO_ENVIRONMENT_SHUTDOWN: ++f.shutdowns; return true;
    case RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS: {
        f.descriptors = 0;
        // The array has no length; an entry with a null description ends it.
        for (auto* d = static_cast<const retro_input_descriptor*>(data); d->description; ++d) ++f.descriptors;
        return true;
    }
    case RETRO_ENVIRONMENT_SET_KEYBOARD_CALLBACK:
        f.keyboard = static_cast<const retro_keyboard_callback*>(data)->callback;
        return true;
    case RETRO_ENVIRONMENT_SET_FRAME_TIME_CALLBACK:
        // Refusing leaves frame_time.callback null, and frontend_run then skips it.
        if (!f.give_frame_time) return false;
        f.frame_time = *static_cast<const retro_frame_time_callback*>(data);
        return true;
    case RETRO_ENVIRONMENT_GET_PERF_INTERFACE: {
        auto* perf = static_cast<retro_perf_callback*>(data);
        *perf = {};
        perf->get_time_usec = fixed_time;
        return true;
    }
    case RETRO_ENVIRONMENT_GET_LOG_INTERFACE: static_cast<retro_log_callback*>(data)->log = log_line; return true;
    default: return false;
    }
}

void RETRO_CALLCONV video(const void* data, unsigned width, unsigned height, size_t pitch) {
    Frontend& f = *current;
    // Counted before the filter below, so a duplicate (null data) is a video call that adds no
    // hash.
    ++f.video_calls;
    // A pitch of 3200 is 800 pixels of 4 bytes: rows without padding, which lets the hash read the
    // picture as one block.
    if (data == nullptr || width != 800 || height != 600 || pitch != 3200) return;
    f.frame_hashes.push_back(trace::hash_words(static_cast<const uint32_t*>(data), 800 * 600));
}

size_t RETRO_CALLCONV audio_batch(const int16_t* data, size_t frames) {
    current->audio_frames += static_cast<long long>(frames);
    // A frame is a left and a right sample, so 735 frames append 1470 values.
    current->audio.insert(current->audio.end(), data, data + frames * 2);
    return frames;
}

void RETRO_CALLCONV audio_sample(int16_t, int16_t) {}
void RETRO_CALLCONV input_poll() {}

int16_t RETRO_CALLCONV input_state(unsigned port, unsigned device, unsigned, unsigned id) {
    if (port != 0) return 0;
    if (device == RETRO_DEVICE_KEYBOARD) return current->keys[id] ? 1 : 0;
    if (device == RETRO_DEVICE_JOYPAD) return current->pad[id] ? 1 : 0;
    return 0;
}

template <typename T>
bool find(void* library, const char* name, T& out) {
    out = reinterpret_cast<T>(dlsym(library, name));
    return out != nullptr;
}

}  // namespace

bool frontend_open(Frontend& f, const std::string& path) {
    current = &f;
    CoreCalls& c = f.core;
    c.library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (c.library == nullptr) return false;
    void* l = c.library;
    // The chain stops at the first missing symbol, leaving the later pointers null.
    const bool all =
        find(l, "retro_init", c.init) && find(l, "retro_deinit", c.deinit) &&
        find(l, "retro_set_environment", c.set_environment) &&
        find(l, "retro_set_video_refresh", c.set_video_refresh) &&
        find(l, "retro_set_audio_sample", c.set_audio_sample) &&
        find(l, "retro_set_audio_sample_batch", c.set_audio_sample_batch) &&
        find(l, "retro_set_input_poll", c.set_input_poll) && find(l, "retro_set_input_state", c.set_input_state) &&
        find(l, "retro_get_system_info", c.get_system_info) &&
        find(l, "retro_get_system_av_info", c.get_system_av_info) && find(l, "retro_load_game", c.load_game) &&
        find(l, "retro_unload_game", c.unload_game) && find(l, "retro_run", c.run) && find(l, "retro_reset", c.reset) &&
        find(l, "retro_serialize_size", c.serialize_size);
    if (!all) return false;
    // libretro requires the environment callback to be set before retro_init.
    c.set_environment(environment);
    c.set_video_refresh(video);
    c.set_audio_sample(audio_sample);
    c.set_audio_sample_batch(audio_batch);
    c.set_input_poll(input_poll);
    c.set_input_state(input_state);
    c.init();
    return true;
}

void frontend_close(Frontend& f) {
    if (f.core.library == nullptr) return;
    f.core.deinit();
    // The core's code is unmapped here, so deinit has to come first.
    dlclose(f.core.library);
    f.core.library = nullptr;
}

bool frontend_load(Frontend& f) {
    current = &f;
    return f.core.load_game(nullptr);
}

double frontend_run(Frontend& f) {
    current = &f;
    const auto start = std::chrono::steady_clock::now();
    if (f.frame_time.callback) f.frame_time.callback(f.frame_usec);
    f.core.run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool frontend_run_until_first_frame(Frontend& f, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Hashes left from an earlier load would end the loop before a single run; clear them before
    // waiting again.
    while (f.frame_hashes.empty()) {
        // The deadline is checked between runs, so a frame from a run that passes it still counts.
        if (std::chrono::steady_clock::now() > until) return false;
        frontend_run(f);
        if (f.frame_hashes.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
