/*
 * Turns rows of 0x00RRGGBB words into eight display formats, finds the converter for a format in a
 * table, and works out where a picture stands in a window. The converters share the channel
 * helpers and one signature, so a caller can look one up once and then run it on row after row.
 * window_to_picture undoes the placement that fit_picture computes.
 */
#include "display/row_converters.h"

#include <algorithm>
#include <cstring>

static inline uint32_t red_of(uint32_t p) { return (p >> 16) & 0xFF; }
static inline uint32_t green_of(uint32_t p) { return (p >> 8) & 0xFF; }
static inline uint32_t blue_of(uint32_t p) { return p & 0xFF; }

static inline void store16(uint8_t* d, uint32_t v) {  // little-endian
    d[0] = static_cast<uint8_t>(v);
    d[1] = static_cast<uint8_t>(v >> 8);
}
// Copied bytewise because `d` need not be aligned for a 32-bit write; the bytes keep the host's
// order, unlike store16's.
static inline void store32(uint8_t* d, uint32_t v) { std::memcpy(d, &v, 4); }

void convert_copy32(const uint32_t* s, uint8_t* d, int n) { std::memcpy(d, s, static_cast<std::size_t>(n) * 4); }

void convert_swap32(const uint32_t* s, uint8_t* d, int n) {
    for (int i = 0; i < n; ++i) store32(d + 4 * i, blue_of(s[i]) << 16 | green_of(s[i]) << 8 | red_of(s[i]));
}

void convert_pack24(const uint32_t* s, uint8_t* d, int n) {
    for (int i = 0; i < n; ++i, d += 3) {
        d[0] = static_cast<uint8_t>(blue_of(s[i]));
        d[1] = static_cast<uint8_t>(green_of(s[i]));
        d[2] = static_cast<uint8_t>(red_of(s[i]));
    }
}

void convert_pack24_swapped(const uint32_t* s, uint8_t* d, int n) {
    for (int i = 0; i < n; ++i, d += 3) {
        d[0] = static_cast<uint8_t>(red_of(s[i]));
        d[1] = static_cast<uint8_t>(green_of(s[i]));
        d[2] = static_cast<uint8_t>(blue_of(s[i]));
    }
}

// Each channel keeps its top bits, without rounding: 0xFF8040 gives 31, 32 and 8, packed as
// 0xFC08.
void convert_rgb565(const uint32_t* s, uint8_t* d, int n) {
    for (int i = 0; i < n; ++i)
        store16(d + 2 * i, (red_of(s[i]) >> 3) << 11 | (green_of(s[i]) >> 2) << 5 | blue_of(s[i]) >> 3);
}

void convert_bgr565(const uint32_t* s, uint8_t* d, int n) {
    for (int i = 0; i < n; ++i)
        store16(d + 2 * i, (blue_of(s[i]) >> 3) << 11 | (green_of(s[i]) >> 2) << 5 | red_of(s[i]) >> 3);
}

// Green gives up one more bit than in 565, so red starts at bit 10 and bit 15 stays 0.
void convert_rgb555(const uint32_t* s, uint8_t* d, int n) {
    for (int i = 0; i < n; ++i)
        store16(d + 2 * i, (red_of(s[i]) >> 3) << 10 | (green_of(s[i]) >> 3) << 5 | blue_of(s[i]) >> 3);
}

void convert_bgr555(const uint32_t* s, uint8_t* d, int n) {
    for (int i = 0; i < n; ++i)
        store16(d + 2 * i, (blue_of(s[i]) >> 3) << 10 | (green_of(s[i]) >> 3) << 5 | red_of(s[i]) >> 3);
}

struct ConverterRow {
    PixelFormatMasks format;
    RowConverter converter;
};

// Formats come in pairs with red and blue exchanged. A match needs the bit count and all three
// masks equal, so 32 bits with other masks finds nothing.
static const ConverterRow converter_table[] = {
    {{32, 0xFF0000, 0x00FF00, 0x0000FF}, convert_copy32}, {{32, 0x0000FF, 0x00FF00, 0xFF0000}, convert_swap32},
    {{24, 0xFF0000, 0x00FF00, 0x0000FF}, convert_pack24}, {{24, 0x0000FF, 0x00FF00, 0xFF0000}, convert_pack24_swapped},
    {{16, 0xF800, 0x07E0, 0x001F}, convert_rgb565},       {{16, 0x001F, 0x07E0, 0xF800}, convert_bgr565},
    {{16, 0x7C00, 0x03E0, 0x001F}, convert_rgb555},       {{16, 0x001F, 0x03E0, 0x7C00}, convert_bgr555},
};

RowConverter choose_row_converter(PixelFormatMasks f) {
    for (const ConverterRow& row : converter_table) {
        const PixelFormatMasks& t = row.format;
        if (t.bits == f.bits && t.red == f.red && t.green == f.green && t.blue == f.blue) return row.converter;
    }
    return nullptr;
}

PictureRect fit_picture(int window_w, int window_h, int picture_w, int picture_h) {
    // The largest size with the picture's shape that fits; exact at 1:1.
    PictureRect r{};
    // Compares the two shapes by cross-multiplying, in 64 bits so the products cannot overflow.
    // For 800 x 600 in 1920 x 1080, 1152000 > 864000, so the height limits: 1440 x 1080 at x =
    // 240, y = 0. Both picture sizes must be above 0, as they are divisors.
    if (static_cast<long long>(window_w) * picture_h <= static_cast<long long>(window_h) * picture_w) {
        r.w = window_w;
        r.h = static_cast<int>(static_cast<long long>(window_w) * picture_h / picture_w);
    } else {
        r.h = window_h;
        r.w = static_cast<int>(static_cast<long long>(window_h) * picture_w / picture_h);
    }
    r.x = (window_w - r.w) / 2;
    r.y = (window_h - r.h) / 2;
    return r;
}

void window_to_picture(const PictureRect& rect, int picture_w, int picture_h, int wx, int wy, int& px, int& py) {
    // An empty rectangle, as from a window of no width, maps to 0 instead of dividing by it.
    const long long x = rect.w > 0 ? static_cast<long long>(wx - rect.x) * picture_w / rect.w : 0;
    const long long y = rect.h > 0 ? static_cast<long long>(wy - rect.y) * picture_h / rect.h : 0;
    // Past the far edge the last pixel is taken. The picture must be at least one pixel wide and
    // high, or the clamp's bounds would cross.
    px = static_cast<int>(std::clamp<long long>(wx < rect.x ? -1 : x, 0, picture_w - 1));
    py = static_cast<int>(std::clamp<long long>(wy < rect.y ? -1 : y, 0, picture_h - 1));
}
