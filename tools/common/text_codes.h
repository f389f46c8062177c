// The two encodings the asset tools translate between: code page 437, the
// IBM PC character set both of the program's bitmap fonts draw, and UTF-8,
// the encoding of every source.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tool_io {

// The Unicode character that byte b (32..255) stands for in code page 437, as
// the standard table gives it (byte 127 is U+007F, byte 255 U+00A0). 0 for
// b < 32.
char32_t cp437_to_unicode(unsigned char b);

// The character a font's glyph for byte b looks like: cp437_to_unicode(b),
// except that byte 127, a control character in the standard table, shows as
// the house U+2302 its glyph draws. For previews and messages.
char32_t cp437_shown(unsigned char b);

// The code page 437 byte 32..255 for Unicode character u, or -1 when code
// page 437 has none. Accepts U+2302 (the house glyph of byte 127) as an alias
// of U+007F. Control characters (below U+0020) have no byte here.
int cp437_byte_for(char32_t u);

// The UTF-8 bytes of one Unicode character (at most U+10FFFF).
std::string utf8_encode(char32_t u);

// The character of the UTF-8 sequence at s[i], which must be a valid one
// (utf8_length(s, i) > 0).
char32_t utf8_decode(std::string_view s, std::size_t i);

}  // namespace tool_io
