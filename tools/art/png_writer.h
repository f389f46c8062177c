#pragma once
// The PNG previews of the art and the screenshots, written with libpng:
// 8-bit palette or true-colour pictures
// with fixed compression settings and no time chunk, so a preview is
// byte-identical on every regeneration.
#include <cstdint>
#include <vector>

#include "art_image.h"

namespace art {

// The whole PNG file of an 8-bit palette picture.
std::vector<uint8_t> encode_png(const IndexedImage& image, const Palette& palette);
// The whole PNG file of a true-colour picture of 0x00RRGGBB words, row by row.
std::vector<uint8_t> encode_png_rgb(int width, int height, const uint32_t* pixels);

}  // namespace art
