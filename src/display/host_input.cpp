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

uint16_t switch_query(Switch& s) {
    const uint16_t word = static_cast<uint16_t>((s.down ? 0x8000 : 0) | (s.pressed ? 1 : 0));
    s.pressed = false;
    return word;
}

int wheel_step(WheelNotches& wheel, double notches) {
    if (notches == 0.0) return 0;
    wheel.turned += notches;
    if (std::fabs(wheel.turned) < 1.0) return 0;
    const int step = wheel.turned > 0.0 ? 1 : -1;
    wheel.turned = std::fmod(wheel.turned, 1.0);
    return step;
}
