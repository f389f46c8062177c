#include "web/wheel_notches.h"

int wheel_steps(WheelNotches& wheel, double delta_y, int delta_mode) {
    wheel.turned += delta_mode == 0 ? delta_y / NOTCH_PIXELS : delta_y;
    if (wheel.turned > -1.0 && wheel.turned < 1.0) return 0;
    const int step = wheel.turned > 0 ? -1 : 1;  // turned towards the user: one step down the page
    wheel.turned = 0.0;
    return step;
}
