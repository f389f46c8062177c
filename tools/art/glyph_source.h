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
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace art {

struct GlyphDraft {
    std::vector<std::string> rows;  // height strings of width characters
    std::string where;              // "file:line:column" of its name in the header
};

// A glyph named in a compose rule, with the place of the name.
struct GlyphRef {
    std::string key;
    std::string where;
};

struct ComposeRule {
    GlyphRef target;
    std::vector<GlyphRef> parts;  // 1..MAX_COMPOSE_PARTS
};

constexpr std::size_t MAX_GLYPH_SOURCE_BYTES = 256 * 1024;
constexpr std::size_t MAX_COMPOSE_PARTS = 8;

struct GlyphSource {
    int width = 0;
    int height = 0;
    std::string end;  // "file:line:column" just past the last line, for a glyph the source lacks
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

// The code 32..255 of one Unicode character written as UTF-8, or -1 if code
// page 437 has no glyph for it (or the text is not one character).
int cp437_code(const std::string& utf8_char);
// "'A' (code 65)", for messages.
std::string glyph_label(int code);
// The code of a key "#NN", or -1 for a part.
int key_code(const std::string& key);

// Reads a source whose glyphs are width x height; throws SourceError with
// "file:line:column: what is wrong" on any fault (wrong row length, unknown
// character, a glyph or compose target given twice, ...).
GlyphSource parse_glyph_source(const std::string& text, const std::string& file, int width, int height);
// Reads a file from disk, then parses it.
GlyphSource load_glyph_source(const std::string& path, int width, int height);

// Ink value of a source pixel: 0 for '.', -1 for '#' (the design ink),
// 1..9 for '1'..'9', 10 and 11 for 'a' and 'b'.
int pixel_value(char c);

}  // namespace art
