// The SDL host's window: opened full screen over the desktop, fitted with
// the picture at its 4:3 shape, switched to a window and back, and each frame
// presented at most 60 times a second, on the GPU path or into the window's
// own surface.
#include <algorithm>
#include <thread>

#include "base/platform.h"
#include "display/sdl_display.h"
#include "display/sdl_host.h"

namespace sdl_host {

DisplayState display;

namespace {

// At most 60 frames a second, whatever the refresh rate or vsync does.
constexpr std::chrono::nanoseconds frame_interval{16'666'667};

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

RowConverter converter_for(Uint32 format) {
    int bpp = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    if (SDL_ISPIXELFORMAT_FOURCC(format) || !SDL_PixelFormatEnumToMasks(format, &bpp, &r, &g, &b, &a)) return nullptr;
    return choose_row_converter({static_cast<int>(SDL_BYTESPERPIXEL(format)) * 8, r, g, b});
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

bool create_window(const char* title) {
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return false;
    // No mode switch: a borderless window over the desktop's current mode.
    display.window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, desktop.w, desktop.h,
                                      SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS);
    return display.window != nullptr;
}

// The software path: the window's own surface.
bool open_software_path() {
    SDL_Surface* surface = SDL_GetWindowSurface(display.window);
    display.converter = surface ? converter_for(surface->format->format) : nullptr;
    return display.converter != nullptr;
}

void fit_to_window() {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(display.window, &w, &h);
    fit_to(w, h);
}

}  // namespace sdl_host

using namespace sdl_host;

void platform_hide_pointer() { SDL_ShowCursor(SDL_DISABLE); }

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

// Switched away, no present waits for the display, so the loop waits here
// instead: for the window's next message or one frame's time, whichever
// comes first, rather than spinning through frames nobody sees.
void sdl_pause_ms(int ms) {
    if (display.window && !display.active) SDL_WaitEventTimeout(nullptr, std::max(ms, 16));
    else SDL_Delay(static_cast<Uint32>(ms));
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
