// Look-alike letters: every pair of letters and figures of the reader font
// (both styles) and of the intro font is compared, and no two may be the same
// picture with some stroke edges moved by half a stroke. A reader at 1 x does
// not see such a nudge, so "TRY" read "TRV" while the intro's Y ended in V's
// point.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "art_fixture.h"

namespace art_test {
namespace {

using Glyph = std::vector<std::vector<bool>>;  // [row][column], true where there is ink

Glyph transposed(const Glyph& g) {
    Glyph t(g[0].size(), std::vector<bool>(g.size()));
    for (std::size_t y = 0; y < g.size(); ++y)
        for (std::size_t x = 0; x < g[y].size(); ++x) t[x][y] = g[y][x];
    return t;
}

std::vector<std::pair<int, int>> ink_runs(const std::vector<bool>& line) {
    std::vector<std::pair<int, int>> runs;
    for (int i = 0; i < static_cast<int>(line.size()); ++i)
        if (line[static_cast<std::size_t>(i)]) {
            if (runs.empty() || runs.back().second != i - 1) runs.push_back({i, i});
            else runs.back().second = i;
        }
    return runs;
}

// The pixels in which two glyphs differ, leaving out every line (row by row)
// whose ink runs are the same runs with their ends moved by at most `nudge`.
int unexplained_by_lines(const Glyph& a, const Glyph& b, int nudge) {
    int pixels = 0;
    for (std::size_t y = 0; y < a.size(); ++y) {
        const auto ra = ink_runs(a[y]), rb = ink_runs(b[y]);
        bool nudged = ra.size() == rb.size();
        for (std::size_t k = 0; nudged && k < ra.size(); ++k)
            nudged = std::abs(ra[k].first - rb[k].first) <= nudge && std::abs(ra[k].second - rb[k].second) <= nudge;
        if (nudged) continue;
        for (std::size_t x = 0; x < a[y].size(); ++x) pixels += a[y][x] != b[y][x];
    }
    return pixels;
}

// Two glyphs look alike when their rows, or their columns, tell them apart
// only by nudged edges.
bool look_alike(const Glyph& a, const Glyph& b, int nudge) {
    return unexplained_by_lines(a, b, nudge) == 0 || unexplained_by_lines(transposed(a), transposed(b), nudge) == 0;
}

// Ink counts where a pixel has at least half the font's full grey.
Glyph reader_glyph(int style, int code) {
    const art::ReaderFont& f = reader_font();
    const int top = style == 1 ? 0 : 14, left = 9 * (code - 32) + 1;
    const int half = f.palette.entries[11].r / 2;
    Glyph g(12, std::vector<bool>(9));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 9; ++x) g[y][x] = f.palette.entries[art::at(f.image, left + x, top + y)].r >= half;
    return g;
}

Glyph intro_glyph(int code) {
    Glyph g(32, std::vector<bool>(32));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) g[y][x] = art::at(intro_font().image, 32 * (code - 32) + x, y) != 0;
    return g;
}

// Capitals, figures and, where the font has them, small letters: group names
// and figures stand side by side ("F12", "27-04-2010").
std::string letters_and_figures(bool small_too) {
    std::string s;
    for (char c = 'A'; c <= 'Z'; ++c) s += c;
    for (char c = '0'; c <= '9'; ++c) s += c;
    if (small_too)
        for (char c = 'a'; c <= 'z'; ++c) s += c;
    return s;
}

template <typename GlyphOf>
std::string alike_pairs(const std::string& set, int nudge, GlyphOf glyph_of) {
    std::string found;
    for (std::size_t i = 0; i < set.size(); ++i)
        for (std::size_t j = i + 1; j < set.size(); ++j)
            if (look_alike(glyph_of(set[i]), glyph_of(set[j]), nudge)) found += std::string(" ") + set[i] + set[j];
    return found;
}

Glyph from_rows(const std::vector<std::string>& rows) {
    Glyph g;
    for (const std::string& r : rows) {
        g.emplace_back();
        for (char c : r) g.back().push_back(c == '#');
    }
    return g;
}

TEST(LetterPairs, TheMeasureTellsANudgeFromAStroke) {
    // The heavy U and V as they were: V's point is U's bowl with its edges
    // moved one pixel, row by row.
    const Glyph old_u = from_rows({".##...##.", ".##...##.", ".##...##.", "..#####.."});
    const Glyph old_v = from_rows({".##...##.", "..##.##..", "..##.##..", "...###..."});
    EXPECT_TRUE(look_alike(old_u, old_v, 1));
    // A bar that one of them lacks, or an edge moved by more than the nudge, is seen.
    const Glyph e = from_rows({".######..", ".#.......", ".#####...", ".######.."});
    const Glyph f = from_rows({".######..", ".#.......", ".#####...", ".#......."});
    EXPECT_FALSE(look_alike(e, f, 1));
    const Glyph wide = from_rows({"..####...", ".#....#.."});
    const Glyph narrow = from_rows({"...##....", ".#....#.."});
    EXPECT_TRUE(look_alike(wide, narrow, 1));
    EXPECT_FALSE(look_alike(wide, from_rows({"....#....", ".#....#.."}), 1));
}

TEST(LetterPairs, NoTwoLettersOrFiguresOfTheReaderFontLookAlike) {
    // Half a stroke of the heavy style is one pixel.
    for (int style = 1; style <= 2; ++style)
        EXPECT_EQ(alike_pairs(letters_and_figures(true), 1, [&](char c) { return reader_glyph(style, c); }), "")
            << "look-alike letters in style " << style;
}

TEST(LetterPairs, NoTwoLettersOrFiguresOfTheIntroFontLookAlike) {
    // The intro's strokes are 8 pixels wide; half a stroke is 4. The font
    // has capitals only (the info lines and the scroller upper-case).
    EXPECT_EQ(alike_pairs(letters_and_figures(false), 4, intro_glyph), "") << "look-alike letters in the intro font";
}

}  // namespace
}  // namespace art_test
