/*
 * Parses the text form of bitmap glyphs into drafts and compose rules. parse_glyph_source trims
 * the lines and walks them once, handing compose lines to parse_compose and ':' headers to
 * parse_block, which also consumes the rows below. Names become keys through glyph_key, so
 * different spellings of one glyph meet under the same key. The first fault ends the parse with an
 * exception that carries its place, and compose targets are checked for duplicates after the walk.
 */
#include "glyph_source.h"

#include <cctype>

#include "art_image.h"
#include "text_codes.h"
#include "source_text.h"

namespace art {
namespace {

// The words of a line from byte `from` on, each with its byte offset.
std::vector<std::pair<std::string, std::size_t>> words_of(const std::string& line, std::size_t from) {
    std::vector<std::pair<std::string, std::size_t>> out;
    // The loop has no step of its own: i moves past one blank or jumps to the end of the word just
    // stored.
    for (std::size_t i = from; i < line.size();) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        std::size_t j = line.find_first_of(" \t", i);
        if (j == std::string::npos) j = line.size();
        out.emplace_back(line.substr(i, j - i), i);
        i = j;
    }
    return out;
}

// Blanks at the end of a line would otherwise count against the exact row length in split_fields.
// No pixel is lost, since background is written '.'.
std::string rtrim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

bool is_pixel_char(char c) { return pixel_value(c) != -2; }

// Holds references only, so the lines and the file name must outlive it.
struct Lines {
    const std::vector<std::string>& text;
    const std::string& file;
    std::string at(std::size_t line, std::size_t offset) const { return place(file, line, text[line], offset); }
};

// Splits text row `li` into count fields of width characters, one space apart.
std::vector<std::string> split_fields(const Lines& l, std::size_t li, int count, int width) {
    const std::string& line = l.text[li];
    // The last glyph has no space after it: 3 glyphs of width 8 need 3 * 9 - 1 = 26 characters.
    // count must be at least 1, which parse_block ensures by refusing a header without names.
    std::size_t expected = static_cast<std::size_t>(count) * static_cast<std::size_t>(width + 1) - 1;
    std::string shape =
        std::to_string(count) + (count == 1 ? " glyph" : " glyphs") + " of width " + std::to_string(width);
    if (line.size() < expected) fail(l.at(li, line.size()), "row too short for " + shape);
    if (line.size() > expected) fail(l.at(li, expected), "row too long for " + shape);
    std::vector<std::string> fields;
    for (int i = 0; i < count; ++i) {
        // With width 8, field 2 starts at 18 and the space before it is at 17.
        std::size_t pos = static_cast<std::size_t>(i) * static_cast<std::size_t>(width + 1);
        if (i > 0 && line[pos - 1] != ' ') fail(l.at(li, pos - 1), "expected one space between glyphs");
        std::string field = line.substr(pos, static_cast<std::size_t>(width));
        for (std::size_t k = 0; k < field.size(); ++k)
            if (!is_pixel_char(field[k]))
                fail(l.at(li, pos + k), "unknown pixel character " + quoted(field.substr(k, 1)));
        fields.push_back(field);
    }
    return fields;
}

// Fails on an invalid name, so the references it returns have a key that is not empty.
GlyphRef ref_of(const Lines& l, std::size_t li, const std::pair<std::string, std::size_t>& word) {
    GlyphRef r{glyph_key(word.first), l.at(li, word.second)};
    if (r.key.empty()) fail(r.where, "unknown glyph name " + quoted(word.first));
    return r;
}

void parse_compose(const Lines& l, std::size_t li, GlyphSource& src) {
    // Skips the 8 characters of "compose ". Word 0 is then the target, word 1 the "=", and the
    // parts start at word 2.
    auto w = words_of(l.text[li], 8);
    if (w.size() < 3 || w[1].first != "=") fail(l.at(li, 0), "expected: compose NAME = PART PART ...");
    if (w.size() - 2 > MAX_COMPOSE_PARTS)
        fail(l.at(li, w[2 + MAX_COMPOSE_PARTS].second),
             "a glyph is composed of at most " + std::to_string(MAX_COMPOSE_PARTS) + " parts");
    ComposeRule rule{ref_of(l, li, w[0]), {}};
    // Parts are only turned into keys here; whether they are drawn anywhere is not checked.
    for (std::size_t k = 2; k < w.size(); ++k) rule.parts.push_back(ref_of(l, li, w[k]));
    src.composes.push_back(rule);
}

// A header at line li and its rows; returns the index of its last row.
std::size_t parse_block(const Lines& l, std::size_t li, GlyphSource& src) {
    const std::string& line = l.text[li];
    int style = 0;
    std::size_t start = 1;
    // The style digit must touch the colon: ":1 A" gives A for style 1, while ": 1" gives the
    // shared glyph of the character 1.
    if (line.size() > 1 && (line[1] == '1' || line[1] == '2')) {
        style = line[1] - '0';
        start = 2;
    }
    auto names = words_of(line, start);
    if (names.empty()) fail(l.at(li, 0), "header names no glyph");
    std::vector<GlyphRef> refs;
    for (const auto& n : names) {
        GlyphRef r = ref_of(l, li, n);
        // Looks at earlier blocks of the same style and at earlier names in this header, which are
        // not in src yet. ": A 0x41" fails because both names have the key "#65". The same key
        // under another style is allowed.
        bool again = src.glyphs[style].count(r.key) != 0;
        for (const GlyphRef& seen : refs) again = again || seen.key == r.key;
        if (again) fail(r.where, "glyph " + quoted(n.first) + " defined twice");
        refs.push_back(r);
    }
    std::vector<GlyphDraft> drafts;
    for (const GlyphRef& r : refs) drafts.push_back(GlyphDraft{{}, r.where});
    // The rows must follow the header directly. Blank lines are not skipped inside a block; an
    // empty one fails as a row that is too short.
    for (int row = 0; row < src.height; ++row) {
        std::size_t ri = li + 1 + static_cast<std::size_t>(row);
        if (ri >= l.text.size()) fail(l.at(li, 0), "block ends before its " + std::to_string(src.height) + " rows");
        std::vector<std::string> fields = split_fields(l, ri, static_cast<int>(refs.size()), src.width);
        for (std::size_t k = 0; k < refs.size(); ++k) drafts[k].rows.push_back(fields[k]);
    }
    for (std::size_t k = 0; k < refs.size(); ++k) src.glyphs[style][refs[k].key] = drafts[k];
    // The caller's loop adds 1 and so lands just after the block: a header at index 4 with height
    // 16 has rows 5..20, and 20 is returned.
    return li + static_cast<std::size_t>(src.height);
}

}  // namespace

