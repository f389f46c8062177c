#pragma once
// Bytes per pixel each row converter writes, for the tests and benchmarks
// that size a target row (the hosts take it from the display's format).
#include "display/row_converters.h"

inline int converter_bytes_per_pixel(RowConverter convert) {
    if (convert == convert_copy32 || convert == convert_swap32) return 4;
    if (convert == convert_pack24 || convert == convert_pack24_swapped) return 3;
    if (convert == convert_rgb565 || convert == convert_bgr565 || convert == convert_rgb555 ||
        convert == convert_bgr555)
        return 2;
    return 0;
}
