// The page loader: codes decoded as written, the end marker, and nothing of
// an earlier page left behind.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "content/page_loader.h"

namespace {

// Pages made of lines; strings live in deques so the pointers stay put.
struct Pages {
    std::deque<std::string> strings;
    std::vector<std::vector<PageLine>> slots = std::vector<std::vector<PageLine>>(PAGE_SLOTS);
    IssueTables tables;

    const char* keep(std::string s) { return strings.emplace_back(std::move(s)).c_str(); }
    void line(int slot, std::string text, std::string colours, std::string styles, std::string code) {
        slots[slot].push_back(
            {keep(std::move(text)), keep(std::move(colours)), keep(std::move(styles)), keep(std::move(code))});
        tables.pages[slot] = {slots[slot].data(), static_cast<int>(slots[slot].size())};
    }
    // Line 0 blank, then `lines` - 1 full lines with line code "1", then the end marker.
    void page(int slot, int lines, char letter) {
        line(slot, "", "", "", "0");
        for (int i = 1; i < lines; ++i)
            line(slot, std::string(80, letter), std::string(80, 'K'), std::string(80, '2'), "1");
        line(slot, "<END>", "", "", "0");
    }
};

struct Loader : ::testing::Test {
    Pages pages;
    std::unique_ptr<LoadedPage> page = std::make_unique<LoadedPage>();
    void SetUp() override { init_loaded_page(*page); }
    uint8_t glyph(int row, int c) { return page->glyph_cell[static_cast<std::size_t>(cell_index(row, c))]; }
    uint8_t colour(int row, int c) { return page->colour_cell[static_cast<std::size_t>(cell_index(row, c))]; }
    uint8_t style(int row, int c) { return page->style_cell[static_cast<std::size_t>(cell_index(row, c))]; }
    // The first row from `from` to 4999 that is not blank, or -1.
    int first_unblank_row(int from) {
        for (int row = from; row < PAGE_ROWS - 1; ++row) {
            if (page->row_line_code[static_cast<std::size_t>(row)] != 0) return row;
            for (int c = 0; c < PAGE_COLUMNS; ++c)
                if (glyph(row, c) != 0 || colour(row, c) != 1 || style(row, c) != 0) return row;
        }
        return -1;
    }
};

TEST_F(Loader, CodesAreDecodedAsWritten) {
    pages.line(1, "", "", "", "0");
    pages.line(1, "Hi there\x01", "19AVav0 Z", "12 3x", "8");
    pages.line(1, "<END>", "", "", "0");
    load_page(*page, pages.tables, 1);
    struct Cell {
        int c;
        uint8_t glyph, colour, style;
    };
    const Cell cells[] = {
        {0, 0, 1, 0},                                      // column 0 stays blank
        {1, 'H', 1, 1},  {2, 'i', 9, 2}, {3, ' ', 10, 0},  // "1", "9", "A"; a space gives style 0
        {4, 't', 31, 3}, {5, 'h', 1, 0},                   // "V" is 31; lower case is no colour
        {6, 'e', 1, 0},  {7, 'r', 1, 0}, {8, 'e', 1, 0},   // "v", "0", " " give colour 1
        {9, 1, 1, 0},                                      // "Z" is past "V"
        {10, 0, 1, 0},                                     // past the text
    };
    for (const Cell& e : cells) {
        EXPECT_EQ(glyph(1, e.c), e.glyph) << "column " << e.c;
        EXPECT_EQ(colour(1, e.c), e.colour) << "column " << e.c;
        EXPECT_EQ(style(1, e.c), e.style) << "column " << e.c;
    }
    EXPECT_EQ(page->row_line_code[1], '8');
    EXPECT_EQ(page->line_count, 2);
}

TEST_F(Loader, EndMarkerSetsTheLineCount) {
    pages.page(1, 39, 'x');
    pages.line(2, "", "", "", "0");
    pages.line(2, "<END> and more", "", "", "0");  // the marker only has to begin the text
    pages.line(3, "", "", "", "0");
    pages.line(3, "<END", "", "", "0");  // no marker at all: every row is page
    struct Case {
        int slot, line_count;
    };
    for (const Case c : {Case{1, 39}, Case{2, 1}, Case{3, 4999}, Case{1, 39}}) {
        load_page(*page, pages.tables, c.slot);
        EXPECT_EQ(page->line_count, c.line_count) << "slot " << c.slot;
        EXPECT_EQ(first_unblank_row(page->line_count), -1) << "slot " << c.slot;
    }
}

TEST_F(Loader, ShortPageAfterALongOneLeavesNothingOfIt) {
    pages.page(1, 400, 'L');
    pages.page(2, 5, 's');
    pages.line(3, "", "", "", "0");
    for (int i = 0; i < 20; ++i) pages.line(3, "no end", "K", "1", "2");  // then 4979 empty rows
    for (int first : {1, 3}) {
        load_page(*page, pages.tables, first);
        load_page(*page, pages.tables, 2);
        EXPECT_EQ(page->line_count, 5);
        EXPECT_EQ(glyph(4, 80), 's');
        EXPECT_EQ(first_unblank_row(5), -1) << "after slot " << first;
    }
}

TEST_F(Loader, TheEightyFirstCharacterIsDropped) {
    pages.line(1, "", "", "", "0");
    pages.line(1, std::string(80, 'a') + "Z", std::string(81, '5'), std::string(81, '2'), "0");
    pages.line(1, "b", "", "", "0");
    pages.line(1, "<END>", "", "", "0");
    load_page(*page, pages.tables, 1);
    EXPECT_EQ(glyph(1, 80), 'a');
    EXPECT_EQ(colour(1, 80), 5);
    // Column 81 would be the next row's column 0.
    EXPECT_EQ(glyph(2, 0), 0);
    EXPECT_EQ(colour(2, 0), 1);
    EXPECT_EQ(style(2, 0), 0);
    EXPECT_EQ(glyph(2, 1), 'b');
}

TEST_F(Loader, EveryLoadResetsTheView) {
    pages.page(1, 100, 'x');
    for (int again = 0; again < 2; ++again) {
        page->top_line = 40;
        page->scroll_offset = 6;
        load_page(*page, pages.tables, 1);
        EXPECT_EQ(page->top_line, 0);
        EXPECT_EQ(page->scroll_offset, 0);
    }
}

}  // namespace
