// The SDL2 host: the full-screen picture, the window's messages and the input
// they bring, clock, pauses, termination signals and the message box. Its
// loop is sdl_loop.cpp.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef __linux__
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>
#endif
#include <thread>

#include "base/platform.h"
#include "base/program.h"
#include "display/even_scaling.h"
#include "display/host_input.h"
#include "display/row_converters.h"
#include "display/sdl_host.h"
#include "display/software_renderer.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#endif
#ifdef _WIN32
// From user32, declared here: <windows.h> would define the virtual-key names
// that program.h declares itself.
extern "C" __declspec(dllimport) short __stdcall GetAsyncKeyState(int key);
#endif

namespace {

struct DisplayState {
    SDL_Window* window = nullptr;
    // Only where a GPU draws: the software path converts straight into the
    // window's own surface, with no renderer or texture.
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    // The picture enlarged by a whole factor, nearest neighbour, from which
    // the GPU takes the final size linearly ("sharp bilinear"): every source
    // pixel keeps its size and its edges stay sharp. None at a whole factor.
    SDL_Texture* enlarged = nullptr;
    RowConverter converter = nullptr;
    int width = 0;
    int height = 0;
    int active = 1;  // frames are shown only while the window has focus
    HostInput input;
    bool left_held_from_start = false;    // down when the window opened: SDL reports no release
    bool escape_held_from_start = false;  // likewise, for Escape where SDL did not see it down
    int window_w = 0;                     // the window size the picture was last fitted to
    int window_h = 0;
    PictureRect picture{};
    PictureScaler scaler;
    bool resend = true;  // the next frame paints the borders and sends everything (software path)
    std::chrono::steady_clock::time_point next_frame{};
};

DisplayState display;
volatile std::sig_atomic_t termination_signal = 0;
volatile std::sig_atomic_t box_showing = 0;  // the error box runs its own message loop meanwhile
// See platform_begin_work; done is set on the work's own thread as it ends.
struct StartUpWork {
    std::thread thread;
    std::atomic<bool> done{false};
} start_up_work;

// At most 60 frames a second, whatever the refresh rate or vsync does.
constexpr std::chrono::nanoseconds frame_interval{16'666'667};

// While the error box shows, the program's thread is inside the box's own
// loop and would see the request only once the box is closed: the run ends
// here instead, as it would after the normal shutdown (no sound plays, the
// set-up holds nothing to save, the window system lets go of the window).
void on_termination(int) {
    termination_signal = 1;
    if (box_showing) std::_Exit(0);
}

#ifdef __linux__
// SDL shows its X11 box from a child process it forks and waits for; a child
// forked while the box is asked for ends with the program instead of leaving
// the box behind (its inherited handler sees the box showing).
pid_t box_parent = 0;
void before_fork() { box_parent = getpid(); }
void in_forked_child() {
    if (!box_showing) return;
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != box_parent) std::_Exit(0);  // the program ended before the line above
}
#endif

// SDL would turn these signals into a quit event, which the program ignores
// like any close request; catch them ourselves so they end the run. (A
// Windows GUI program never receives either.)
struct SignalSetup {
    SignalSetup() {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        std::signal(SIGINT, on_termination);
        std::signal(SIGTERM, on_termination);
#ifdef __linux__
        pthread_atfork(before_fork, nullptr, in_forked_child);
#endif
    }
} signal_setup;

// The program's keys by the keyboard's scancodes, which name a key's place
// whatever the layout; 0 for every other key.
int virtual_key_of(int scancode) {
    switch (scancode) {
    case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
    case SDL_SCANCODE_PAGEUP: return VK_PRIOR;
    case SDL_SCANCODE_PAGEDOWN: return VK_NEXT;
    case SDL_SCANCODE_END: return VK_END;
    case SDL_SCANCODE_HOME: return VK_HOME;
    case SDL_SCANCODE_UP: return VK_UP;
    case SDL_SCANCODE_DOWN: return VK_DOWN;
    default: break;
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) return VK_F1 + (scancode - SDL_SCANCODE_F1);
    return 0;
}

void record_key(const SDL_KeyboardEvent& k, bool down) {
    const int key = virtual_key_of(k.keysym.scancode);
    if (key == 0) return;
    if (!down) switch_up(display.input.keys[key]);
    else if (!k.repeat) switch_down(display.input.keys[key]);
}

void record_mouse(int wx, int wy) {
    HostInput& in = display.input;
    window_to_picture(display.picture, display.width, display.height, wx, wy, in.mouse_x, in.mouse_y);
}