int pixel_value(char c) {
    if (c == '.') return 0;
    if (c == '#') return -1;
    if (c >= '1' && c <= '9') return c - '0';
    if (c == 'a') return 10;
    if (c == 'b') return 11;
    // Means "not a pixel", kept apart from -1 because '#' is valid ink. is_pixel_char relies on
    // the difference.
    return -2;
}

std::string code_key(int code) {
    std::string key = "#";  // built in two steps: GCC 12 warns falsely about "#" + string
    key += std::to_string(code);
    return key;
}

std::string glyph_key(const std::string& name) {
    // A lone "@" is not a part name; it falls through to the character lookup at the end.
    if (name.size() > 1 && name[0] == '@') return name;
    // A space cannot stand for itself in a header, because words are split at blanks.
    if (name == "space") return "#32";
    if (name == "nbsp") return "#255";
    // Both digits are checked before std::stoi, so it cannot throw and "0x4g" is not read as 4.
    // Codes below 32, such as 0x1F, are invalid.
    if (name.size() == 4 && name[0] == '0' && name[1] == 'x') {
        if (!std::isxdigit(static_cast<unsigned char>(name[2])) || !std::isxdigit(static_cast<unsigned char>(name[3])))
            return "";
        int code = std::stoi(name.substr(2), nullptr, 16);
        return (code >= 32 && code <= 255) ? code_key(code) : "";
    }
    int code = cp437_code(name);
    return code < 0 ? "" : code_key(code);
}

int cp437_code(const std::string& utf8_char) {
    const std::size_t n = tool_io::utf8_length(utf8_char, 0);
    if (utf8_char.empty() || n != utf8_char.size()) return -1;
    const char32_t u = tool_io::utf8_decode(utf8_char, 0);
    return u == 0x7F ? -1 : tool_io::cp437_byte_for(u);
}

std::string glyph_label(int code) {
    return quoted(tool_io::utf8_encode(tool_io::cp437_shown(static_cast<unsigned char>(code)))) + " (code " +
           std::to_string(code) + ")";
}

// Expects keys made by code_key, with only digits after the '#'. A part such as "@uml" gives -1.
int key_code(const std::string& key) { return key.size() > 1 && key[0] == '#' ? std::stoi(key.substr(1)) : -1; }

GlyphSource parse_glyph_source(const std::string& text, const std::string& file, int width, int height) {
    GlyphSource src;
    src.width = width;
    src.height = height;
    std::vector<std::string> lines = source_lines(text, file, MAX_GLYPH_SOURCE_BYTES);
    for (std::string& line : lines) line = rtrim(line);
    src.end = end_place(file, lines.size());
    const Lines l{lines, file};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || line[0] == ';') continue;
        // The trailing space is part of the match, so "compose" alone on a line is reported as an
        // unexpected line.
        if (line.rfind("compose ", 0) == 0) parse_compose(l, i, src);
        else if (line[0] == ':') i = parse_block(l, i, src);
        else fail(l.at(i, 0), "expected a ':' header, 'compose' or ';' comment");
    }
    // a glyph is drawn or composed, once
    for (std::size_t k = 0; k < src.composes.size(); ++k) {
        const GlyphRef& t = src.composes[k].target;
        // Waits for the whole text, since a drawing may come after the compose line for the same
        // glyph. Only the shared style 0 counts as a clash; a target may also be drawn for style 1
        // or 2.
        bool again = src.glyphs[0].count(t.key) != 0;
        for (std::size_t j = 0; j < k; ++j) again = again || src.composes[j].target.key == t.key;
        if (again)
            fail(t.where,
                 "glyph " + (key_code(t.key) < 0 ? quoted(t.key) : glyph_label(key_code(t.key))) + " defined twice");
    }
    return src;
}

GlyphSource load_glyph_source(const std::string& path, int width, int height) {
    return parse_glyph_source(read_source_file(path, MAX_GLYPH_SOURCE_BYTES), path, width, height);
}

}  // namespace art
