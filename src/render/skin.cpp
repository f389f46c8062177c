/*
 * Turns palette-indexed skin assets into ready pixel words, so that showing a skin is a plain copy
 * of rows. prepare_skins must come first, as it sizes the vectors the other two functions index.
 * The images stay black until convert_skin_region fills them, a rectangle at a time and for both
 * skins at once, so a change of skin needs no new conversion.
 */
#include "render/skin.h"

#include <algorithm>

static void prepare_skin(Skins& skins, int k, SkinAssetView asset) {
    const std::size_t palette_bytes = 768;
    for (std::size_t i = 0; i < 256 && 3 * i + 2 < asset.size; ++i) {
        const uint8_t* rgb = asset.bytes + 3 * i;
        skins.skin_palette[k][i] = uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
    }
    const std::size_t pixels = static_cast<std::size_t>(skins.width) * static_cast<std::size_t>(skins.height);
    skins.skin_indices[k].assign(pixels, 0);
    if (asset.size > palette_bytes) {
        const std::size_t n = std::min(pixels, asset.size - palette_bytes);
        std::copy_n(asset.bytes + palette_bytes, n, skins.skin_indices[k].begin());
    }
    skins.skin_image[k].assign(SCREEN_PIXELS, 0);
}

void prepare_skins(Skins& skins, SkinAssetView grunge, SkinAssetView carbon) {
    prepare_skin(skins, 0, grunge);
    prepare_skin(skins, 1, carbon);
}

// Nothing is clipped: both rectangles must lie inside their pictures. The ends are inclusive, so a
// whole 800 x 600 skin takes w 799 and h 599.
void convert_skin_region(Skins& skins, int src_x, int src_y, int w, int h, int dst_x, int dst_y) {
    for (int k = 0; k < 2; ++k) {
        const uint32_t* palette = skins.skin_palette[k];
        for (int r = src_y, d = dst_y; r <= src_y + h; ++r, ++d) {
            const int32_t* src = &skins.skin_indices[k][static_cast<std::size_t>(r * skins.width)];
            uint32_t* dst = &skins.skin_image[k][static_cast<std::size_t>(d * SCREEN_WIDTH)];
            for (int c = src_x; c <= src_x + w; ++c) dst[dst_x + c - src_x] = palette[src[c] & 0xFF];
        }
    }
}

void blit_skin(Framebuffer& fb, const Skins& skins, int active_skin) {
    const std::vector<uint32_t>& image = skins.skin_image[active_skin == SKIN_GRUNGE ? 0 : 1];
    for_drawn_runs(fb, 0, SCREEN_HEIGHT - 1, [&](int top, int bottom) {
        std::copy(image.begin() + top * SCREEN_WIDTH, image.begin() + (bottom + 1) * SCREEN_WIDTH,
                  fb.pixels + top * SCREEN_WIDTH);
    });
}
