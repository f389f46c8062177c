#pragma once
// Turns a true-colour canvas into 256 palette colours (entry 0 pure black,
// then 255 from a median cut over the picture's own colours, weighted by how
// often each occurs) and maps every
// pixel to its nearest palette entry. Deterministic: ties are broken by
// colour value, never by memory order.
#include "art_image.h"
#include "canvas.h"

namespace art {

void quantize(const Canvas& canvas, IndexedImage& image, Palette& palette);

}  // namespace art