void record_wheel(const SDL_MouseWheelEvent& w) {
    float notches = w.preciseY != 0.0f ? w.preciseY : static_cast<float>(w.y);  // y alone from synthetic events
    if (w.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    display.input.wheel += wheel_step(display.input.wheel_notches, notches);
}

void fit_to_window();

void handle_window_event(const SDL_WindowEvent& e) {
    switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED: display.active = 1; break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED: display.active = 0; break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: fit_to_window(); break;
    case SDL_WINDOWEVENT_EXPOSED: display.resend = true; break;  // the window's contents may be gone
    default: break;
    }
}

// Alt+Enter, on the user's request only: between the full-screen picture and
// a resizable window of the same picture (even scaling, borders), and back.
// The window opens at the picture's own size where the desktop has room for
// it and a frame, else at the largest 4:3 size that fits; nothing is kept
// for the next run.
void toggle_window_mode() {
    SDL_Window* w = display.window;
    if (w == nullptr) return;
    if (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) {
        SDL_Rect usable{0, 0, display.width, display.height};
        SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(w), &usable);
        const PictureRect size = fit_picture(std::min(usable.w, display.width), std::min(usable.h - 40, display.height),
                                             display.width, display.height);
        SDL_SetWindowFullscreen(w, 0);
        SDL_SetWindowBordered(w, SDL_TRUE);
        SDL_SetWindowResizable(w, SDL_TRUE);
        SDL_SetWindowSize(w, std::max(size.w, 160), std::max(size.h, 120));
        SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    } else {
        // Over the whole screen first: where no window manager follows the
        // full-screen request (a bare X server), the window is still all of it.
        SDL_Rect screen{0, 0, 0, 0};
        SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(w), &screen);
        SDL_SetWindowResizable(w, SDL_FALSE);
        SDL_SetWindowBordered(w, SDL_FALSE);
        SDL_SetWindowPosition(w, screen.x, screen.y);
        SDL_SetWindowSize(w, screen.w, screen.h);
        SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    fit_to_window();
    display.resend = true;
}

bool is_alt_enter(const SDL_KeyboardEvent& k) {
    return !k.repeat && (k.keysym.mod & KMOD_ALT) != 0 &&
           (k.keysym.scancode == SDL_SCANCODE_RETURN || k.keysym.scancode == SDL_SCANCODE_KP_ENTER);
}

void handle_event(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
        if (is_alt_enter(e.key)) toggle_window_mode();
        record_key(e.key, true);
        break;
    case SDL_KEYUP: record_key(e.key, false); break;
    case SDL_MOUSEMOTION: record_mouse(e.motion.x, e.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) {
            display.left_held_from_start = false;  // SDL follows the button from here
            if (e.type == SDL_MOUSEBUTTONDOWN) switch_down(display.input.left_button);
            else switch_up(display.input.left_button);
        }
        record_mouse(e.button.x, e.button.y);
        break;
    case SDL_MOUSEWHEEL: record_wheel(e.wheel); break;
    case SDL_WINDOWEVENT: handle_window_event(e.window); break;
    default: break;  // close requests (SDL_QUIT) and everything else: nothing
    }
}

bool left_down_anywhere() { return (SDL_GetGlobalMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0; }

// Escape as the window system has it, where SDL cannot tell: SDL on X11
// knows of a key held while its window opened only from the key's first
// autorepeat, and drops a release that comes before that; SDL on Windows
// learns of it only from the key's next message. Windows is asked for the
// key's asynchronous state, the X server for its keymap; false where the host
// cannot ask.
bool escape_down_in_window_system() {
#if defined(_WIN32)
    return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
#elif defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(display.window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    char keys[32] = {};
    XQueryKeymap(info.info.x11.display, keys);
    const unsigned code = XKeysymToKeycode(info.info.x11.display, XK_Escape);
    return code != 0 && code < 256 && (keys[code / 8] & (1 << (code % 8))) != 0;
#else
    return false;
#endif
}

void pump_events() {
    settle_all(display.input);
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle_event(e);
    if (display.left_held_from_start && !left_down_anywhere()) {
        display.left_held_from_start = false;
        display.input.left_button.down = false;
    }
    if (display.escape_held_from_start && !escape_down_in_window_system()) {
        display.escape_held_from_start = false;
        display.input.keys[VK_ESCAPE].down = false;
    }
}

// What was already down when the window opened sends no event: the keys SDL
// knows to be down (it reports their release) and the left button, whose
// release is looked for at each message handling instead.
void seed_held_switches() {
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (int code = 0; code < count; ++code) {
        const int key = virtual_key_of(code);
        if (keys[code] && key != 0) display.input.keys[key].down = true;
    }
    Switch& left = display.input.left_button;
    if (!left.down && left_down_anywhere()) {
        left.down = true;
        display.left_held_from_start = true;
    }
    Switch& escape = display.input.keys[VK_ESCAPE];
    if (!escape.down && escape_down_in_window_system()) {
        escape.down = true;
        display.escape_held_from_start = true;
    }
}

// SDL falls back to drivers that show nothing (offscreen) when no display
// answers; those stand in for a display only when asked for by name.
bool shows_nothing_unasked() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)) return false;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);  // also set by the environment variable
    const std::size_t length = std::strlen(driver);
    for (const char* name = asked; name != nullptr && *name != 0;) {
        const char* end = std::strchr(name, ',');
        const std::size_t n = end ? static_cast<std::size_t>(end - name) : std::strlen(name);
        if (n == length && SDL_strncasecmp(name, driver, n) == 0) return false;
        name = end ? end + 1 : nullptr;
    }
    return true;
}

