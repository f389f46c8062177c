#pragma once
// Text sources of bitmap glyphs. A block is a header line, then one text row
// per pixel row holding the block's glyphs side by side, one space apart:
//
//   : A B @uml        header: the glyphs' names
//   .##..  #...#  ...  '.' is background; '#' and the digits are ink
//
// A name is a character as itself (code page 437, UTF-8), a code as 0xNN,
// "space", "nbsp", or @word for a named part. ":1" and ":2" headers give a
// glyph for one style only. Other lines:
//   ; comment
//   compose NAME = NAME NAME ...   a glyph made by overlaying others
#include <map>
#include <string>
#include <vector>

namespace art {

struct GlyphDraft {
    std::vector<std::string> rows;  // height strings of width characters
    std::string where;              // "file:line" of its header
};

struct ComposeRule {
    std::string target;
    std::vector<std::string> parts;
    std::string where;
};

struct GlyphSource {
    int width = 0;
    int height = 0;
    // Keyed by name: "#65" for code 65, "@uml" for a part. Style 0 is the
    // shared design; styles 1 and 2 are per-style glyphs.
    std::map<std::string, GlyphDraft> glyphs[3];
    std::vector<ComposeRule> composes;
};

// The key of code 32..255: "#65" for 65.
std::string code_key(int code);
// The key of a header name ("A" -> "#65", "0x41" -> "#65", "@uml" -> "@uml"),
// or "" if the name is not valid.
std::string glyph_key(const std::string& name);
// The code of a key "#NN", or -1 for a part.
int key_code(const std::string& key);

// Reads a source whose glyphs are width x height; throws SourceError naming
// file and line on any fault (wrong row length, unknown character, ...).
GlyphSource parse_glyph_source(const std::string& text, const std::string& file, int width, int height);
// Reads a file from disk, then parses it.
GlyphSource load_glyph_source(const std::string& path, int width, int height);

// Ink value of a source pixel: 0 for '.', -1 for '#' (the design ink),
// 1..9 for '1'..'9', 10 and 11 for 'a' and 'b'.
int pixel_value(char c);

}  // namespace art
