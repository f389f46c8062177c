#pragma once
// Row converters from the Framebuffer's 0x00RRGGBB words to a display
// format, and the choice of one from a format's bit count and masks.
#include <cstdint>

using RowConverter = void (*)(const uint32_t* source, uint8_t* destination, int count);

void convert_copy32(const uint32_t* source, uint8_t* destination, int count);
void convert_swap32(const uint32_t* source, uint8_t* destination, int count);
void convert_pack24(const uint32_t* source, uint8_t* destination, int count);
void convert_pack24_swapped(const uint32_t* source, uint8_t* destination, int count);
void convert_rgb565(const uint32_t* source, uint8_t* destination, int count);
void convert_bgr565(const uint32_t* source, uint8_t* destination, int count);
void convert_rgb555(const uint32_t* source, uint8_t* destination, int count);
void convert_bgr555(const uint32_t* source, uint8_t* destination, int count);

struct PixelFormatMasks {
    int bits;  // storage bits per pixel; 15-bit formats count as 16
    uint32_t red, green, blue;
};

// The first converter whose bits and masks match, in the table's order;
// nullptr when the format is not one of the eight.
RowConverter choose_row_converter(PixelFormatMasks format);

// Where the 800 x 600 picture stands in a window: scaled to fit, its shape
// kept, centred between black borders.
struct PictureRect {
    int x, y, w, h;
};
PictureRect fit_picture(int window_w, int window_h, int picture_w, int picture_h);
// A window position in picture pixels, clamped to the picture.
void window_to_picture(const PictureRect& rect, int picture_w, int picture_h, int wx, int wy, int& px, int& py);
