/*
 * Merges each step's input into PolledInput and answers key queries from it. Held state is
 * replaced at every step, while a press bit stays until query takes it.
 */
#include "base/input.h"

void take_input(PolledInput& polled, const FrameInput& input) {
    polled.mouse_x = input.mouse_x;
    polled.mouse_y = input.mouse_y;
    polled.mouse_left = input.mouse_left;
    polled.wheel = input.wheel;
    for (int key = 0; key < KEY_COUNT; ++key) {
        const int pressed = (polled.key_words[key] & 1) | (input.key_pressed[key] ? 1 : 0);
        polled.key_words[key] = static_cast<uint16_t>((input.key_down[key] ? 0x8000 : 0) | pressed);
    }
}

namespace {

uint16_t query(PolledInput& polled, int key) {
    if (key < 0 || key >= KEY_COUNT) return 0;
    const uint16_t word = polled.key_words[key];
    polled.key_words[key] = static_cast<uint16_t>(word & ~1u);
    return word;
}

}  // namespace

// -32767 is 0x8001 as a signed word: down and newly pressed. A press already released reads 0x0001
// and fails, yet the query has used it up.
bool key_newly_pressed(PolledInput& polled, int key) { return static_cast<int16_t>(query(polled, key)) == -32767; }

bool key_active(PolledInput& polled, int key) { return query(polled, key) != 0; }

int display_mouse_x(const PolledInput& polled) { return polled.mouse_x; }
int display_mouse_y(const PolledInput& polled) { return polled.mouse_y; }
int display_mouse_left(const PolledInput& polled) { return polled.mouse_left; }
int display_wheel(const PolledInput& polled) { return polled.wheel; }
