// The browser host: the picture on the page's canvas, keys, mouse, wheel and
// touch from the page's events, the clock from performance.now. The program
// runs on the page's main thread (only the SID emulation has a worker of its
// own, sid_remote.cpp), and nothing here waits: the page's events
// are handled between the loop's steps (web_main.cpp), queued, and applied
// before the next step, which is handed the input they leave, as on the SDL
// host.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <cstring>

#include "base/platform.h"
#include "base/program.h"
#include "display/host_input.h"
#include "display/row_converters.h"
#include "web/web_audio.h"
#include "web/web_host.h"

namespace {

constexpr int MAX_WIDTH = 800;
constexpr int MAX_HEIGHT = 600;

enum class EventKind { key_down, key_up, button_down, button_up, move, wheel, tune_step, release_all };

struct InputEvent {
    EventKind kind;
    int value;  // the virtual key of a key event, the steps of a wheel event, +1 or -1 of a tune step
    int x, y;   // picture coordinates of a mouse event
};

// Events wait here between the page's handlers and the next present.
constexpr int QUEUE_SIZE = 256;
struct EventQueue {
    InputEvent events[QUEUE_SIZE];
    int count = 0;
};

// One finger on the screen, from touch-down to lift. A touch that starts on
// the scroll bar is the left button held there (a drag); any other is a tap
// (a click where it lifts) until it travels, and then a swipe: up or down it
// turns the wheel, one step per 48 picture pixels (4 lines of 12, so the text
// keeps up with the finger); sideways it asks for another intro tune when it
// lifts. A second finger, or a finger held still, makes the touch nothing.
enum class TouchMode { none, undecided, drag, scroll, sideways, ignored };

struct Touch {
    TouchMode mode = TouchMode::none;
    int id = 0;
    double start_ms = 0.0;
    int start_x = 0, start_y = 0;  // picture pixels
    int counted_y = 0;             // where the last wheel step was counted
    int x = 0, y = 0;
};

constexpr int TOUCH_TRAVEL = 12;      // picture pixels a tap may wander
constexpr int TOUCH_WHEEL_STEP = 48;  // picture pixels of vertical travel per wheel step
constexpr int TOUCH_SWIPE = 48;       // picture pixels of sideways travel for another tune
constexpr double LONG_PRESS_MS = 500.0;

struct DisplayState {
    int width = 0;
    int height = 0;
    int open = 0;
    HostInput input;
    EventQueue queue;
    Touch touch;
    int (*intro_tune)() = nullptr;             // see web_set_intro_tune
    uint8_t rgba[MAX_WIDTH * MAX_HEIGHT * 4];  // the picture as the canvas takes it
};

DisplayState display;

// A move right after a move replaces it, so a fast mouse cannot fill the queue.
void enqueue(const InputEvent& e) {
    EventQueue& q = display.queue;
    if (e.kind == EventKind::move && q.count > 0 && q.events[q.count - 1].kind == EventKind::move)
        q.events[q.count - 1] = e;
    else if (q.count < QUEUE_SIZE) q.events[q.count++] = e;
}

// The page side of these is in web_host.js; each call here is one line, which
// the C++ formatter leaves as JavaScript.
// The canvas's place on the page in CSS pixels, for mouse positions.
EM_JS(void, web_canvas_rect, (int* rect), { Module.veldraneCanvasRect(rect); });
EM_JS(int, web_canvas_open, (int width, int height), { return Module.veldraneCanvasOpen(width, height); });
// Rows first_row.. of the picture to the canvas; the rest of it stays as it is.
EM_JS(void, web_canvas_put, (const uint8_t* rgba, int width, int height, int first_row, int rows),
      { Module.veldraneCanvasPut(rgba, width, height, first_row, rows); });
// One present done, whether or not it put anything: a test build's page
// counts them (web_test_hooks.js); a release's has nothing to tell.
EM_JS(void, web_presented, (), {
    if (Module.veldranePresented) Module.veldranePresented();
});

EM_JS(void, web_hide_pointer, (), { Module.canvas.parentElement.style.cursor = "none"; });

// 1 when an event at (x, y) is the page's, not the program's (see web_host.js).
EM_JS(int, web_not_for_program, (double x, double y), { return Module.veldraneNotForProgram(x, y); });
EM_JS(int, web_reading, (), { return Module.veldraneText.reading ? 1 : 0; });

EM_JS(void, web_show_message, (const char* caption, const char* text),
      { Module.veldraneMessage(UTF8ToString(caption) + ": " + UTF8ToString(text)); });

// A click or key is the user's gesture that the page may answer with full
// screen and sound.
EM_JS(void, web_gesture, (), { Module.veldraneGesture(); });

// The program's keys by the page's key codes, which name the key's place
// whatever the keyboard layout.
int virtual_key_of(const char* code) {
    static const struct {
        const char* code;
        int key;
    } keys[] = {{"Escape", VK_ESCAPE}, {"PageUp", VK_PRIOR}, {"PageDown", VK_NEXT},  {"End", VK_END},
                {"Home", VK_HOME},     {"ArrowUp", VK_UP},   {"ArrowDown", VK_DOWN}, {"F1", VK_F1},
                {"F2", VK_F2},         {"F3", VK_F3},        {"F4", VK_F4},          {"F5", VK_F5},
                {"F6", VK_F6},         {"F7", VK_F7},        {"F8", VK_F8},          {"F9", VK_F9},
                {"F10", VK_F10},       {"F11", VK_F11},      {"F12", VK_F12}};
    for (const auto& k : keys)
        if (std::strcmp(code, k.code) == 0) return k.key;
    return 0;
}

// Full screen: Escape is the browser's, which leaves full screen with it;
// the program sees Escape only while the page is not full screen.
EM_JS(int, web_full_screen, (), { return document.fullscreenElement ? 1 : 0; });

EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* e, void*) {
    if (web_reading()) return EM_FALSE;  // the text's own keys: scrolling, links
    const int key = virtual_key_of(e->code);
    if (key == VK_ESCAPE && type == EMSCRIPTEN_EVENT_KEYDOWN && web_full_screen()) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) web_gesture();
    if (key == 0) return EM_FALSE;  // not the program's: the page keeps it
    if (!e->repeat) enqueue({type == EMSCRIPTEN_EVENT_KEYDOWN ? EventKind::key_down : EventKind::key_up, key, 0, 0});
    return EM_TRUE;  // the browser does nothing of its own with the program's keys
}

