// The reader font: the sheet layout the text drawing reads, the palette, and
// box-drawing and block glyphs that join into unbroken lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art_fixture.h"
#include "glyph_source.h"

namespace art_test {
namespace {

using art::CELL_H;
using art::CELL_W;

// Pixel (x, y) of glyph `code` in `style`, read from the font image as the reader reads it.
int sheet_pixel(int code, int style, int x, int y) {
    const art::IndexedImage& img = reader_font().image;
    // Cells are 9 pixels apart after one blank column, so code 65 starts at x = 9 * 33 + 1 = 298.
    // Style 1 sits at the top of the sheet; any other style value reads the band that starts at
    // row 14.
    return art::at(img, 9 * (code - 32) + 1 + x, (style == 1 ? 0 : 14) + y);
}

bool cell_empty(int code, int style) {
    // Any nonzero index counts as ink, the dimmest grey included, and the scan stops at the first
    // one found.
    for (int y = 0; y < CELL_H; ++y)
        for (int x = 0; x < CELL_W; ++x)
            if (sheet_pixel(code, style, x, y) != 0) return false;
    return true;
}

TEST(ReaderFont, SheetLayoutLeavesEverythingOutsideTheCellsBlank) {
    const art::IndexedImage& img = reader_font().image;
    ASSERT_EQ(img.width, 2048);
    ASSERT_EQ(img.height, 28);
    // Each style takes 12 rows and is followed by 2 blank ones, which gives rows 12 and 13 and
    // rows 26 and 27.
    for (int x = 0; x < 2048; ++x)
        for (int y : {12, 13, 26, 27}) ASSERT_EQ(art::at(img, x, y), 0) << "row " << y << " column " << x;
    for (int y = 0; y < 28; ++y) {
        // Codes 32 to 255 make 224 cells, so the cells cover columns 1 to 224 * 9 = 2016; column 0
        // and everything from 2017 on must stay blank.
        ASSERT_EQ(art::at(img, 0, y), 0);
        for (int x = 2017; x < 2048; ++x) ASSERT_EQ(art::at(img, x, y), 0) << "column " << x;
    }
    for (uint8_t p : img.pixels) ASSERT_LE(p, 11) << "ink outside the grey ramp";
}

TEST(ReaderFont, PaletteIsBlackThenAGreyRamp) {
    const art::Palette& p = reader_font().palette;
    // The channels can't be negative, so a sum of 0 means that all three are 0.
    EXPECT_EQ(p.entries[0].r + p.entries[0].g + p.entries[0].b, 0);
    EXPECT_EQ(p.entries[1].r, 28);
    EXPECT_EQ(p.entries[1].g, 30);
    EXPECT_EQ(p.entries[1].b, 28);
    EXPECT_EQ(p.entries[11].r, 252);
    EXPECT_EQ(p.entries[11].g, 254);
    EXPECT_EQ(p.entries[11].b, 252);
    // Green must rise at every step, so a higher index is a stronger ink. The stroke tests below
    // depend on that order when they split the ramp at index 8.
    for (int i = 2; i <= 11; ++i) EXPECT_GT(p.entries[i].g, p.entries[i - 1].g);
}

TEST(ReaderFont, BlankAndInkedCodes) {
    for (int style = 1; style <= 2; ++style) {
        EXPECT_TRUE(cell_empty(32, style));
        EXPECT_TRUE(cell_empty(255, style));
        for (int code = 33; code <= 254; ++code)
            EXPECT_FALSE(cell_empty(code, style)) << "code " << code << " style " << style;
    }
}

TEST(ReaderFont, HeavyIsHeavierAndThinIsSmoothed) {
    auto strokes = [](int code, int style) {  // full-strength ink, not the dim smoothing greys
        int n = 0;
        for (int y = 0; y < CELL_H; ++y)
            for (int x = 0; x < CELL_W; ++x) n += sheet_pixel(code, style, x, y) >= 8;
        return n;
    };
    // The ratio is tested in whole numbers: 4 * heavy >= 5 * thin, so a letter with 20 strong
    // pixels in the thin style needs at least 25 in the heavy one.
    for (const char* letters : {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz0123456789"})
        for (const char* c = letters; *c; ++c)
            EXPECT_GE(strokes(*c, 1) * 4, strokes(*c, 2) * 5) << *c;  // at least a quarter heavier
    // letters with diagonals carry dim greys in the thin style only
    for (const char* c = "AKMNRVWXYZkvwxyz2/"; *c; ++c) {
        // Indexed by style number directly, so slot 0 stays unused.
        int greys[3] = {0, 0, 0};
        for (int style = 1; style <= 2; ++style)
            for (int y = 0; y < CELL_H; ++y)
                for (int x = 0; x < CELL_W; ++x) {
                    int p = sheet_pixel(*c, style, x, y);
                    greys[style] += p > 0 && p < 8;
                }
        EXPECT_GT(greys[2], 0) << *c;
        EXPECT_EQ(greys[1], 0) << *c;
    }
}

TEST(ReaderFont, BlocksFillTheirCells) {
    for (int style = 1; style <= 2; ++style)
        for (int y = 0; y < CELL_H; ++y)
            for (int x = 0; x < CELL_W; ++x) {
                EXPECT_NE(sheet_pixel(219, style, x, y), 0) << "full block at " << x << "," << y;
                // lower + upper and left + right halves make one full cell, without overlap
                EXPECT_NE(sheet_pixel(220, style, x, y) != 0, sheet_pixel(223, style, x, y) != 0);
                // Both sides are booleans, which makes this an exclusive or: a pixel inked by both
                // halves fails just like one inked by neither.
                EXPECT_NE(sheet_pixel(221, style, x, y) != 0, sheet_pixel(222, style, x, y) != 0);
            }
}

// Rows (for a left or right border) or columns (top, bottom) where an arm of
// this weight crosses the border.
std::vector<int> border_marks(int weight, bool horizontal_arm) {
    // The result is compared as a whole vector with ink_on_row() or ink_on_column(), which list
    // positions in rising order, so the A line has to come before the B line. Weight 0 gives an
    // empty list, which demands a blank border; any weight other than 0 and 1 is taken as double.
    if (weight == 0) return {};
    if (weight == 1) return {horizontal_arm ? art::SINGLE_ROW : art::SINGLE_COL};
    return horizontal_arm ? std::vector<int>{art::DOUBLE_ROW_A, art::DOUBLE_ROW_B}
                          : std::vector<int>{art::DOUBLE_COL_A, art::DOUBLE_COL_B};
}

std::vector<int> ink_on_column(int code, int style, int x) {
    // Rows are collected from top to bottom, the order border_marks() relies on.
    std::vector<int> rows;
    for (int y = 0; y < CELL_H; ++y)
        if (sheet_pixel(code, style, x, y)) rows.push_back(y);
    return rows;
}
std::vector<int> ink_on_row(int code, int style, int y) {
    std::vector<int> cols;
    for (int x = 0; x < CELL_W; ++x)
        if (sheet_pixel(code, style, x, y)) cols.push_back(x);
    return cols;
}

TEST(BoxDrawing, EveryArmCrossesTheBorderAtItsLines) {
    for (int style = 1; style <= 2; ++style)
        for (int code = 179; code <= 218; ++code) {
            art::BoxArms a = art::box_arms(code);
            // Comparing the full list of inked positions catches stray ink on the border as well
            // as a missing line. Neighbouring cells touch at these borders, so marks at the same
            // positions are what lets lines run on from one glyph to the next.
            EXPECT_EQ(ink_on_row(code, style, 0), border_marks(a.up, false)) << "top of " << code;
            EXPECT_EQ(ink_on_row(code, style, CELL_H - 1), border_marks(a.down, false)) << "bottom of " << code;
            EXPECT_EQ(ink_on_column(code, style, 0), border_marks(a.left, true)) << "left of " << code;
            EXPECT_EQ(ink_on_column(code, style, CELL_W - 1), border_marks(a.right, true)) << "right of " << code;
        }
}

// Draws lines of code page 437 text (written as UTF-8) cell by cell, as the
// reader lays them out: 9 pixels per column, 12 per line.
struct Strip {
    // Pixels are stored row by row, pixel (x, y) at y * width + x, as 1 for ink and 0 for none;
    // the grey level is dropped.
    int width = 0, height = 0;
    std::vector<int> ink;
};
Strip render(const std::vector<std::string>& lines, int style) {
    // The text is turned into glyph codes first, because the size of the strip depends on the
    // number of characters and not on the number of bytes.
    std::vector<std::vector<int>> codes;
    for (const std::string& line : lines) {
        std::vector<int> row;
        for (std::size_t i = 0; i < line.size();) {
            std::size_t len = 1;
            // Plain char may be signed, and then a lead byte such as 0xE2 would be negative and
            // fail every comparison below.
            unsigned char c = static_cast<unsigned char>(line[i]);
            // The lead byte gives the length of the UTF-8 sequence: a box-drawing character such
            // as U+250C is E2 94 8C, three bytes and one cell, while a space is one byte.
            if (c >= 0xF0) len = 4;
            else if (c >= 0xE0) len = 3;
            else if (c >= 0xC0) len = 2;
            row.push_back(art::cp437_code(line.substr(i, len)));
            i += len;
        }
        codes.push_back(row);
    }
    Strip s;
    // The first line sets the width for the whole strip, so there must be at least one line and no
    // later line may be longer, or its cells would be written past the end of their row.
    s.width = static_cast<int>(codes[0].size()) * CELL_W;
    s.height = static_cast<int>(codes.size()) * CELL_H;
    s.ink.assign(static_cast<std::size_t>(s.width * s.height), 0);
    for (std::size_t r = 0; r < codes.size(); ++r)
        for (std::size_t c = 0; c < codes[r].size(); ++c)
            for (int y = 0; y < CELL_H; ++y)
                for (int x = 0; x < CELL_W; ++x)
                    s.ink[(r * CELL_H + y) * s.width + c * CELL_W + x] = sheet_pixel(codes[r][c], style, x, y) != 0;
    return s;
}

// Number of 4-connected pieces of ink.
int pieces(Strip s) {
    // The strip is a copy, so the fill can erase ink as it goes. Every inked pixel the scan still
    // finds belongs to a piece not counted yet.
    int count = 0;
    std::vector<int> stack;
    for (int start = 0; start < s.width * s.height; ++start) {
        if (!s.ink[start]) continue;
        ++count;
        stack.push_back(start);
        // Ink is cleared when a pixel is pushed, not when it is popped, so no pixel gets onto the
        // stack twice.
        s.ink[start] = 0;
        while (!stack.empty()) {
            int p = stack.back();
            stack.pop_back();
            int x = p % s.width, y = p / s.width;
            const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k) {
                // The column test has to come before the index is formed: x - 1 from column 0
                // would otherwise land on the last pixel of the row above and join pieces that
                // don't touch.
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= s.width || ny[k] >= s.height) continue;
                int q = ny[k] * s.width + nx[k];
                if (s.ink[q]) {
                    s.ink[q] = 0;
                    stack.push_back(q);
                }
            }
        }
    }
    return count;
}

TEST(BoxDrawing, DrawnBoxesAreUnbrokenLines) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        int pieces;
    };
    // A double line counts as two pieces unless something links its strokes, so a closed double
    // frame gives 2, its outer and inner outlines. The last case gives 3: one single rule and the
    // two strokes of a double one. A gap between cells would raise a count, and strokes that run
    // together would lower it.
    const std::vector<Case> cases = {
        {"single grid", {"┌──┬──┐", "│  │  │", "├──┼──┤", "│  │  │", "└──┴──┘"}, 1},
        // the outer outline plus the inner outline of each of the four compartments
        {"double grid", {"╔══╦══╗", "║  ║  ║", "╠══╬══╣", "║  ║  ║", "╚══╩══╝"}, 5},
        {"double frame", {"╔════╗", "║    ║", "╚════╝"}, 2},
        {"double sides, single rules", {"╓──╥──╖", "║  ║  ║", "╟──╫──╢", "║  ║  ║", "╙──╨──╜"}, 1},
        {"single sides, double rules", {"╒══╤══╕", "│  │  │", "╞══╪══╡", "│  │  │", "╘══╧══╛"}, 1},
        {"shades and blocks in a row", {"▐█▓█▀█▌"}, 1},
        {"half blocks facing each other", {"▐▌", "▐▌"}, 1},
        {"stacked blocks", {"▄", "█", "▀"}, 1},
        {"rules of dashes", {"───────────", "═══════════"}, 3},
    };
    for (const Case& c : cases)
        for (int style = 1; style <= 2; ++style)
            EXPECT_EQ(pieces(render(c.lines, style)), c.pieces) << c.what << ", style " << style;
}

