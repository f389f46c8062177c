#pragma once
// The page the text area shows: one slot turned into grids of cells.
#include <cstdint>
#include <vector>

#include "content/issue_content.h"

constexpr int PAGE_ROWS = 5001;     // rows 0..5000; row 5000 is never part of a page
constexpr int PAGE_COLUMNS = 81;    // columns 0..80; column 0 is always blank
constexpr int VISIBLE_LINES = 33;   // rows of 12 pixels in the text area

// Cells are stored row by row, PAGE_COLUMNS per row. A glyph of 0 is an empty
// cell (nothing is drawn); every other value is the character's byte.
struct LoadedPage {
    std::vector<uint8_t> glyph_cell;   // PAGE_ROWS x PAGE_COLUMNS
    std::vector<uint8_t> colour_cell;  // colour_number 1..31
    std::vector<uint8_t> style_cell;   // style_number 1 or 2, 0 where the style string has no digit
    std::vector<char> row_line_code;   // PAGE_ROWS; '0'..'8', or 0 for an empty line code
    int line_count = 1;                // rows 0..line_count - 1 are the page
    int top_line = 0;                  // page line in the first row of the text area
    int scroll_offset = 0;             // pixels added to every text row: 0, 6, 12, or 5 for short pages
    int rows_written = PAGE_ROWS - 1;  // rows the previous load may have filled
};

inline int cell_index(int row, int column) { return row * PAGE_COLUMNS + column; }

// Start-up: sizes the grids once, all blank.
void init_loaded_page(LoadedPage& page);
// Turns one slot of the tables into the grids and resets the view to the top.
void load_page(LoadedPage& page, const IssueTables& tables, int slot);
