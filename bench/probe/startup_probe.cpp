// Preloaded into the real program by scripts/measure-startup.sh: wraps a few
// SDL calls and writes to standard error how long after exec (the time in
// VELDRANE_PROBE_T0, nanoseconds of CLOCK_REALTIME) the display starts to
// open, the window exists, the first frame is shown and the first intro
// frame is shown. The intro's first frame is the first one after the SID
// tune's audio device opens; the probe then asks the program to end.
#include <SDL.h>
#include <dlfcn.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double since_exec_ms() {
    static const char* t0 = std::getenv("VELDRANE_PROBE_T0");
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const double ns = double(now.tv_sec) * 1e9 + double(now.tv_nsec);
    return t0 ? (ns - std::strtod(t0, nullptr)) / 1e6 : 0.0;
}

void mark(const char* what) { std::fprintf(stderr, "probe %s %.1f\n", what, since_exec_ms()); }

template <typename F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool display_opening = false, presented = false, audio_opened = false, intro_shown = false;

void frame_shown() {
    if (!presented) mark("first_present");
    presented = true;
    if (audio_opened && !intro_shown) {
        intro_shown = true;
        mark("first_intro_frame");
        std::raise(SIGTERM);  // the normal shutdown
    }
}

}  // namespace

extern "C" {

int SDL_InitSubSystem(Uint32 flags) {
    if ((flags & SDL_INIT_VIDEO) && !display_opening) mark("display_open");
    display_opening = display_opening || (flags & SDL_INIT_VIDEO);
    return real<int (*)(Uint32)>("SDL_InitSubSystem")(flags);
}

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    SDL_Window* window =
        real<SDL_Window* (*)(const char*, int, int, int, int, Uint32)>("SDL_CreateWindow")(title, x, y, w, h, flags);
    mark("window");
    return window;
}

SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int capture, const SDL_AudioSpec* want, SDL_AudioSpec* got,
                                      int changes) {
    using Open = SDL_AudioDeviceID (*)(const char*, int, const SDL_AudioSpec*, SDL_AudioSpec*, int);
    audio_opened = true;
    return real<Open>("SDL_OpenAudioDevice")(device, capture, want, got, changes);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    real<void (*)(SDL_Renderer*)>("SDL_RenderPresent")(renderer);
    frame_shown();
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
    const int result = real<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface")(window);
    frame_shown();
    return result;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    const int result =
        real<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects")(window, rects, count);
    frame_shown();
    return result;
}

}  // extern "C"