void picture_position(int client_x, int client_y, int& x, int& y) {
    int r[4];
    web_canvas_rect(r);
    window_to_picture({r[0], r[1], r[2], r[3]}, display.width, display.height, client_x, client_y, x, y);
}

void picture_position(const EmscriptenMouseEvent& e, int& x, int& y) {
    picture_position(static_cast<int>(e.clientX), static_cast<int>(e.clientY), x, y);
}

EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void*) {
    if (type != EMSCRIPTEN_EVENT_MOUSEMOVE && web_not_for_program(e->clientX, e->clientY)) return EM_FALSE;
    InputEvent event{EventKind::move, 0, 0, 0};
    picture_position(*e, event.x, event.y);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        web_gesture();
        if (e->button == 0) event.kind = EventKind::button_down;
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && e->button == 0) {
        event.kind = EventKind::button_up;
    }
    enqueue(event);
    return EM_FALSE;
}

// Browsers give the wheel as a distance down the page: a notch is 100 or 120
// pixels in most, fewer on some; 3 lines; or a page.
constexpr double NOTCH_PIXELS = 50.0;
constexpr double NOTCH_LINES = 3.0;

EM_BOOL on_wheel(int, const EmscriptenWheelEvent* e, void*) {
    if (web_reading()) return EM_FALSE;
    const double per_notch = e->deltaMode == DOM_DELTA_PIXEL  ? NOTCH_PIXELS
                             : e->deltaMode == DOM_DELTA_LINE ? NOTCH_LINES
                                                              : 1.0;
    const int step = wheel_step(display.input.wheel_notches, -e->deltaY / per_notch);
    if (step != 0) enqueue({EventKind::wheel, step, 0, 0});
    return EM_TRUE;  // the page itself does not scroll
}

