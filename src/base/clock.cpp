/*
 * Reads seconds from the platform and steps a wrapping 32-bit generator.
 */
#include "base/clock.h"

#include "base/platform.h"

double seconds_clock() { return platform_seconds(); }

static int next_random(Random& random) {
    random.state = random.state * 214013u + 2531011u;
    return static_cast<int>((random.state >> 16) & 0x7FFF);
}

double random_unit(Random& random) { return next_random(random) / 32768.0; }

void seed_random(Random& random, double t) {
    // Going through int64_t lets a t beyond 32 bits wrap instead of being undefined.
    random.state = static_cast<uint32_t>(static_cast<int64_t>(t));
    next_random(random);
}
