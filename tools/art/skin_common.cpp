#include "skins.h"

#include <fstream>
#include <sstream>

namespace art {
namespace {

std::string trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

const std::string& param(const SkinParams& p, const std::string& key) {
    auto it = p.values.find(key);
    if (it == p.values.end()) fail(p.file, "missing parameter '" + key + "'");
    return it->second;
}

std::vector<int> ints_of(const SkinParams& p, const std::string& key, const std::string& text, std::size_t count) {
    std::istringstream in(text);
    std::vector<int> v;
    int n;
    while (in >> n) v.push_back(n);
    if (v.size() != count || !in.eof()) fail(p.file, "parameter '" + key + "' needs " + std::to_string(count) + " numbers");
    return v;
}

// The cell of the mini font glyph for c, or nullptr.
const GlyphDraft* mini_glyph(const GlyphSource& mini, char c) {
    auto it = mini.glyphs[0].find(code_key(static_cast<unsigned char>(c)));
    return it == mini.glyphs[0].end() ? nullptr : &it->second;
}

int mini_width(const GlyphDraft& g) {
    int w = 0;
    for (const std::string& row : g.rows)
        for (int x = 0; x < static_cast<int>(row.size()); ++x)
            if (pixel_value(row[static_cast<std::size_t>(x)]) != 0 && x + 1 > w) w = x + 1;
    return w;
}

}  // namespace

SkinParams parse_skin_params(const std::string& text, const std::string& file) {
    SkinParams p;
    p.file = file;
    std::istringstream in(text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        std::size_t eq = t.find('=');
        if (eq == std::string::npos) fail(file + ":" + std::to_string(n), "expected 'key = value'");
        std::string key = trim(t.substr(0, eq));
        if (p.values.count(key)) fail(file + ":" + std::to_string(n), "parameter '" + key + "' given twice");
        p.values[key] = trim(t.substr(eq + 1));
    }
    return p;
}

SkinParams load_skin_params(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(path, "cannot read");
    std::stringstream ss;
    ss << in.rdbuf();
    return parse_skin_params(ss.str(), path);
}

int param_int(const SkinParams& p, const std::string& key) { return ints_of(p, key, param(p, key), 1)[0]; }

int param_int_in(const SkinParams& p, const std::string& key, int lo, int hi) {
    int v = param_int(p, key);
    if (v < lo || v > hi)
        fail(p.file, "parameter '" + key + "' must lie in " + std::to_string(lo) + ".." + std::to_string(hi));
    return v;
}

std::string param_text_up_to(const SkinParams& p, const std::string& key, std::size_t max_length) {
    const std::string& t = param(p, key);
    if (t.size() > max_length) fail(p.file, "parameter '" + key + "' is longer than " + std::to_string(max_length) + " characters");
    return t;
}

Rgb param_rgb(const SkinParams& p, const std::string& key) {
    std::vector<int> v = ints_of(p, key, param(p, key), 3);
    for (int c : v)
        if (c < 0 || c > 255) fail(p.file, "parameter '" + key + "' has a channel outside 0..255");
    return {v[0], v[1], v[2]};
}

std::string param_text(const SkinParams& p, const std::string& key) { return param(p, key); }

std::vector<ButtonFace> skin_buttons(const SkinParams& p, const std::string& skin) {
    std::vector<ButtonFace> out;
    for (int i = 1; i <= 10; ++i) {
        std::string key = skin + ".button." + std::to_string(i);
        std::string text = param(p, key);
        // caption first, then x y w h
        std::size_t pos = text.size();
        for (int k = 0; k < 4; ++k) {
            pos = text.find_last_of(' ', pos - 1);
            if (pos == std::string::npos) fail(p.file, "parameter '" + key + "' needs a caption and x y w h");
        }
        std::vector<int> r = ints_of(p, key, text.substr(pos + 1), 4);
        // the face and the slot around it must lie inside the picture
        if (r[0] < 2 || r[1] < 2 || r[2] < 8 || r[3] < 6 || r[0] + r[2] > SKIN_W - 3 || r[1] + r[3] > SKIN_H - 3)
            fail(p.file, "parameter '" + key + "': the button does not fit on the screen");
        out.push_back({trim(text.substr(0, pos)), r[0], r[1], r[2], r[3]});
    }
    return out;
}

void scroller_and_bar_strip(Canvas& c, int scroller_top, int bar_shift, Rgb base) {
    fill_rect(c, 146, scroller_top + 1, 649, 150 + bar_shift, {0, 0, 0});
    const int baseline = 148 + bar_shift;  // bars reach down to row 147 (+ shift)
    for (int x = 156; x <= 638; ++x) px_at(c, x, baseline) = base;
    for (int i = 0; i <= 40; ++i) px_at(c, 157 + 12 * i, baseline + 1) = base;
}

int reader_text_width(const std::string& text, const TextLook& look) {
    int w = 0;
    for (char ch : text) w += ch == ' ' ? look.space_advance : look.advance;
    // the last glyph's empty columns (0 and 8) are not part of the width
    return text.empty() ? 0 : w - look.advance + 7;
}

void draw_reader_text(Canvas& c, const ReaderFont& font, const std::string& text, int x, int y, const TextLook& look) {
    int pen = x - 1;  // glyph column 1 is the first that carries ink
    for (char ch : text) {
        int code = static_cast<unsigned char>(ch);
        const Cell& cell = font.cells[look.style][code];
        for (int r = 0; r < CELL_H; ++r)
            for (int col = 0; col < CELL_W; ++col) {
                int idx = cell.px[r][col];
                if (idx == 0 || !inside(c, pen + col, y + r)) continue;
                px_at(c, pen + col, y + r) = scale(look.ink, font.palette.entries[static_cast<std::size_t>(idx)].g, 254);
            }
        pen += ch == ' ' ? look.space_advance : look.advance;
    }
}

int mini_text_width(const GlyphSource& mini, const std::string& text) {
    int w = 0;
    for (char ch : text) {
        const GlyphDraft* g = mini_glyph(mini, ch);
        w += g ? mini_width(*g) + 1 : 3;
    }
    return text.empty() ? 0 : w - 1;
}

void draw_mini_text(Canvas& c, const GlyphSource& mini, const std::string& text, int x, int y, Rgb ink) {
    for (char ch : text) {
        const GlyphDraft* g = mini_glyph(mini, ch);
        if (!g) {
            x += 3;
            continue;
        }
        for (int r = 0; r < MINI_H; ++r)
            for (int col = 0; col < MINI_W; ++col)
                if (pixel_value(g->rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)]) != 0 && inside(c, x + col, y + r))
                    px_at(c, x + col, y + r) = ink;
        x += mini_width(*g) + 1;
    }
}

}  // namespace art
