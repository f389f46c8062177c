#pragma once
// The browser's wheel as steps. Browsers report the wheel as a distance, and
// touchpads in many small pieces: a step is counted once the distance since
// the last step makes a notch, and one event counts one step at most, however
// far it turns, as a wheel message does on the desktop.

struct WheelNotches {
    double turned = 0.0;  // notches since the last step, + towards the user
};

constexpr double NOTCH_PIXELS = 50.0;  // a notch of a pixel-mode event; line and page events make one each

// The step one wheel event makes: +1 away from the user, -1 towards, or 0.
// `delta_mode` is the event's unit: 0 pixels, 1 lines, 2 pages.
int wheel_steps(WheelNotches& wheel, double delta_y, int delta_mode);
