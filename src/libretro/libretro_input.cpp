/*
 * Folds keyboard, mouse, pointer and joypad into one CoreInput, then copies that out as the
 * FrameInput of a step. Key callback events and the poll work on the same keyboard switches, while
 * the keys that joypad buttons stand for have switches of their own, merged only at the read-out.
 * All of these switches are indexed by the row of one key table.
 */
#include "libretro/libretro_input.h"

#include <libretro.h>

#include <algorithm>
#include <cmath>

namespace {

struct KeyEntry {
    int virtual_key;
    unsigned retro_key;
};

// The row number is the index into keyboard, keyboard_polled and pad_keys. Too few rows would
// still compile and leave zero entries at the end.
constexpr KeyEntry KEYS[CORE_KEY_COUNT] = {
    {VK_ESCAPE, RETROK_ESCAPE}, {VK_PRIOR, RETROK_PAGEUP}, {VK_NEXT, RETROK_PAGEDOWN}, {VK_END, RETROK_END},
    {VK_HOME, RETROK_HOME},     {VK_UP, RETROK_UP},        {VK_DOWN, RETROK_DOWN},     {VK_F1, RETROK_F1},
    {VK_F2, RETROK_F2},         {VK_F3, RETROK_F3},        {VK_F4, RETROK_F4},         {VK_F5, RETROK_F5},
    {VK_F6, RETROK_F6},         {VK_F7, RETROK_F7},        {VK_F8, RETROK_F8},         {VK_F9, RETROK_F9},
    {VK_F10, RETROK_F10},       {VK_F11, RETROK_F11},      {VK_F12, RETROK_F12},
};

constexpr double PAD_CURSOR_SPEED = 400.0;  // picture pixels per second, the d-pad and the stick at full tilt
constexpr double STICK_DEAD_ZONE = 0.25;    // of the stick's travel
constexpr int POINTER_RANGE = 0x7FFF;       // the pointer's coordinates run -0x7FFF..0x7FFF over the picture

int index_of_virtual(int virtual_key) {
    for (int i = 0; i < CORE_KEY_COUNT; ++i)
        if (KEYS[i].virtual_key == virtual_key) return i;
    return -1;
}

int index_of_retro(unsigned retro_key) {
    for (int i = 0; i < CORE_KEY_COUNT; ++i)
        if (KEYS[i].retro_key == retro_key) return i;
    return -1;
}

void press(Switch& s) {
    if (!s.down) switch_down(s);  // a held key's repeats are no new presses
}

// The key a joypad button stands for at the moment it goes down, or -1.
int pad_key(unsigned button, const ShownState& shown) {
    switch (button) {
    case RETRO_DEVICE_ID_JOYPAD_START: return index_of_virtual(VK_ESCAPE);
    case RETRO_DEVICE_ID_JOYPAD_L: return index_of_virtual(VK_PRIOR);
    case RETRO_DEVICE_ID_JOYPAD_R: return index_of_virtual(VK_NEXT);
    case RETRO_DEVICE_ID_JOYPAD_SELECT: return index_of_virtual(shown.next_skin_key);
    case RETRO_DEVICE_ID_JOYPAD_LEFT:
    case RETRO_DEVICE_ID_JOYPAD_RIGHT: {
        if (shown.intro_tune == 0) return -1;  // the cursor's, outside the intro
        // Eleven steps forward are one step back modulo 12: from tune 1, left gives (0 + 11) % 12
        // = 11, F12; from tune 12, right gives 12 % 12 = 0, F1.
        const int step = button == RETRO_DEVICE_ID_JOYPAD_RIGHT ? 1 : 11;
        return index_of_virtual(VK_F1 + (shown.intro_tune - 1 + step) % 12);
    }
    default: return -1;
    }
}

constexpr unsigned PAD_KEY_BUTTONS[] = {RETRO_DEVICE_ID_JOYPAD_START, RETRO_DEVICE_ID_JOYPAD_L,
                                        RETRO_DEVICE_ID_JOYPAD_R,     RETRO_DEVICE_ID_JOYPAD_SELECT,
                                        RETRO_DEVICE_ID_JOYPAD_LEFT,  RETRO_DEVICE_ID_JOYPAD_RIGHT};

// Acts only where the poll differs from the previous poll, not from the switch, so a tap the
// callback pressed and released between two polls is left alone.
void poll_keyboard(CoreInput& in, InputState state) {
    for (int i = 0; i < CORE_KEY_COUNT; ++i) {
        const bool down = state(0, RETRO_DEVICE_KEYBOARD, 0, KEYS[i].retro_key) != 0;
        if (down && !in.keyboard_polled[i]) press(in.keyboard[i]);
        if (!down && in.keyboard_polled[i]) switch_up(in.keyboard[i]);
        in.keyboard_polled[i] = down;
    }
}

void poll_pad_keys(CoreInput& in, InputState state, const ShownState& shown) {
    for (unsigned button : PAD_KEY_BUTTONS) {
        const bool down = state(0, RETRO_DEVICE_JOYPAD, 0, button) != 0;
        int& key = in.pad_key_of[button];
        if (down && !in.pad_down[button]) {
            const int index = pad_key(button, shown);
            if (index >= 0) press(in.pad_keys[index]);
            // Remembers the key for the release, since `shown` may have changed by then: Select
            // pressed as F2 must lift F2 even if it now stands for F3. An index of -1 stores 0,
            // nothing to lift.
            key = index + 1;
        }
        if (!down && in.pad_down[button] && key > 0) {
            switch_up(in.pad_keys[key - 1]);
            key = 0;
        }
        in.pad_down[button] = down;
    }
}

// Rescales what lies beyond the dead zone so that speed grows from zero at its edge: a share of
// 0.25 gives 0, 0.625 gives 0.5, 1 gives 1. The clamp catches -32768, slightly past -1.
double stick_share(int16_t value) {
    const double share = value / 32767.0;
    if (std::fabs(share) < STICK_DEAD_ZONE) return 0.0;
    return std::clamp((share - std::copysign(STICK_DEAD_ZONE, share)) / (1.0 - STICK_DEAD_ZONE), -1.0, 1.0);
}

void move_cursor(CoreInput& in, InputState state, double seconds) {
    in.cursor_x += state(0, RETRO_DEVICE_MOUSE, 0, RETRO_DEVICE_ID_MOUSE_X);
    in.cursor_y += state(0, RETRO_DEVICE_MOUSE, 0, RETRO_DEVICE_ID_MOUSE_Y);
    // A touch, or a pointer that moved (a desktop's mouse over the picture), puts the cursor there.
    const int px = state(0, RETRO_DEVICE_POINTER, 0, RETRO_DEVICE_ID_POINTER_X);
    const int py = state(0, RETRO_DEVICE_POINTER, 0, RETRO_DEVICE_ID_POINTER_Y);
    const bool touched = state(0, RETRO_DEVICE_POINTER, 0, RETRO_DEVICE_ID_POINTER_PRESSED) != 0;
    // A reading of 0, 0 does not count as a move, as an absent pointer reads the same; a touch at
    // the exact centre still counts through `touched`.
    const bool moved = (px != in.pointer_x || py != in.pointer_y) && (px != 0 || py != 0);
    if (touched || moved) {
        // Maps -32767 to 0, 0 to 399.5 and 32767 to 799. This replaces the mouse movement added
        // above, and the stick then moves on from here.
        in.cursor_x = (px + POINTER_RANGE) * 799.0 / (2.0 * POINTER_RANGE);
        in.cursor_y = (py + POINTER_RANGE) * 599.0 / (2.0 * POINTER_RANGE);
    }
    // Kept on every run, so a pointer at rest does not pull the cursor back from where mouse or
    // stick took it.
    in.pointer_x = px;
    in.pointer_y = py;
    double dx = stick_share(state(0, RETRO_DEVICE_ANALOG, RETRO_DEVICE_INDEX_ANALOG_LEFT, RETRO_DEVICE_ID_ANALOG_X));
    double dy = stick_share(state(0, RETRO_DEVICE_ANALOG, RETRO_DEVICE_INDEX_ANALOG_LEFT, RETRO_DEVICE_ID_ANALOG_Y));
    dx += (state(0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_RIGHT) != 0) -
          (state(0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_LEFT) != 0);
    dy += (state(0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_DOWN) != 0) -
          (state(0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_UP) != 0);
    // The clamp keeps stick and d-pad together no faster than one alone. A run of 1/60 s moves at
    // most 6.67 pixels; the cursor is a double, so the fraction adds up.
    in.cursor_x += std::clamp(dx, -1.0, 1.0) * PAD_CURSOR_SPEED * seconds;
    in.cursor_y += std::clamp(dy, -1.0, 1.0) * PAD_CURSOR_SPEED * seconds;
    in.cursor_x = std::clamp(in.cursor_x, 0.0, 799.0);
    in.cursor_y = std::clamp(in.cursor_y, 0.0, 599.0);
}

}  // namespace

