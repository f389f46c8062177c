/*
 * Converts single characters between code page 437 bytes, Unicode and UTF-8. Both code page
 * directions use one table for the upper half and pass ASCII straight through, so bytes 32..255
 * survive a round trip. The UTF-8 pair does only bit work: the encoder does not check its
 * argument, and the decoder takes the sequence length from utf8_length.
 */
#include "text_codes.h"

#include <array>

#include "tool_io.h"

namespace tool_io {
namespace {

// Bytes 128..255 of code page 437, in byte order (bytes 32..127 are ASCII).
constexpr std::array<char32_t, 128> UPPER_HALF = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 136
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 152
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 168
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 184
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 200
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 216
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // 232
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // 248
};

constexpr char32_t HOUSE = 0x2302;  // what the fonts draw for byte 127

}  // namespace

char32_t cp437_to_unicode(unsigned char b) {
    if (b < 32) return 0;
    if (b < 128) return b;
    // The index stays within 0..127 because b is at most 255; byte 130 takes entry 2, U+00E9.
    return UPPER_HALF[b - 128];
}

char32_t cp437_shown(unsigned char b) { return b == 127 ? HOUSE : cp437_to_unicode(b); }

int cp437_byte_for(char32_t u) {
    if (u >= 32 && u < 128) return static_cast<int>(u);
    // The house is in no table entry, so it needs its own test; without it, what cp437_shown gives
    // for byte 127 would not map back.
    if (u == HOUSE) return 127;
    for (std::size_t i = 0; i < UPPER_HALF.size(); ++i)
        if (UPPER_HALF[i] == u) return static_cast<int>(128 + i);
    return -1;
}

std::string utf8_encode(char32_t u) {
    std::string s;
    if (u < 0x80) {
        s += static_cast<char>(u);
    } else if (u < 0x800) {
        // The lead byte takes the bits above the low six: U+00E9 becomes C3 A9.
        s += static_cast<char>(0xC0 | (u >> 6));
        s += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: U+2302 becomes E2 8C 82.
        s += static_cast<char>(0xE0 | (u >> 12));
        s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (u >> 18));
        s += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (u & 0x3F));
    }
    return s;
}

char32_t utf8_decode(std::string_view s, std::size_t i) {
    const std::size_t n = utf8_length(s, i);
    // Reads s[i] without a bounds check, so i must lie inside s.
    const auto lead = static_cast<unsigned char>(s[i]);
    if (n <= 1) return lead;
    // The lead byte keeps 7 - n bits of the value.
    char32_t u = lead & (0x7Fu >> n);
    // Each further byte appends its low six bits: E2 8C 82 goes from 0x2 to 0x8C to 0x2302.
    for (std::size_t k = 1; k < n; ++k) u = (u << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
    return u;
}

}  // namespace tool_io
