// The 40 note bars under the song scroller: the channels' notes push them up,
// and each frame they sink back by two rows.
#include <cmath>

#include "music/music.h"
#include "render/skin.h"

namespace {

struct RampRow {
    int row;
    uint32_t grunge;
};

// Rows 133 and 134 stay black: the tallest bar's top two rows.
constexpr RampRow RAMP[] = {
    {135, 0xEEBB33}, {136, 0xDDAA33}, {137, 0xCC9933}, {138, 0xBB8833}, {139, 0xAA7733},
    {140, 0x996622}, {141, 0x885522}, {142, 0x774422}, {143, 0x663322}, {144, 0x552211},
    {145, 0x441111}, {146, 0x331111}, {147, 0x221111}, {148, 0x221111},
};

// Carbon is Grunge with red and blue exchanged.
uint32_t swap_red_blue(uint32_t c) { return (c & 0x00FF00) | (c >> 16 & 0xFF) | (c & 0xFF) << 16; }

}  // namespace

void set_bar_colours(Music& music) {
    for (uint32_t& c : music.bar_colours_grunge) c = 0;
    for (uint32_t& c : music.bar_colours_carbon) c = 0;
    for (const RampRow& r : RAMP) {
        music.bar_colours_grunge[r.row] = r.grunge;
        music.bar_colours_carbon[r.row] = swap_red_blue(r.grunge);
    }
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
    const bool grunge = active_skin == SKIN_GRUNGE;
    const int shift = grunge ? 0 : BAR_CARBON_SHIFT;
    const uint32_t* colours = grunge ? music.bar_colours_grunge : music.bar_colours_carbon;
    for (int i = 0; i < BAR_COUNT; ++i) {
        const double top = music.bar_top[i];
        const int left = BAR_LEFT + BAR_PITCH * i + 1;
        for (int y = static_cast<int>(std::floor(top)); y <= BAR_BASE; ++y) {
            if (!row_drawn(fb, y + shift)) continue;
            uint32_t* row = &pixel_at(fb, left, y + shift);
            for (int x = 0; x < BAR_PITCH - 1; ++x) row[x] = colours[y];  // the colour of the unshifted row
        }
    }
}

void spectrum_frame(Framebuffer& fb, Music& music, const XmPlayer& xm, int active_skin) {
    bump_bars(music, xm);
    sink_bars(music);
    draw_bars(fb, music, active_skin);
}