TEST(BoxDrawing, CornersAndCrossingsMeetEveryLineTheyJoin) {
    // Inside one glyph, the ink where an arm leaves the cell must reach the
    // ink of some other arm: no arm ends in the middle of nowhere.
    for (int code = 179; code <= 218; ++code) {
        art::BoxArms a = art::box_arms(code);
        struct End {
            int x, y;
        };
        // One entry per stroke on a border, so a double arm adds two ends and each of them has to
        // join something by itself.
        std::vector<End> ends;
        for (int c : border_marks(a.up, false)) ends.push_back({c, 0});
        for (int c : border_marks(a.down, false)) ends.push_back({c, CELL_H - 1});
        for (int r : border_marks(a.left, true)) ends.push_back({0, r});
        for (int r : border_marks(a.right, true)) ends.push_back({CELL_W - 1, r});
        // Only style 1 is flooded here; the border and box tests above cover both styles.
        Strip cell;
        cell.width = CELL_W;
        cell.height = CELL_H;
        for (int y = 0; y < CELL_H; ++y)
            for (int x = 0; x < CELL_W; ++x) cell.ink.push_back(sheet_pixel(code, 1, x, y) != 0);
        for (const End& e : ends) {
            // flood from this end and see whether another end is reached
            std::vector<int> seen(cell.ink.size(), 0), stack = {e.y * CELL_W + e.x};
            // The starting pixel is marked without a look at its ink. Whether ink is there at all
            // is checked by the border test.
            seen[stack[0]] = 1;
            while (!stack.empty()) {
                int p = stack.back();
                stack.pop_back();
                int x = p % CELL_W, y = p / CELL_W;
                const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
                for (int k = 0; k < 4; ++k) {
                    if (nx[k] < 0 || ny[k] < 0 || nx[k] >= CELL_W || ny[k] >= CELL_H) continue;
                    int q = ny[k] * CELL_W + nx[k];
                    if (cell.ink[q] && !seen[q]) {
                        seen[q] = 1;
                        stack.push_back(q);
                    }
                }
            }
            // The count includes the starting end itself, so 2 means that one other end was
            // reached. In a plain horizontal line the flood from the left end reaches the right
            // end and gives exactly 2.
            int reached = 0;
            for (const End& o : ends) reached += seen[o.y * CELL_W + o.x];
            EXPECT_GE(reached, 2) << "code " << code << ": the line leaving at " << e.x << "," << e.y
                                  << " joins nothing";
        }
    }
}

}  // namespace
}  // namespace art_test
