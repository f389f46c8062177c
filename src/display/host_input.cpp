/*
 * Keeps each switch's state across batches of events and turns it, with the mouse and wheel, into
 * one step's FrameInput. A batch is settled first, then its events are applied, then the input is
 * taken.
 */
#include "display/host_input.h"

#include <cmath>

void switch_down(Switch& s) { s = {true, true, true, false}; }

void switch_up(Switch& s) {
    if (s.went_down) s.release_pending = true;
    else s.down = false;
}

void settle(Switch& s) {
    if (s.release_pending) s.down = false;
    s.went_down = s.release_pending = false;
}

int wheel_step(WheelNotches& wheel, double notches) {
    if (notches == 0.0) return 0;
    wheel.turned += notches;
    if (std::fabs(wheel.turned) < 1.0) return 0;
    const int step = wheel.turned > 0.0 ? 1 : -1;
    // Drops the whole notches and keeps the signed fraction: 0.6 twice makes one step and leaves
    // 0.2, and 3.0 at once is also one step.
    wheel.turned = std::fmod(wheel.turned, 1.0);
    return step;
}

void settle_all(HostInput& h) {
    settle(h.left_button);
    for (Switch& key : h.keys) settle(key);
}

FrameInput take_frame_input(HostInput& h) {
    FrameInput in;
    in.mouse_x = h.mouse_x;
    in.mouse_y = h.mouse_y;
    in.mouse_left = h.left_button.down ? 1 : 0;
    in.wheel = h.wheel;
    for (int key = 0; key < KEY_COUNT; ++key) {
        in.key_down[key] = h.keys[key].down;
        in.key_pressed[key] = h.keys[key].pressed;
        h.keys[key].pressed = false;
    }
    return in;
}
