// Three layers of stars drifting right at 150, 300 and 450 pixels a second.
#include <cmath>

#include "intro/intro.h"

namespace {

struct StarLayer {
    double speed;  // pixels per 1/250 s
    uint32_t core;
    uint32_t edge;
};

constexpr StarLayer layers[3] = {{0.6, 0x222222, 0x111111}, {1.2, 0x444444, 0x222222}, {1.8, 0x999999, 0x444444}};

// A 4 x 4 dot without its corners, the 2 x 2 core at (x, y).
void draw_star(Framebuffer& fb, int x, int y, const StarLayer& layer) {
    uint32_t* p = fb.pixels + y * SCREEN_WIDTH + x;
    p[0] = p[1] = p[SCREEN_WIDTH] = p[SCREEN_WIDTH + 1] = layer.core;
    p[-1] = p[2] = p[SCREEN_WIDTH - 1] = p[SCREEN_WIDTH + 2] = layer.edge;
    p[-SCREEN_WIDTH] = p[-SCREEN_WIDTH + 1] = p[2 * SCREEN_WIDTH] = p[2 * SCREEN_WIDTH + 1] = layer.edge;
}

}  // namespace

void init_star_field(StarField& stars, Random& random) {
    for (int i = 1; i <= STAR_COUNT; ++i) {
        stars.star_x[i] = random_unit(random) * 800;
        stars.star_y[i] = random_unit(random) * 470 + 22;
    }
}

void draw_star_field(Framebuffer& fb, StarField& stars, double intro_step) {
    for (int i = 1; i <= STAR_COUNT; ++i) {
        const StarLayer& layer = layers[(i - 1) / 100];
        // Drawn where it stood before this frame's move.
        const double x = std::floor(stars.star_x[i]);
        const double y = std::floor(stars.star_y[i]);
        stars.star_x[i] += layer.speed * intro_step;
        // Set-up keeps y in 22..491; the row test only guards a field set by hand.
        if (x >= 5 && x <= 795 && y >= 1 && y <= SCREEN_HEIGHT - 3)
            draw_star(fb, static_cast<int>(x), static_cast<int>(y), layer);
        if (stars.star_x[i] > 800) stars.star_x[i] -= 800;
    }
}
