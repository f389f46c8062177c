#pragma once
// Code page 437, the IBM PC character set the reader's font draws (bytes 32..255).
// Used by the page converter (page_markup.cpp) to turn a page source's Unicode
// characters into the bytes the IssueTables hold, and by the preview back again.
#include <cstdint>

// The Unicode character that byte b (32..255) stands for in code page 437, as the
// standard table gives it (byte 127 is U+007F, byte 255 U+00A0). 0 for b < 32.
char32_t cp437_to_unicode(unsigned char b);

// The code page 437 byte 32..255 for Unicode character u, or -1 when code page 437
// has none. Accepts U+2302 (the house glyph the font shows for byte 127) as an
// alias of U+007F. Control characters (below U+0020) have no byte here.
int cp437_byte_for(char32_t u);
