// How the core turns the frontend's devices into the program's input: the
// joypad's buttons as the keys they stand for (some by what the program
// shows), the cursor from the mouse, the pointer and the pad, and a key tap
// that comes and goes between two runs.
#include <gtest/gtest.h>

#include <libretro.h>

#include <map>
#include <tuple>

#include "libretro/libretro_input.h"

namespace {

constexpr int NONE = -1;
std::map<std::tuple<unsigned, unsigned, unsigned>, int16_t> held;  // (device, index, id) -> value

int16_t RETRO_CALLCONV state(unsigned port, unsigned device, unsigned index, unsigned id) {
    if (port != 0) return 0;
    const auto it = held.find({device, index, id});
    return it == held.end() ? 0 : it->second;
}

// One run: the devices read, the step's input taken, the batch settled.
FrameInput run(CoreInput& in, const ShownState& shown, double seconds = 1.0 / 60) {
    core_input_poll(in, state, seconds, shown);
    const FrameInput out = core_frame_input(in);
    core_input_settle(in);
    return out;
}

}  // namespace

TEST(LibretroInput, JoypadButtonsAreTheKeysTheyStandFor) {
    struct Case {
        unsigned button;
        ShownState shown;  // {intro tune, skin}
        int key;           // the key pressed, NONE for none
    } cases[] = {
        {RETRO_DEVICE_ID_JOYPAD_START, {0, VK_F2}, VK_ESCAPE}, {RETRO_DEVICE_ID_JOYPAD_START, {5, VK_F2}, VK_ESCAPE},
        {RETRO_DEVICE_ID_JOYPAD_L, {0, VK_F2}, VK_PRIOR},      {RETRO_DEVICE_ID_JOYPAD_R, {0, VK_F2}, VK_NEXT},
        {RETRO_DEVICE_ID_JOYPAD_SELECT, {0, VK_F2}, VK_F2},    {RETRO_DEVICE_ID_JOYPAD_SELECT, {0, VK_F1}, VK_F1},
        {RETRO_DEVICE_ID_JOYPAD_RIGHT, {1, VK_F2}, VK_F2},     {RETRO_DEVICE_ID_JOYPAD_LEFT, {1, VK_F2}, VK_F12},
        {RETRO_DEVICE_ID_JOYPAD_RIGHT, {12, VK_F2}, VK_F1},    {RETRO_DEVICE_ID_JOYPAD_LEFT, {7, VK_F2}, VK_F6},
        {RETRO_DEVICE_ID_JOYPAD_LEFT, {0, VK_F2}, NONE},       {RETRO_DEVICE_ID_JOYPAD_A, {3, VK_F2}, NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button << ", tune " << c.shown.intro_tune);
        CoreInput in;
        held = {{{RETRO_DEVICE_JOYPAD, 0, c.button}, 1}};
        const FrameInput first = run(in, c.shown);
        for (int key = 0; key < KEY_COUNT; ++key) {
            EXPECT_EQ(first.key_pressed[key], key == c.key) << key;
            EXPECT_EQ(first.key_down[key], key == c.key) << key;
        }
        const FrameInput still = run(in, c.shown);  // held: no new press
        if (c.key != NONE) {
            EXPECT_TRUE(still.key_down[c.key] && !still.key_pressed[c.key]);
        }
        held.clear();
        const FrameInput after = run(
            in, {c.shown.intro_tune, c.shown.next_skin_key == VK_F2 ? VK_F1 : VK_F2});  // let go after the skin changed
        if (c.key != NONE) {
            EXPECT_FALSE(after.key_down[c.key]);
        }
        EXPECT_EQ(first.mouse_left, c.button == RETRO_DEVICE_ID_JOYPAD_A ? 1 : 0);
    }
}

TEST(LibretroInput, AKeyTappedBetweenTwoRunsIsAPressForTheNextOne) {
    CoreInput in;
    held.clear();
    core_key_event(in, RETROK_F3, true);
    core_key_event(in, RETROK_F3, false);
    const FrameInput tap = run(in, {});
    EXPECT_TRUE(tap.key_pressed[VK_F3] && tap.key_down[VK_F3]);
    const FrameInput next = run(in, {});
    EXPECT_FALSE(next.key_pressed[VK_F3] || next.key_down[VK_F3]);
    // A key held and repeated by the frontend is one press; the poll alone sees a held key too.
    core_key_event(in, RETROK_DOWN, true);
    held = {{{RETRO_DEVICE_KEYBOARD, 0, RETROK_DOWN}, 1}};
    EXPECT_TRUE(run(in, {}).key_pressed[VK_DOWN]);
    core_key_event(in, RETROK_DOWN, true);
    const FrameInput repeat = run(in, {});
    EXPECT_TRUE(repeat.key_down[VK_DOWN] && !repeat.key_pressed[VK_DOWN]);
    held.clear();
    core_key_event(in, RETROK_DOWN, false);
    EXPECT_FALSE(run(in, {}).key_down[VK_DOWN]);
}

TEST(LibretroInput, TheCursorFollowsMousePointerAndPad) {
    CoreInput in;
    held = {{{RETRO_DEVICE_MOUSE, 0, RETRO_DEVICE_ID_MOUSE_X}, 30},
            {{RETRO_DEVICE_MOUSE, 0, RETRO_DEVICE_ID_MOUSE_Y}, -5}};
    FrameInput out = run(in, {});
    EXPECT_EQ(out.mouse_x, 30);
    EXPECT_EQ(out.mouse_y, 0);  // kept inside the picture
    held = {{{RETRO_DEVICE_POINTER, 0, RETRO_DEVICE_ID_POINTER_X}, 0x7FFF},
            {{RETRO_DEVICE_POINTER, 0, RETRO_DEVICE_ID_POINTER_Y}, 0},
            {{RETRO_DEVICE_POINTER, 0, RETRO_DEVICE_ID_POINTER_PRESSED}, 1}};
    out = run(in, {});
    EXPECT_EQ(out.mouse_x, 799);
    EXPECT_EQ(out.mouse_y, 299);
    EXPECT_EQ(out.mouse_left, 1);  // a touch is the left button
    held = {{{RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_LEFT}, 1}};
    out = run(in, {}, 0.5);  // half a second of the d-pad: 200 pixels
    EXPECT_EQ(out.mouse_x, 599);
    held = {{{RETRO_DEVICE_ANALOG, RETRO_DEVICE_INDEX_ANALOG_LEFT, RETRO_DEVICE_ID_ANALOG_Y}, 32767}};
    out = run(in, {}, 0.25);  // the stick at full tilt, a quarter of a second
    EXPECT_EQ(out.mouse_y, 399);
    held = {{{RETRO_DEVICE_ANALOG, RETRO_DEVICE_INDEX_ANALOG_LEFT, RETRO_DEVICE_ID_ANALOG_Y}, 6000}};
    EXPECT_EQ(run(in, {}, 1.0).mouse_y, 399);  // inside the dead zone
    held = {{{RETRO_DEVICE_MOUSE, 0, RETRO_DEVICE_ID_MOUSE_WHEELDOWN}, 1}};
    EXPECT_EQ(run(in, {}).wheel, -1);
    held = {{{RETRO_DEVICE_MOUSE, 0, RETRO_DEVICE_ID_MOUSE_WHEELUP}, 1}};
    EXPECT_EQ(run(in, {}).wheel, 0);
    held.clear();
}