// The converter for a pixel format, matched against the table by storage
// bits and masks; nullptr for a format outside it.
RowConverter converter_for(Uint32 format) {
    int bpp = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    if (SDL_ISPIXELFORMAT_FOURCC(format) || !SDL_PixelFormatEnumToMasks(format, &bpp, &r, &g, &b, &a)) return nullptr;
    return choose_row_converter({static_cast<int>(SDL_BYTESPERPIXEL(format)) * 8, r, g, b});
}

// The texture format for the GPU path: the window's own when the renderer
// takes it, so its copy to the window changes no format; otherwise the
// renderer's first format in the table.
bool choose_texture_format(Uint32& chosen) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(display.renderer, &info) != 0) return false;
    const Uint32 own = SDL_GetWindowPixelFormat(display.window);
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
        if (info.texture_formats[i] == own && converter_for(own)) chosen = own;
    }
    for (Uint32 i = 0; i < info.num_texture_formats && chosen != own; ++i) {
        if (converter_for(info.texture_formats[i])) {
            chosen = info.texture_formats[i];
            break;
        }
    }
    display.converter = converter_for(chosen);
    return display.converter != nullptr;
}

void release_renderer() {
    if (display.enlarged) SDL_DestroyTexture(display.enlarged);
    if (display.texture) SDL_DestroyTexture(display.texture);
    if (display.renderer) SDL_DestroyRenderer(display.renderer);
    display.enlarged = nullptr;
    display.texture = nullptr;
    display.renderer = nullptr;
}

void release_display() {
    release_renderer();
    if (display.window) SDL_DestroyWindow(display.window);
    display.window = nullptr;
    display.converter = nullptr;
    display.window_w = display.window_h = 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Whether a GPU renderer is worth trying. GL emulated on the CPU (as under
// Xvfb) costs several times the software path, and merely trying it loads
// the GL library and starts its worker threads for the whole run, so the
// answer comes before any renderer is made. A renderer named in
// SDL_RENDER_DRIVER is always tried.
bool gpu_worth_trying() {
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (asked && *asked) return std::strcmp(asked, "software") != 0;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) return false;
    const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (forced && *forced && std::strcmp(forced, "0") != 0) return false;
#ifdef __linux__
    // Without a render node, GL can only run on the CPU.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().starts_with("renderD")) return true;
    return false;
#else
    return true;
#endif
}

bool create_window(const char* title) {
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return false;
    // No mode switch: a borderless window over the desktop's current mode.
    display.window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, desktop.w, desktop.h,
                                      SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS);
    return display.window != nullptr;
}

