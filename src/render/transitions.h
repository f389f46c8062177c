#pragma once
// The pictures of the short animations around a page change and the intro:
// the striped wipe of the text panel and the random-colour flash bands. The
// loops that show them frame by frame are the program's (src/app).
#include "base/clock.h"
#include "render/framebuffer.h"

// Blacks every second column of the text panel from both edges, `off` pixels
// in, from row 192 to the active skin's panel bottom.
void draw_wipe_stripes(Framebuffer& fb, int off, int active_skin);
// Covers the picture with bands `height` rows high in random colours.
void draw_flash(Framebuffer& fb, Random& random, int height);
