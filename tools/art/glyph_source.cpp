#include "glyph_source.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "art_image.h"
#include "cp437.h"

namespace art {
namespace {

std::vector<std::string> split_words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

std::string rtrim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\t')) s.pop_back();
    return s;
}

bool is_pixel_char(char c) { return pixel_value(c) != -2; }

// Splits one text row into count fields of width characters, one space apart.
std::vector<std::string> split_fields(const std::string& line, int count, int width, const std::string& where) {
    std::size_t expected = static_cast<std::size_t>(count * width + count - 1);
    std::string shape = std::to_string(count) + " glyphs of width " + std::to_string(width);
    if (line.size() < expected) fail(where, "row too short for " + shape);
    if (line.size() > expected) fail(where, "row too long for " + shape);
    std::vector<std::string> fields;
    for (int i = 0; i < count; ++i) {
        std::size_t pos = static_cast<std::size_t>(i * (width + 1));
        if (i > 0 && line[pos - 1] != ' ') fail(where + ":" + std::to_string(pos), "expected one space between glyphs");
        std::string field = line.substr(pos, static_cast<std::size_t>(width));
        for (std::size_t k = 0; k < field.size(); ++k)
            if (!is_pixel_char(field[k]))
                fail(where + ":" + std::to_string(pos + k + 1), std::string("unknown pixel character '") + field[k] + "'");
        fields.push_back(field);
    }
    return fields;
}

}  // namespace

int pixel_value(char c) {
    if (c == '.') return 0;
    if (c == '#') return -1;
    if (c >= '1' && c <= '9') return c - '0';
    if (c == 'a') return 10;
    if (c == 'b') return 11;
    return -2;
}

std::string code_key(int code) {
    std::string key = "#";  // built in two steps: GCC 12 warns falsely about "#" + string
    key += std::to_string(code);
    return key;
}

std::string glyph_key(const std::string& name) {
    if (name.size() > 1 && name[0] == '@') return name;
    if (name == "space") return "#32";
    if (name == "nbsp") return "#255";
    if (name.size() == 4 && name[0] == '0' && name[1] == 'x') {
        if (!std::isxdigit(static_cast<unsigned char>(name[2])) || !std::isxdigit(static_cast<unsigned char>(name[3]))) return "";
        int code = std::stoi(name.substr(2), nullptr, 16);
        return (code >= 32 && code <= 255) ? code_key(code) : "";
    }
    int code = cp437_code(name);
    return code < 0 ? "" : code_key(code);
}

int key_code(const std::string& key) { return key.size() > 1 && key[0] == '#' ? std::stoi(key.substr(1)) : -1; }

GlyphSource parse_glyph_source(const std::string& text, const std::string& file, int width, int height) {
    GlyphSource src;
    src.width = width;
    src.height = height;
    std::vector<std::string> lines;
    {
        std::istringstream in(text);
        std::string l;
        while (std::getline(in, l)) lines.push_back(rtrim(l));
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        std::string where = file + ":" + std::to_string(i + 1);
        if (line.empty() || line[0] == ';') continue;
        if (line.rfind("compose ", 0) == 0) {
            std::vector<std::string> w = split_words(line.substr(8));
            if (w.size() < 3 || w[1] != "=") fail(where, "expected: compose NAME = PART PART ...");
            ComposeRule rule{glyph_key(w[0]), {}, where};
            if (rule.target.empty()) fail(where, "unknown glyph name '" + w[0] + "'");
            for (std::size_t k = 2; k < w.size(); ++k) {
                std::string key = glyph_key(w[k]);
                if (key.empty()) fail(where, "unknown glyph name '" + w[k] + "'");
                rule.parts.push_back(key);
            }
            src.composes.push_back(rule);
            continue;
        }
        if (line[0] != ':') fail(where, "expected a ':' header, 'compose' or ';' comment");
        int style = 0;
        std::size_t start = 1;
        if (line.size() > 1 && (line[1] == '1' || line[1] == '2')) {
            style = line[1] - '0';
            start = 2;
        }
        std::vector<std::string> names = split_words(line.substr(start));
        if (names.empty()) fail(where, "header names no glyph");
        std::vector<std::string> keys;
        for (const std::string& n : names) {
            std::string key = glyph_key(n);
            if (key.empty()) fail(where, "unknown glyph name '" + n + "'");
            if (src.glyphs[style].count(key)) fail(where, "glyph '" + n + "' defined twice");
            keys.push_back(key);
        }
        std::vector<GlyphDraft> drafts(keys.size(), GlyphDraft{{}, where});
        for (int r = 0; r < height; ++r) {
            std::size_t li = i + 1 + static_cast<std::size_t>(r);
            std::string row_where = file + ":" + std::to_string(li + 1);
            if (li >= lines.size()) fail(where, "block ends before its " + std::to_string(height) + " rows");
            std::vector<std::string> fields = split_fields(lines[li], static_cast<int>(keys.size()), width, row_where);
            for (std::size_t k = 0; k < keys.size(); ++k) drafts[k].rows.push_back(fields[k]);
        }
        for (std::size_t k = 0; k < keys.size(); ++k) src.glyphs[style][keys[k]] = drafts[k];
        i += static_cast<std::size_t>(height);
    }
    return src;
}

GlyphSource load_glyph_source(const std::string& path, int width, int height) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(path, "cannot read");
    std::stringstream ss;
    ss << in.rdbuf();
    return parse_glyph_source(ss.str(), path, width, height);
}

}  // namespace art