// The touch of the finger being followed, or null.
const EmscriptenTouchPoint* followed(const EmscriptenTouchEvent& e) {
    for (int i = 0; i < e.numTouches; ++i)
        if (e.touches[i].identifier == display.touch.id) return &e.touches[i];
    return nullptr;
}

// The scroll bar's column and rows, a little wider than drawn for a finger.
bool on_scroll_bar(int x, int y) { return x > 765 && y > 195 && y < 566; }

void touch_down(const EmscriptenTouchEvent& e) {
    Touch& t = display.touch;
    if (t.mode != TouchMode::none) {  // another finger: the touch does nothing
        if (t.mode == TouchMode::drag) enqueue({EventKind::button_up, 0, t.x, t.y});
        t.mode = TouchMode::ignored;
        return;
    }
    const EmscriptenTouchPoint* p = nullptr;
    for (int i = 0; i < e.numTouches && !p; ++i)
        if (e.touches[i].isChanged) p = &e.touches[i];
    if (!p) return;
    t.id = static_cast<int>(p->identifier);
    t.start_ms = emscripten_get_now();
    picture_position(static_cast<int>(p->clientX), static_cast<int>(p->clientY), t.x, t.y);
    t.start_x = t.x;
    t.start_y = t.counted_y = t.y;
    t.mode = TouchMode::undecided;
    if (e.numTouches > 1) t.mode = TouchMode::ignored;
    else if (on_scroll_bar(t.x, t.y)) {
        t.mode = TouchMode::drag;
        enqueue({EventKind::button_down, 0, t.x, t.y});
    }
}

void touch_move(const EmscriptenTouchEvent& e) {
    Touch& t = display.touch;
    const EmscriptenTouchPoint* p = followed(e);
    if (!p || t.mode == TouchMode::none || t.mode == TouchMode::ignored) return;
    picture_position(static_cast<int>(p->clientX), static_cast<int>(p->clientY), t.x, t.y);
    if (t.mode == TouchMode::drag) {
        enqueue({EventKind::move, 0, t.x, t.y});
        return;
    }
    const int moved_x = t.x - t.start_x, moved_y = t.y - t.start_y;
    if (t.mode == TouchMode::undecided && (std::abs(moved_x) > TOUCH_TRAVEL || std::abs(moved_y) > TOUCH_TRAVEL))
        t.mode = std::abs(moved_y) >= std::abs(moved_x) ? TouchMode::scroll : TouchMode::sideways;
    // The finger moving down shows earlier lines: a step away from the user.
    while (t.mode == TouchMode::scroll && std::abs(t.y - t.counted_y) >= TOUCH_WHEEL_STEP) {
        const int step = t.y > t.counted_y ? 1 : -1;
        t.counted_y += step * TOUCH_WHEEL_STEP;
        enqueue({EventKind::wheel, step, 0, 0});
    }
}

