#pragma once
// The PNG previews of the art, written with libpng: 8-bit palette pictures
// with fixed compression settings and no time chunk, so a preview is
// byte-identical on every regeneration.
#include <cstdint>
#include <vector>

#include "art_image.h"

namespace art {

// The whole PNG file of an 8-bit palette picture.
std::vector<uint8_t> encode_png(const IndexedImage& image, const Palette& palette);

}  // namespace art
