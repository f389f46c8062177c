/*
 * Turns a screen row into its gradient colour: row 20 gives 153 - 60 = 93, blue only.
 */
#include "intro/intro.h"

uint32_t intro_background_colour(int y) { return y >= 1 && y <= 50 ? static_cast<uint32_t>(153 - 3 * y) : 0; }
