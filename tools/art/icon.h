#pragma once
// The program's icon: a small grid of coloured letters (assets/art/icon/)
// scaled up whole to each size it lists, for the desktop's hicolor theme and
// the browser page.
#include <cstdint>
#include <string>
#include <vector>

#include "art_image.h"

namespace art {

struct IconSource {
    int grid = 0;         // the grid is grid x grid letters
    IndexedImage pixels;  // grid x grid palette indices
    Palette palette;
    std::vector<int> sizes;  // in pixels, each a multiple of grid, ascending
};

// Parses the text of an icon source; a fault throws SourceError
// "file:line:column: what is wrong".
IconSource parse_icon_source(const std::string& text, const std::string& file);

// The icon at `size` pixels (a multiple of the grid), each letter a square
// of size / grid pixels.
IndexedImage scale_icon(const IconSource& icon, int size);

// The PNG of every size, as hicolor's folders name them:
// "NxN/apps/veldrane.png" with its bytes.
struct IconFile {
    std::string path;
    std::vector<uint8_t> bytes;
};
std::vector<IconFile> icon_files(const IconSource& icon, const std::string& name);

}  // namespace art