void touch_up(const EmscriptenTouchEvent& e, bool cancelled) {
    Touch& t = display.touch;
    const EmscriptenTouchPoint* p = followed(e);
    if (t.mode == TouchMode::none) return;
    if (p && p->isChanged) {
        picture_position(static_cast<int>(p->clientX), static_cast<int>(p->clientY), t.x, t.y);
        const bool quick = emscripten_get_now() - t.start_ms < LONG_PRESS_MS;
        if (t.mode == TouchMode::drag) enqueue({EventKind::button_up, 0, t.x, t.y});
        if (t.mode == TouchMode::undecided && quick && !cancelled) {
            enqueue({EventKind::move, 0, t.x, t.y});
            enqueue({EventKind::button_down, 0, t.x, t.y});
            enqueue({EventKind::button_up, 0, t.x, t.y});
        }
        // A swipe to the left brings the next tune, as a page is turned.
        const int moved_x = t.x - t.start_x;
        if (t.mode == TouchMode::sideways && !cancelled && std::abs(moved_x) >= TOUCH_SWIPE)
            enqueue({EventKind::tune_step, moved_x < 0 ? 1 : -1, 0, 0});
    }
    // The touch ends when its finger or the last finger lifts.
    int down = 0;
    for (int i = 0; i < e.numTouches; ++i)
        if (!e.touches[i].isChanged) ++down;
    if ((p && p->isChanged && t.mode != TouchMode::ignored) || down == 0) t.mode = TouchMode::none;
}

// A touch on the page's own buttons is theirs. Any other is the program's.
// The stage's touch-action leaves the browser only pinch-zoom (two fingers,
// which the program ignores), so nothing is cancelled but the end of a tap,
// which keeps the browser's own click away; a finger that travelled makes
// none. (The browser may send the rest uncancelable, and logs an error for
// each try.)
EM_BOOL on_touch(int type, const EmscriptenTouchEvent* e, void*) {
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART && display.touch.mode == TouchMode::none && e->numTouches == 1 &&
        web_not_for_program(e->touches[0].clientX, e->touches[0].clientY))
        return EM_FALSE;
    const TouchMode before = display.touch.mode;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) touch_down(*e);
    else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) touch_move(*e);
    else touch_up(*e, type == EMSCRIPTEN_EVENT_TOUCHCANCEL);
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) web_gesture();  // a lifted finger may start the sound
    return type == EMSCRIPTEN_EVENT_TOUCHEND && before == TouchMode::undecided ? EM_TRUE : EM_FALSE;
}

// Keys and the button let go while the page had no focus send no event.
EM_BOOL on_blur(int, const EmscriptenFocusEvent*, void*) {
    enqueue({EventKind::release_all, 0, 0, 0});
    return EM_FALSE;
}

// The whole page is the program's window, as the desktop's is: a click beside
// the picture counts, at the nearest picture pixel. Touch and the wheel
// listen on the stage, not the window: browsers make a window's touch and
// wheel listeners passive, and those could not keep the browser's own
// scrolling off.
// On a touch screen that was on from the page's load, headless Chromium sent
// the stage's touch listeners, all of them blocking (they may cancel), no
// touchmove: a tap still worked, through the mouse events the browser makes
// of it, but a swipe moved nothing. With a passive touch listener beside
// them on the stage, every touch comes; so the stage gets one.
EM_JS(void, web_touch_listened, (), { Module.veldraneTouchBeside(); });

void listen() {
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, nullptr, EM_TRUE, on_key);
    emscripten_set_keyup_callback(window, nullptr, EM_TRUE, on_key);
    emscripten_set_mousedown_callback(window, nullptr, EM_TRUE, on_mouse);
    emscripten_set_mouseup_callback(window, nullptr, EM_TRUE, on_mouse);
    emscripten_set_mousemove_callback(window, nullptr, EM_TRUE, on_mouse);
    emscripten_set_wheel_callback("#stage", nullptr, EM_TRUE, on_wheel);
    emscripten_set_blur_callback(window, nullptr, EM_TRUE, on_blur);
    emscripten_set_touchstart_callback("#stage", nullptr, EM_TRUE, on_touch);
    emscripten_set_touchmove_callback("#stage", nullptr, EM_TRUE, on_touch);
    emscripten_set_touchend_callback("#stage", nullptr, EM_TRUE, on_touch);
    emscripten_set_touchcancel_callback("#stage", nullptr, EM_TRUE, on_touch);
    web_touch_listened();
}

void move_mouse(const InputEvent& e) {
    display.input.mouse_x = e.x;
    display.input.mouse_y = e.y;
}

