// The SDL host's input: the window's messages turned into the keys, the
// left button, the mouse position and the wheel each step is handed, and
// what the window system knows of switches SDL cannot see.
#include "base/program.h"
#include "display/sdl_display.h"
#include "display/sdl_host.h"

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

namespace sdl_host {
namespace {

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

}  // namespace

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

}  // namespace sdl_host

using namespace sdl_host;

FrameInput sdl_frame_input() {
    if (display.window) pump_events();
    return take_frame_input(display.input);
}
