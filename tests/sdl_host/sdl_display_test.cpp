// The SDL host's window side with SDL's own drivers and synthetic events:
// which drivers count as a display, wheel steps from notched wheels and
// touchpads, and the message box where none can be shown.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/platform.h"
#include "display/sdl_host.h"

namespace {

// No X11 or Wayland server to reach, whatever the machine running the tests has.
void without_a_display() {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
}

const std::vector<uint32_t> black(800 * 600, 0);

TEST(SdlDisplay, DriversThatShowNothingCountOnlyWhenAskedForByName) {
    without_a_display();
    struct Case {
        const char* asked;  // SDL_VIDEODRIVER, or none
        int opens;
    } cases[] = {
        {nullptr, 0},  // SDL would fall back to offscreen: the intro would run unseen
        {"offscreen", 1},
        {"dummy", 1},
        {"x11,offscreen", 1},  // no X server: the second named one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked ? c.asked : "none");
        if (c.asked) setenv("SDL_VIDEODRIVER", c.asked, 1);
        else unsetenv("SDL_VIDEODRIVER");
        EXPECT_EQ(display_open("test", 800, 600), c.opens);
        if (c.opens) display_close();
    }
}

SDL_Event wheel_event(int y, float precise_y, int x = 0, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.x = x;
    e.wheel.y = y;
    e.wheel.preciseX = static_cast<float>(x);
    e.wheel.preciseY = precise_y;
    e.wheel.direction = direction;
    return e;
}

TEST(SdlDisplay, WheelStepsFollowWholeNotchesInTheirOwnDirection) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(display_open("test", 800, 600), 1);
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        int steps;  // change of the wheel counter, + away from the user
    } cases[] = {
        {"notched, away", {wheel_event(1, 1.0f), wheel_event(1, 1.0f)}, 2},
        {"notched, towards", {wheel_event(-1, -1.0f)}, -1},
        {"notched, flipped", {wheel_event(1, 1.0f, 0, SDL_MOUSEWHEEL_FLIPPED)}, -1},
        {"three notches at once: one step", {wheel_event(3, 3.0f)}, 1},
        {"synthetic, whole y only", {wheel_event(-2, 0.0f)}, -1},
        {"touchpad, away", std::vector<SDL_Event>(4, wheel_event(0, 0.25f)), 1},
        {"touchpad, towards", std::vector<SDL_Event>(4, wheel_event(0, -0.5f)), -2},
        {"touchpad, back and forth", {wheel_event(0, 0.75f), wheel_event(0, -0.75f)}, 0},
        {"sideways and empty", {wheel_event(0, 0.0f, 1), wheel_event(0, 0.0f)}, 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = sdl_frame_input().wheel;
        int after = before;
        for (SDL_Event& e : c.events) {
            ASSERT_EQ(SDL_PushEvent(&e), 1);
            after = sdl_frame_input().wheel;  // the wheel changes only while messages are handled
        }
        EXPECT_EQ(after - before, c.steps);
    }
    display_close();
}

SDL_Event window_event(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// Milliseconds that `presents` presents take.
double present_ms(int presents) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < presents; ++i) {
        sdl_frame_input();  // as the host's loop does before each step
        display_present(black.data(), nullptr);
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Frames are paced to 60 a second while they are shown; switched away, none
// is shown and none waits.
TEST(SdlDisplay, PresentWhileSwitchedAwayReturnsAtOnce) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(display_open("test", 800, 600), 1);
    EXPECT_GT(present_ms(20), 250.0) << "shown: 20 frames at 60 a second";
    SDL_Event lost = window_event(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_EQ(SDL_PushEvent(&lost), 1);
    EXPECT_LT(present_ms(20), 50.0) << "switched away";
    SDL_Event gained = window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_EQ(SDL_PushEvent(&gained), 1);
    EXPECT_GT(present_ms(20), 250.0) << "back";
    display_close();
}

TEST(SdlDisplay, MessageBoxThatCannotBeShownGoesToStandardError) {
    without_a_display();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(display_open("test", 800, 600), 1);
    testing::internal::CaptureStderr();
    platform_message_box("Error", "The audio output could not be opened; the intro goes on silent.");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Error: The audio output could not be opened; the intro goes on silent.\n"), std::string::npos)
        << said;
    display_close();
}

}  // namespace