// The F key of the tune after (+1) or before (-1) the one that plays, 12 wrapping to 1.
int tune_key(int step) {
    const int tune = display.intro_tune ? display.intro_tune() : 0;
    if (tune < 1 || tune > 12) return 0;
    return VK_F1 + (tune - 1 + step + 12) % 12;
}

void apply(const InputEvent& e) {
    HostInput& in = display.input;
    switch (e.kind) {
    case EventKind::key_down: switch_down(in.keys[e.value]); break;
    case EventKind::key_up: switch_up(in.keys[e.value]); break;
    case EventKind::button_down:
        switch_down(in.left_button);
        move_mouse(e);
        break;
    case EventKind::button_up:
        switch_up(in.left_button);
        move_mouse(e);
        break;
    case EventKind::move: move_mouse(e); break;
    case EventKind::wheel: in.wheel += e.value; break;
    case EventKind::tune_step:
        if (const int key = tune_key(e.value)) {
            switch_down(in.keys[key]);  // down and up in one batch: seen as one press
            switch_up(in.keys[key]);
        }
        break;
    case EventKind::release_all:
        for (Switch& key : in.keys) switch_up(key);
        switch_up(in.left_button);
        break;
    }
}

void pump_events() {
    settle_all(display.input);
    for (int i = 0; i < display.queue.count; ++i) apply(display.queue.events[i]);
    display.queue.count = 0;
}

// 0x00RRGGBB words to the canvas's bytes R, G, B, A, opaque.
void convert_rgba(const uint32_t* pixels, uint8_t* rgba, int count) {
    for (int i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        rgba[4 * i + 0] = static_cast<uint8_t>(p >> 16);
        rgba[4 * i + 1] = static_cast<uint8_t>(p >> 8);
        rgba[4 * i + 2] = static_cast<uint8_t>(p);
        rgba[4 * i + 3] = 255;
    }
}

}  // namespace

double platform_seconds() { return emscripten_get_now() * 0.001; }

FrameInput web_frame_input() {
    if (display.open) pump_events();
    return take_frame_input(display.input);
}

// A page has no signals: the run ends only through its own keys and buttons.
bool platform_termination_requested() { return false; }

void platform_hide_pointer() { web_hide_pointer(); }

// One thread: start-up work runs at once. The one long piece, the SID
// emulation's set-up, is the SID worker's own (sid_remote.cpp): here the
// work only starts that worker.
void platform_begin_work(void (*work)(void*), void* arg) { work(arg); }

void platform_finish_work() {}

void web_set_intro_tune(int (*current_tune)()) { display.intro_tune = current_tune; }

// No modal boxes in a page: the message is a line under the picture.
void platform_message_box(const char* caption, const char* text) { web_show_message(caption, text); }

// A page has no close request to ignore and asks nothing.
void display_set_close_exits(int) {}
void display_configure(int, const char*, int, int) {}

int display_open(const char*, int width, int height) {
    if (width > MAX_WIDTH || height > MAX_HEIGHT || !web_canvas_open(width, height)) return 0;
    display.width = width;
    display.height = height;
    display.open = 1;
    listen();
    return 1;
}

// Only the rows that changed are converted and put to the canvas, a
// rectangle per run of them, and nothing when none did: rgba and the canvas
// still hold the kept rows as they were.
int display_present(const uint32_t* pixels, const uint8_t* kept_rows) {
    if (!display.open) return 0;
    const int w = display.width;
    for (int y = 0; y < display.height;) {
        if (kept_rows && kept_rows[y]) {
            ++y;
            continue;
        }
        const int first = y;
        for (; y < display.height && !(kept_rows && kept_rows[y]); ++y)
            convert_rgba(pixels + y * w, display.rgba + 4 * y * w, w);
        web_canvas_put(display.rgba, w, display.height, first, y - first);
    }
    web_presented();
    return 1;
}

void display_close() {
    if (!display.open) return;
    emscripten_html5_remove_all_event_listeners();
    display.open = 0;
}