int core_key_virtual(int index) { return KEYS[index].virtual_key; }
unsigned core_key_retro(int index) { return KEYS[index].retro_key; }

// Keys outside the table are ignored. keyboard_polled stays untouched, and a poll that finds the
// key already down presses nothing more.
void core_key_event(CoreInput& in, unsigned retro_key, bool down) {
    const int i = index_of_retro(retro_key);
    if (i < 0) return;
    if (down) press(in.keyboard[i]);
    else switch_up(in.keyboard[i]);
}

void core_input_settle(CoreInput& in) {
    for (Switch& s : in.keyboard) settle(s);
    for (Switch& s : in.pad_keys) settle(s);
}

void core_input_poll(CoreInput& in, InputState state, double seconds, const ShownState& shown) {
    poll_keyboard(in, state);
    poll_pad_keys(in, state, shown);
    move_cursor(in, state, seconds);
    in.left = state(0, RETRO_DEVICE_MOUSE, 0, RETRO_DEVICE_ID_MOUSE_LEFT) != 0 ||
              state(0, RETRO_DEVICE_POINTER, 0, RETRO_DEVICE_ID_POINTER_PRESSED) != 0 ||
              state(0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_A) != 0;
    // A running total that the read-out copies without clearing; up and down in the same run
    // cancel out.
    in.wheel += (state(0, RETRO_DEVICE_MOUSE, 0, RETRO_DEVICE_ID_MOUSE_WHEELUP) != 0) -
                (state(0, RETRO_DEVICE_MOUSE, 0, RETRO_DEVICE_ID_MOUSE_WHEELDOWN) != 0);
}

FrameInput core_frame_input(CoreInput& in) {
    FrameInput out;
    out.mouse_x = static_cast<int>(in.cursor_x);
    out.mouse_y = static_cast<int>(in.cursor_y);
    out.mouse_left = in.left;
    out.wheel = in.wheel;
    for (int i = 0; i < CORE_KEY_COUNT; ++i) {
        const int key = KEYS[i].virtual_key;
        // A key held on both keyboard and joypad stays down until both let go.
        out.key_down[key] = in.keyboard[i].down || in.pad_keys[i].down;
        out.key_pressed[key] = in.keyboard[i].pressed || in.pad_keys[i].pressed;
        // Cleared once read, so a second step in the same run sees the key down but not pressed
        // again.
        in.keyboard[i].pressed = in.pad_keys[i].pressed = false;
    }
    return out;
}
