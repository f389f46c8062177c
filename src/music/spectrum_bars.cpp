// The 40 note bars under the song scroller: the channels' notes push them up,
// and each frame they sink back by two rows.
#include <cmath>

#include "music/music.h"
#include "render/skin.h"

// Rows outside the ramp are black.
static uint32_t bar_colour(const SkinLook& look, int row) {
    const int i = row - BAR_RAMP_TOP;
    return i >= 0 && i < BAR_RAMP_ROWS ? look.bar_ramp[i] : 0;
}

void reset_bars(Music& music) {
    for (double& top : music.bar_top) top = BAR_BASE;
}

void bump_bars(Music& music, const XmPlayer& xm) {
    for (int c = 0; c < music.song_channels; ++c) {
        const int bar = (xm_pattern_cell(xm, c) & 0xFF) - 45;
        if (bar < 1 || bar > 38) continue;  // empty cells, key-off and notes outside 46..83
        music.bar_top[bar] -= 4;
        music.bar_top[bar - 1] -= 3;
        music.bar_top[bar + 1] -= 3;
    }
}

void sink_bars(Music& music) {
    for (double& top : music.bar_top) {
        if (top < BAR_CEILING) top = BAR_CEILING;
        if (top <= BAR_BASE) top += 2;
    }
}

void draw_bars(Framebuffer& fb, const Music& music, int active_skin) {
    const SkinLook& look = skin_look(active_skin);
    const int shift = look.bar_shift;
    for (int i = 0; i < BAR_COUNT; ++i) {
        const double top = music.bar_top[i];
        const int left = BAR_LEFT + BAR_PITCH * i + 1;
        for (int y = static_cast<int>(std::floor(top)); y <= BAR_BASE; ++y) {
            if (!row_drawn(fb, y + shift)) continue;
            uint32_t* row = &pixel_at(fb, left, y + shift);
            const uint32_t colour = bar_colour(look, y);  // the colour of the unshifted row
            for (int x = 0; x < BAR_PITCH - 1; ++x) row[x] = colour;
        }
    }
}

void spectrum_frame(Framebuffer& fb, Music& music, const XmPlayer& xm, int active_skin) {
    bump_bars(music, xm);
    sink_bars(music);
    draw_bars(fb, music, active_skin);
}