bool open_gpu_path() {
    display.renderer = SDL_CreateRenderer(display.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!display.renderer) return false;
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    if (!choose_texture_format(format)) return false;
    display.texture =
        SDL_CreateTexture(display.renderer, format, SDL_TEXTUREACCESS_STREAMING, display.width, display.height);
    if (!display.texture) return false;
    SDL_SetTextureBlendMode(display.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(display.texture, SDL_ScaleModeNearest);
    return true;
}

// The whole-factor enlargement for the picture's size on the GPU path;
// without target textures the GPU scales by nearest neighbour alone.
void prepare_enlarged() {
    if (display.enlarged) SDL_DestroyTexture(display.enlarged);
    display.enlarged = nullptr;
    SDL_RendererInfo info;
    const int factor = (display.picture.w + display.width - 1) / display.width;
    if (factor * display.width == display.picture.w || SDL_GetRendererInfo(display.renderer, &info) != 0 ||
        !(info.flags & SDL_RENDERER_TARGETTEXTURE))
        return;
    Uint32 format = 0;
    SDL_QueryTexture(display.texture, &format, nullptr, nullptr, nullptr);
    display.enlarged = SDL_CreateTexture(display.renderer, format, SDL_TEXTUREACCESS_TARGET, factor * display.width,
                                         factor * display.height);
    if (!display.enlarged) return;
    SDL_SetTextureBlendMode(display.enlarged, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(display.enlarged, SDL_ScaleModeLinear);
}

// The software path: the window's own surface.
bool open_software_path() {
    SDL_Surface* surface = SDL_GetWindowSurface(display.window);
    display.converter = surface ? converter_for(surface->format->format) : nullptr;
    return display.converter != nullptr;
}

bool open_window(const char* title) {
    if (!create_window(title)) return false;
    const bool asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    if (gpu_worth_trying()) {
        if (open_gpu_path() && (asked || !renders_in_emulated_hardware(display.renderer))) return true;
        // A GPU renderer that failed or turned out to run on the CPU: drop
        // it with its window and the video system, whose connection to the
        // display keeps the GL's worker threads and memory, and start afresh.
        release_renderer();
        SDL_DestroyWindow(display.window);
        display.window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
#ifdef __GLIBC__
        malloc_trim(0);  // and give back the memory it freed
#endif
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || !create_window(title)) return false;
    }
    return open_software_path();
}

// Fits the picture to the window's size in pixels, when that changed.
void fit_to(int w, int h) {
    if (w == display.window_w && h == display.window_h) return;
    display.window_w = w;
    display.window_h = h;
    display.picture = fit_picture(w, h, display.width, display.height);
    if (display.renderer) {
        prepare_enlarged();
    } else {
        prepare_scaler(display.scaler, display.width, display.height, display.picture.w, display.picture.h);
        display.resend = true;
    }
}

void fit_to_window() {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(display.window, &w, &h);
    fit_to(w, h);
}

void pace_frames() {
    const auto now = std::chrono::steady_clock::now();
    if (display.next_frame > now) std::this_thread::sleep_until(display.next_frame);
    // A late frame restarts the schedule instead of rushing to catch up.
    display.next_frame = std::max(display.next_frame, now - frame_interval) + frame_interval;
}

// One pass into the window surface, of the rows that changed since the last
// frame (kept rows are not even compared); the borders are painted and
// everything is sent again when the picture's place changes or the window
// was uncovered.
bool show_on_surface(const uint32_t* pixels, const uint8_t* kept_rows) {
    SDL_Surface* surface = SDL_GetWindowSurface(display.window);
    if (!surface) {
        display.resend = true;
        return false;
    }
    fit_to(surface->w, surface->h);
    const bool everything = display.resend;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        display.resend = true;  // this frame is not shown: rows kept from it would be stale
        return false;
    }
    const PictureRect& p = display.picture;
    auto* target = static_cast<uint8_t*>(surface->pixels) + p.y * surface->pitch + p.x * surface->format->BytesPerPixel;
    const bool own = holds_own_pixels(display.scaler, display.converter);
    if (mark_changed_rows(display.scaler, pixels, everything, kept_rows, own ? target : nullptr, surface->pitch) == 0) {
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        return true;  // the frame is on screen already
    }
    if (everything) SDL_FillRect(surface, nullptr, 0);
    scale_picture(display.scaler, pixels, target, surface->pitch, display.converter);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    RowSpan spans[8];
    SDL_Rect rects[8];
    const int n = changed_spans(display.scaler, spans, 8);
    for (int i = 0; i < n; ++i) rects[i] = {p.x, p.y + spans[i].y0, p.w, spans[i].y1 - spans[i].y0};
    const int result =
        everything ? SDL_UpdateWindowSurface(display.window) : SDL_UpdateWindowSurfaceRects(display.window, rects, n);
    if (result != 0) {
        display.resend = true;  // not shown: the next frame sends everything
        return false;
    }
    display.resend = false;
    return true;
}

