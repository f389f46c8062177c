#pragma once
// Pictures the art tools make: palette indices plus a 256-entry RGB palette.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace art {

struct Rgb {
    int r = 0, g = 0, b = 0;  // 0..255 each
};

struct Palette {
    std::array<Rgb, 256> entries{};
};

// w x h palette indices, row by row from the top-left.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

inline IndexedImage make_indexed(int width, int height) {
    return IndexedImage{width, height, std::vector<uint8_t>(static_cast<std::size_t>(width) * height, 0)};
}
inline uint8_t& at(IndexedImage& img, int x, int y) { return img.pixels[static_cast<std::size_t>(y) * img.width + x]; }
inline uint8_t at(const IndexedImage& img, int x, int y) {
    return img.pixels[static_cast<std::size_t>(y) * img.width + x];
}

// 768 bytes: red, green, blue for entries 0..255.
std::vector<uint8_t> palette_bytes(const Palette& palette);

// A fault in a source file, its text beginning with "file:line:".
struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
[[noreturn]] void fail(const std::string& where, const std::string& message);

}  // namespace art
