/*
 * Turns each skin's palette and index data into a ready 32-bit picture and holds the table of
 * looks that the drawing consults. prepare_skins must run first, as it sizes the buffers and loads
 * the palettes; convert_skin_region then fills the pictures, which are black until then, and
 * blit_skin copies the active one. All skins are converted alike, so switching needs no new
 * conversion.
 */
#include "render/skin.h"

#include <algorithm>

#include "base/assets.h"

namespace {

// Grunge's note bars glow warm from orange to a dark brown base.
constexpr uint32_t GRUNGE_RAMP[BAR_RAMP_ROWS] = {
    0x000000, 0x000000, 0xEEBB33, 0xDDAA33, 0xCC9933, 0xBB8833, 0xAA7733, 0x996622,
    0x885522, 0x774422, 0x663322, 0x552211, 0x441111, 0x331111, 0x221111, 0x221111,
};

// Green stays in place and the top byte is dropped: 0xEEBB33 becomes 0x33BBEE.
constexpr uint32_t swap_red_blue(uint32_t c) { return (c & 0x00FF00) | (c >> 16 & 0xFF) | (c & 0xFF) << 16; }

// Carbon's are Grunge's with red and blue exchanged.
struct Ramp {
    // Wrapped in a struct because a function cannot return a bare array.
    uint32_t row[BAR_RAMP_ROWS];
};
constexpr Ramp swapped(const uint32_t (&ramp)[BAR_RAMP_ROWS]) {
    Ramp r{};
    for (int i = 0; i < BAR_RAMP_ROWS; ++i) r.row[i] = swap_red_blue(ramp[i]);
    return r;
}
// Carbon's row in skin_looks points into this object, so it must have static storage.
constexpr Ramp CARBON_RAMP = swapped(GRUNGE_RAMP);

void prepare_skin(Skins& skins, int k, SkinAssetView asset) {
    const std::size_t palette_bytes = 768;
    // Only whole triples are read: an asset of 767 bytes leaves entry 255 unset.
    for (std::size_t i = 0; i < 256 && 3 * i + 2 < asset.size; ++i) {
        const uint8_t* rgb = asset.bytes + 3 * i;
        skins.skin_palette[k][i] = uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
    }
    const std::size_t pixels = static_cast<std::size_t>(skins.width) * static_cast<std::size_t>(skins.height);
    skins.skin_indices[k].assign(pixels, 0);
    // Without this test the unsigned subtraction below would wrap for an asset shorter than its
    // palette.
    if (asset.size > palette_bytes) {
        const std::size_t n = std::min(pixels, asset.size - palette_bytes);
        std::copy_n(asset.bytes + palette_bytes, n, skins.skin_indices[k].begin());
    }
    skins.skin_image[k].assign(SCREEN_PIXELS, 0);
}

}  // namespace

// The order of rows is fixed by skin_index: active_skin 1 is the first. Blend values run alpha,
// red, green, blue; the glows' alpha of 0 is a placeholder, since callers pass the animated one.
const SkinLook skin_looks[SKIN_COUNT] = {
    {
        .name = "Grunge",
        .asset = asset_skin_grunge,
        .asset_size = &asset_skin_grunge_size,
        .f_key = VK_F1,
        .button_layout = 0,
        .button_selected = {125, 125, 70, 20},
        .button_glow = {0, 30, 50, 125},
        .thumb_x = 779,
        .thumb_w = 8,
        .thumb = {80, 100, 150, 250},
        .thumb_glow = {0, 100, 125, 200},
        .scroll_zone_shift = 0,
        .bar_shift = 0,
        .bar_ramp = GRUNGE_RAMP,
        .song_scroller_top = 123,
        .text_panel_bottom = 569,
    },
    {
        .name = "Carbon",
        .asset = asset_skin_carbon,
        .asset_size = &asset_skin_carbon_size,
        .f_key = VK_F2,
        .button_layout = 1,
        .button_selected = {95, 100, 150, 250},
        .button_glow = {0, 50, 100, 250},
        .thumb_x = 783,
        .thumb_w = 9,
        .thumb = {80, 50, 150, 250},
        .thumb_glow = {0, 100, 150, 250},
        .scroll_zone_shift = 5,
        .bar_shift = 2,
        .bar_ramp = CARBON_RAMP.row,
        .song_scroller_top = 124,
        .text_panel_bottom = 570,
    },
};

const SkinLook& skin_look(int active_skin) { return skin_looks[skin_index(active_skin)]; }

int lowest_text_panel_bottom() {
    // Rows count downwards, so the lowest panel has the largest number, here 570.
    int bottom = 0;
    for (const SkinLook& look : skin_looks) bottom = std::max(bottom, look.text_panel_bottom);
    return bottom;
}

int deepest_bar_shift() {
    int shift = 0;
    for (const SkinLook& look : skin_looks) shift = std::max(shift, look.bar_shift);
    return shift;
}

void prepare_skins(Skins& skins) {
    for (int k = 0; k < SKIN_COUNT; ++k) prepare_skin(skins, k, {skin_looks[k].asset, *skin_looks[k].asset_size});
}

void prepare_skins(Skins& skins, const SkinAssetView (&assets)[SKIN_COUNT]) {
    for (int k = 0; k < SKIN_COUNT; ++k) prepare_skin(skins, k, assets[k]);
}

// Both ends are included, so a whole 800 x 600 picture takes w 799 and h 599. Nothing is clipped:
// the source must lie inside width x height and the target inside the screen. The two buffers have
// separate row lengths, skins.width and SCREEN_WIDTH.
void convert_skin_region(Skins& skins, int src_x, int src_y, int w, int h, int dst_x, int dst_y) {
    for (int k = 0; k < SKIN_COUNT; ++k) {
        const uint32_t* palette = skins.skin_palette[k];
        for (int r = src_y, d = dst_y; r <= src_y + h; ++r, ++d) {
            const int32_t* src = &skins.skin_indices[k][static_cast<std::size_t>(r * skins.width)];
            uint32_t* dst = &skins.skin_image[k][static_cast<std::size_t>(d * SCREEN_WIDTH)];
            for (int c = src_x; c <= src_x + w; ++c) dst[dst_x + c - src_x] = palette[src[c] & 0xFF];
        }
    }
}

void blit_skin(Framebuffer& fb, const Skins& skins, int active_skin) {
    const std::vector<uint32_t>& image = skins.skin_image[skin_index(active_skin)];
    for_drawn_runs(fb, 0, SCREEN_HEIGHT - 1, [&](int top, int bottom) {
        // `bottom` is the run's last row, so the copy ends at the start of the row after it.
        std::copy(image.begin() + top * SCREEN_WIDTH, image.begin() + (bottom + 1) * SCREEN_WIDTH,
                  fb.pixels + top * SCREEN_WIDTH);
    });
}