// The GPU path: the converter writes the texture, the GPU scales it.
bool show_through_renderer(const uint32_t* pixels) {
    void* target = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(display.texture, nullptr, &target, &pitch) != 0) return false;
    auto* row = static_cast<uint8_t*>(target);
    for (int y = 0; y < display.height; ++y, row += pitch)
        display.converter(pixels + y * display.width, row, display.width);
    SDL_UnlockTexture(display.texture);
    SDL_Texture* shown = display.texture;
    if (display.enlarged && SDL_SetRenderTarget(display.renderer, display.enlarged) == 0) {
        const bool copied = SDL_RenderCopy(display.renderer, display.texture, nullptr, nullptr) == 0;
        SDL_SetRenderTarget(display.renderer, nullptr);
        if (!copied) return false;
        shown = display.enlarged;
    }
    SDL_SetRenderDrawColor(display.renderer, 0, 0, 0, 255);
    SDL_RenderClear(display.renderer);  // a GPU's back buffer holds nothing from the last frame
    const SDL_Rect dst{display.picture.x, display.picture.y, display.picture.w, display.picture.h};
    if (SDL_RenderCopy(display.renderer, shown, nullptr, &dst) != 0) return false;
    SDL_RenderPresent(display.renderer);
    return true;
}

}  // namespace

double platform_seconds() {
    static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

bool platform_termination_requested() { return termination_signal != 0; }

void platform_hide_pointer() { SDL_ShowCursor(SDL_DISABLE); }

void platform_begin_work(void (*work)(void*), void* arg) {
    platform_finish_work();
    start_up_work.done = false;
    start_up_work.thread = std::thread([work, arg] {
        work(arg);
        start_up_work.done = true;
    });
}

void platform_finish_work() {
    if (!start_up_work.thread.joinable()) return;
    // A signal does not wait for the SID emulation's set-up, which can take a
    // second and holds nothing to save: the run ends here, as it would after
    // the normal shutdown.
    if (termination_signal != 0 && !start_up_work.done) {
        SDL_Quit();
        std::_Exit(0);
    }
    start_up_work.thread.join();
}

// Owned by the full-screen window: the box shows above it, and the window has
// the keys again once the box is closed. Where no box can be shown (no X11
// box, no zenity or kdialog), the message goes to standard error instead of
// nowhere.
// Without a window manager (a bare X server, a kiosk) nothing gives the focus
// back to the window once the box is gone, and the window would take no keys
// and show no frames: the host raises and focuses it itself.
void platform_message_box(const char* caption, const char* text) {
    if (termination_signal != 0) return;  // the run is ending: no box to hold it up
    box_showing = 1;
    const int shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, display.window);
    box_showing = 0;
    if (shown != 0) std::fprintf(stderr, "%s: %s\n", caption, text);
    if (display.window == nullptr) return;
    SDL_RaiseWindow(display.window);
    SDL_SetWindowInputFocus(display.window);
    display.active = 1;     // the focus is the window's again, whether or not an event says so
    display.resend = true;  // the box covered part of the picture
}

// The program turns the host's own exit off before opening, and this host has
// none: close requests and Escape messages never end it.
void display_set_close_exits(int) {}

// Only "ask nothing, full screen" is ever asked for, so there is no dialog
// and no windowed mode to set up.
void display_configure(int, const char*, int, int) {}

int display_open(const char* title, int width, int height) {
    display.width = width;
    display.height = height;
    // The window surface is the window's memory itself, not a texture SDL
    // would otherwise put behind it and copy on every update.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 0;
    if (shows_nothing_unasked() || !open_window(title)) {
        release_display();  // undo what was opened: nothing is left on screen
        return 0;
    }
    fit_to_window();
    SDL_DisableScreenSaver();
    display.active = 1;
    display.next_frame = std::chrono::steady_clock::now();
    pump_events();
    seed_held_switches();
    return 1;
}

FrameInput sdl_frame_input() {
    if (display.window) pump_events();
    return take_frame_input(display.input);
}

// Switched away, no present waits for the display, so the loop waits here
// instead: for the window's next message or one frame's time, whichever
// comes first, rather than spinning through frames nobody sees.
void sdl_pause_ms(int ms) {
    if (display.window && !display.active) SDL_WaitEventTimeout(nullptr, std::max(ms, 16));
    else SDL_Delay(static_cast<Uint32>(ms));
}

void sdl_end_process_now(int status) {
    SDL_Quit();
    std::_Exit(status);
}

// 0 when the frame was not written: a failed lock or update.
int display_present(const uint32_t* pixels, const uint8_t* kept_rows) {
    if (!display.window) return 0;
    if (!display.active) {
        display.resend = true;  // kept rows are kept from a frame that was never shown
        return 1;               // at once: nothing is shown, so nothing is waited for
    }
    pace_frames();
    return (display.renderer ? show_through_renderer(pixels) : show_on_surface(pixels, kept_rows)) ? 1 : 0;
}

void display_close() {
    if (!display.window) return;
    SDL_EnableScreenSaver();
    release_display();
}
