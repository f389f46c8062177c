#pragma once
// A small PNG writer for the art previews: palette pictures, one deflate block
// with fixed Huffman codes. Deterministic, so a preview is byte-identical on
// every regeneration.
#include <cstdint>
#include <vector>

#include "art_image.h"

namespace art {

// The whole PNG file of an 8-bit palette picture.
std::vector<uint8_t> encode_png(const IndexedImage& image, const Palette& palette);

// zlib stream of data (exposed for the round-trip test).
std::vector<uint8_t> zlib_compress(const std::vector<uint8_t>& data);

}  // namespace art
