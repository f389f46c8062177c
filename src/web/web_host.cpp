// The browser host: the picture on the page's canvas, keys, mouse and wheel
// from the page's events, the clock from performance.now, and the pace of the
// browser's animation frames. Everything runs on the page's one thread: the
// page's events are handled while the program waits (inside display_present
// and web_pause_ms), queued, and applied before the next step, so the input
// the program sees changes only between steps, as on the SDL host.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

#include "base/platform.h"
#include "display/host_input.h"
#include "display/row_converters.h"
#include "web/web_audio.h"
#include "web/web_host.h"

namespace {

constexpr int MAX_WIDTH = 800;
constexpr int MAX_HEIGHT = 600;

enum class EventKind { key_down, key_up, button_down, button_up, move, wheel, release_all };

struct InputEvent {
    EventKind kind;
    int value;  // the virtual key of a key event, the steps of a wheel event
    int x, y;   // picture coordinates of a mouse event
};

// Events wait here between the page's handlers and the next present.
constexpr int QUEUE_SIZE = 256;
struct EventQueue {
    InputEvent events[QUEUE_SIZE];
    int count = 0;
};

struct DisplayState {
    int width = 0;
    int height = 0;
    int open = 0;
    int mouse_x = 0;
    int mouse_y = 0;
    Switch left_button;
    int wheel = 0;
    WheelNotches notches;
    Switch keys[VK_F12 + 1];
    EventQueue queue;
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

// The canvas's place on the page in CSS pixels, for mouse positions.
EM_JS(void, web_canvas_rect, (int* rect), {
    const r = Module.canvas.getBoundingClientRect();
    HEAP32[(rect >> 2) + 0] = Math.round(r.left);
    HEAP32[(rect >> 2) + 1] = Math.round(r.top);
    HEAP32[(rect >> 2) + 2] = Math.round(r.width);
    HEAP32[(rect >> 2) + 3] = Math.round(r.height);
});

EM_JS(int, web_canvas_open, (int width, int height), {
    const canvas = Module.canvas;
    canvas.width = width;
    canvas.height = height;
    Module.veldraneContext = canvas.getContext("2d", {alpha : false});
    Module.veldraneImage = null;
    return Module.veldraneContext ? 1 : 0;
});

// The picture's bytes stay in the program's memory; the image over them is
// made again only when that memory has moved (it grows).
EM_JS(void, web_canvas_show, (const uint8_t* rgba, int width, int height), {
    let image = Module.veldraneImage;
    if (!image || image.data.buffer != = HEAPU8.buffer) {
        image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
        Module.veldraneImage = image;
    }
    Module.veldraneContext.putImageData(image, 0, 0);
});

// Waits for the browser's next animation frame: the frame shown is then on
// screen, and the program runs at the display's refresh rate. A hidden page
// gets no animation frames; the timer keeps the run going there.
EM_ASYNC_JS(void, web_wait_frame, (), {
    await new Promise(resolve = > {
        const timer = setTimeout(resolve, 100);
        requestAnimationFrame(() = > {
            clearTimeout(timer);
            resolve();
        });
    });
});

EM_JS(void, web_hide_pointer, (), { Module.canvas.style.cursor = "none"; });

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

EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* e, void*) {
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) web_gesture();
    const int key = virtual_key_of(e->code);
    if (key == 0) return EM_FALSE;  // not the program's: the page keeps it
    if (!e->repeat) enqueue({type == EMSCRIPTEN_EVENT_KEYDOWN ? EventKind::key_down : EventKind::key_up, key, 0, 0});
    return EM_TRUE;  // the browser does nothing of its own with the program's keys
}

void picture_position(const EmscriptenMouseEvent& e, int& x, int& y) {
    int r[4];
    web_canvas_rect(r);
    window_to_picture({r[0], r[1], r[2], r[3]}, display.width, display.height, static_cast<int>(e.clientX),
                      static_cast<int>(e.clientY), x, y);
}

EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void*) {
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
    const double per_notch = e->deltaMode == DOM_DELTA_PIXEL  ? NOTCH_PIXELS
                             : e->deltaMode == DOM_DELTA_LINE ? NOTCH_LINES
                                                              : 1.0;
    const int step = wheel_step(display.notches, -e->deltaY / per_notch);
    if (step != 0) enqueue({EventKind::wheel, step, 0, 0});
    return EM_TRUE;  // the page itself does not scroll
}

// Keys and the button let go while the page had no focus send no event.
EM_BOOL on_blur(int, const EmscriptenFocusEvent*, void*) {
    enqueue({EventKind::release_all, 0, 0, 0});
    return EM_FALSE;
}

// The whole page is the program's window, as the desktop's is: a click beside
// the picture counts, at the nearest picture pixel.
void listen() {
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, nullptr, EM_TRUE, on_key);
    emscripten_set_keyup_callback(window, nullptr, EM_TRUE, on_key);
    emscripten_set_mousedown_callback(window, nullptr, EM_TRUE, on_mouse);
    emscripten_set_mouseup_callback(window, nullptr, EM_TRUE, on_mouse);
    emscripten_set_mousemove_callback(window, nullptr, EM_TRUE, on_mouse);
    emscripten_set_wheel_callback(window, nullptr, EM_TRUE, on_wheel);
    emscripten_set_blur_callback(window, nullptr, EM_TRUE, on_blur);
}

void move_mouse(const InputEvent& e) {
    display.mouse_x = e.x;
    display.mouse_y = e.y;
}

void apply(const InputEvent& e) {
    switch (e.kind) {
    case EventKind::key_down: switch_down(display.keys[e.value]); break;
    case EventKind::key_up: switch_up(display.keys[e.value]); break;
    case EventKind::button_down:
        switch_down(display.left_button);
        move_mouse(e);
        break;
    case EventKind::button_up:
        switch_up(display.left_button);
        move_mouse(e);
        break;
    case EventKind::move: move_mouse(e); break;
    case EventKind::wheel: display.wheel += e.value; break;
    case EventKind::release_all:
        for (Switch& key : display.keys) switch_up(key);
        switch_up(display.left_button);
        break;
    }
}

void pump_events() {
    settle(display.left_button);
    for (Switch& key : display.keys) settle(key);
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

uint16_t platform_key_state(int key) {
    if (key < 0 || key > VK_F12) return 0;
    return switch_query(display.keys[key]);
}

void web_handle_events() {
    if (display.open) pump_events();
}

void web_pause_ms(int ms) {
    web_audio_pump();
    emscripten_sleep(static_cast<unsigned>(ms));
}

// A page has no signals: the run ends only through its own keys and buttons.
bool platform_termination_requested() { return false; }

void platform_hide_pointer() { web_hide_pointer(); }

// One thread: start-up work runs at once.
void platform_begin_work(void (*work)(void*), void* arg) { work(arg); }
void platform_finish_work() {}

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

// The canvas takes the whole picture each frame from rgba, which still holds
// the kept rows as they were converted.
int display_present(const uint32_t* pixels, const uint8_t* kept_rows) {
    if (!display.open) return 0;
    const int w = display.width;
    for (int y = 0; y < display.height; ++y)
        if (!kept_rows || !kept_rows[y]) convert_rgba(pixels + y * w, display.rgba + 4 * y * w, w);
    web_canvas_show(display.rgba, display.width, display.height);
    web_audio_pump();
    web_wait_frame();
    return 1;
}

int display_mouse_x() { return display.mouse_x; }
int display_mouse_y() { return display.mouse_y; }
int display_mouse_left() { return display.left_button.down ? 1 : 0; }
int display_wheel() { return display.wheel; }

void display_close() {
    if (!display.open) return;
    emscripten_html5_remove_all_event_listeners();
    display.open = 0;
}
