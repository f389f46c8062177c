/*
 * Tracks a switch's level and its press latch separately; only a query clears the latch.
 */
#include "display/input_switch.h"

// Pressing again cancels a release still pending.
void switch_down(Switch& s) { s = {true, true, true, false}; }

void switch_up(Switch& s) {
    if (s.went_down)
        s.release_pending = true;
    else
        s.down = false;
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
