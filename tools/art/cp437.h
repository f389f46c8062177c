#pragma once
// Code page 437 as the art sources name it: glyph headers may write a
// character as itself (UTF-8), so "é" or "╬" names its code directly.
#include <string>

namespace art {

// The code 32..255 of one Unicode character (UTF-8), or -1 if code page 437
// has no glyph for it. Code 255 (no-break space) is named "nbsp" in sources.
int cp437_code(const std::string& utf8_char);
// The UTF-8 text of code 32..255.
std::string cp437_utf8(int code);

}  // namespace art
