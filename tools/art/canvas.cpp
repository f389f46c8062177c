/*
 * Paints on a true-colour canvas with integer arithmetic. The drawing operations test each pixel
 * with inside() before touching it, so shapes may hang over the edges, and they build their
 * colours from mix and shade. The noise functions depend on nothing but their arguments: hash3
 * gives lattice values, value_noise smooths between them and fractal_noise sums several sizes of
 * that. Random instead carries state, so its results depend on the order of the calls.
 */
#include "canvas.h"

#include <cstdlib>

namespace art {

Canvas make_canvas(int width, int height, Rgb fill) {
    return Canvas{width, height, std::vector<Rgb>(static_cast<std::size_t>(width) * height, fill)};
}

bool inside(const Canvas& c, int x, int y) { return x >= 0 && y >= 0 && x < c.width && y < c.height; }

int clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

Rgb mix(Rgb a, Rgb b, int t) {
    return {a.r + ((b.r - a.r) * t) / 256, a.g + ((b.g - a.g) * t) / 256, a.b + ((b.b - a.b) * t) / 256};
}

Rgb shade(Rgb a, int d) { return {clamp255(a.r + d), clamp255(a.g + d), clamp255(a.b + d)}; }

// Multiplies before dividing: 200 at 3/4 gives 600 / 4 = 150, while 3 / 4 on its own would
// truncate to 0. den must not be 0.
Rgb scale(Rgb a, int num, int den) {
    return {clamp255(a.r * num / den), clamp255(a.g * num / den), clamp255(a.b * num / den)};
}

uint32_t hash3(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^
                 static_cast<uint32_t>(seed) * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

int value_noise(int x, int y, int cell, int seed) {
    // Rounds down for negative coordinates too: with cell 8, x = -1 lies in cell -1, not 0. Plain
    // division would merge the cells on both sides of 0 and make the fraction below negative.
    auto floor_div = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    int gx = floor_div(x, cell), gy = floor_div(y, cell);
    int fx = ((x - gx * cell) * 256) / cell, fy = ((y - gy * cell) * 256) / cell;
    // smoothstep in 0..256 fixed point
    fx = fx * fx * (768 - 2 * fx) / 65536;
    fy = fy * fy * (768 - 2 * fy) / 65536;
    int v00 = static_cast<int>(hash3(gx, gy, seed) & 255), v10 = static_cast<int>(hash3(gx + 1, gy, seed) & 255);
    int v01 = static_cast<int>(hash3(gx, gy + 1, seed) & 255),
        v11 = static_cast<int>(hash3(gx + 1, gy + 1, seed) & 255);
    // Blends along x on the cell's upper and lower edges, then along y between the two results.
    int top = v00 + ((v10 - v00) * fx) / 256, bottom = v01 + ((v11 - v01) * fx) / 256;
    return top + ((bottom - top) * fy) / 256;
}

// Each octave halves the cell and has about 3/5 of the weight before it: cell 8 sums cells 8, 4
// and 2 with weights 256, 153 and 91. Dividing by their total, 500, keeps the result in 0..255.
// cell must be at least 2, or no octave runs and the total is 0.
int fractal_noise(int x, int y, int cell, int seed) {
    int sum = 0, weight = 0, amp = 256;
    for (int c = cell, octave = 0; c >= 2; c /= 2, ++octave) {
        sum += value_noise(x, y, c, seed + octave * 101) * amp;
        weight += amp;
        amp = amp * 3 / 5;
    }
    return sum / weight;
}

uint32_t Random::next() {
    state = state * 1664525u + 1013904223u;
    // Drops the low 8 bits, which repeat after short periods in a generator that wraps at 32 bits.
    return state >> 8;
}

// Needs lo <= hi. range(3, 7) takes the remainder by 5, 0..4, and adds 3.
int Random::range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint32_t>(hi - lo + 1)); }

void fill_rect(Canvas& c, int x0, int y0, int x1, int y1, Rgb colour) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (inside(c, x, y)) px_at(c, x, y) = colour;
}

void blend_rect(Canvas& c, int x0, int y0, int x1, int y1, Rgb colour, int t) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (inside(c, x, y)) px_at(c, x, y) = mix(px_at(c, x, y), colour, t);
}

void bevel(Canvas& c, int x0, int y0, int x1, int y1, int width, int depth) {
    for (int i = 0; i < width; ++i) {
        // The effect fades inwards: depth 60 over width 3 gives rings of 60, 40 and 20.
        int d = depth * (width - i) / width;
        for (int x = x0 + i; x <= x1 - i; ++x) {
            if (inside(c, x, y0 + i)) px_at(c, x, y0 + i) = shade(px_at(c, x, y0 + i), d);
            if (inside(c, x, y1 - i)) px_at(c, x, y1 - i) = shade(px_at(c, x, y1 - i), -d);
        }
        // Starts and ends one row in, because the loop above has already shaded the corners.
        for (int y = y0 + i + 1; y <= y1 - i - 1; ++y) {
            if (inside(c, x0 + i, y)) px_at(c, x0 + i, y) = shade(px_at(c, x0 + i, y), d);
            if (inside(c, x1 - i, y)) px_at(c, x1 - i, y) = shade(px_at(c, x1 - i, y), -d);
        }
    }
}

void line(Canvas& c, int x0, int y0, int x1, int y1, Rgb colour, int t) {
    // Bresenham's line, with dy kept negative so that err weighs both axes. Both ends are painted:
    // (0,0) to (3,1) gives (0,0), (1,0), (2,1), (3,1).
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
    for (;;) {
        if (inside(c, x0, y0)) px_at(c, x0, y0) = mix(px_at(c, x0, y0), colour, t);
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void rivet(Canvas& c, int cx, int cy, int radius, Rgb base) {
    int r2 = radius * radius;
    for (int y = -radius - 1; y <= radius + 1; ++y)
        for (int x = -radius - 1; x <= radius + 1; ++x) {
            int px = cx + x, py = cy + y;
            if (!inside(c, px, py)) continue;
            int d2 = x * x + y * y;
            // a soft dark ring under the head
            if (d2 > r2 && d2 <= (radius + 1) * (radius + 1) + 1) {
                px_at(c, px, py) = mix(px_at(c, px, py), {0, 0, 0}, 110);
                continue;
            }
            if (d2 > r2) continue;
            // light falls from the top left: brighter where -x - y is large
            int lit = (-(x + y) * 64) / (radius == 0 ? 1 : radius);
            int rim = d2 * 40 / (r2 == 0 ? 1 : r2);
            Rgb col = shade(base, lit - rim);
            // Adds a small highlight halfway to the top left; for radius 4 it is the pixel at
            // (-2,-2) and its four direct neighbours.
            if ((x + radius / 2) * (x + radius / 2) + (y + radius / 2) * (y + radius / 2) <= 1) col = shade(col, 70);
            px_at(c, px, py) = col;
        }
}

}  // namespace art
