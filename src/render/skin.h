#pragma once
// The two screen skins: complete 800 x 600 pictures of the reader's frame.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/framebuffer.h"
#include "render/reader_geometry.h"

// A SkinAsset is 256 RGB triples followed by 800 x 600 palette indices.
struct SkinAssetView {
    const uint8_t* bytes;
    std::size_t size;
};

struct Skins {
    int width = 800;  // the skin dimension settings, used by every loop over a skin
    int height = 600;
    uint32_t skin_palette[2][256] = {};
    std::vector<int32_t> skin_indices[2];  // width x height, sized at start-up
    std::vector<uint32_t> skin_image[2];   // the SkinImage: 800 x 600 words after palette lookup
};

// Start-up, before the display opens: palettes and indices of both skins.
// An asset shorter than a whole skin leaves the missing part black.
void prepare_skins(Skins& skins, SkinAssetView grunge, SkinAssetView carbon);
// Fills the inclusive source rectangle of both SkinImages through the palettes.
void convert_skin_region(Skins& skins, int src_x, int src_y, int w, int h, int dst_x, int dst_y);
// Copies the active skin's image over the Framebuffer's drawn rows.
void blit_skin(Framebuffer& fb, const Skins& skins, int active_skin);
