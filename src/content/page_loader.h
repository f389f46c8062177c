#pragma once
// The page the text area shows: one slot turned into grids of cells.
#include <cstdint>
#include <vector>

#include "content/issue_content.h"

constexpr int PAGE_ROWS = 5001;    // rows 0..5000; row 5000 is never part of a page
constexpr int PAGE_COLUMNS = 81;   // columns 0..80; column 0 is always blank
constexpr int VISIBLE_LINES = 33;  // rows of 12 pixels in the text area

// One slot's rows decoded into cells, up to its end marker: made on the
// slot's first load (or by prepare_page_layouts at start-up) so that every
// load after it is a copy. It stands for the slot's lines at `lines` with
// `line_total` entries; other lines there make it again.
struct PageLayout {
    const PageLine* lines = nullptr;
    int line_total = -1;
    int line_count = 0;  // the page's line count
    int rows = 0;        // the rows it holds: up to the end marker, or 0..4999 without one
    std::vector<uint8_t> glyph_cell, colour_cell, style_cell;  // rows x PAGE_COLUMNS
    std::vector<char> row_line_code;                           // rows
};

// Cells are stored row by row, PAGE_COLUMNS per row. A glyph of 0 is an empty
// cell (nothing is drawn); every other value is the character's byte.
struct LoadedPage {
    std::vector<uint8_t> glyph_cell;     // PAGE_ROWS x PAGE_COLUMNS
    std::vector<uint8_t> colour_cell;    // colour_number 1..31
    std::vector<uint8_t> style_cell;     // style_number 1 or 2, 0 where the style string has no digit
    std::vector<char> row_line_code;     // PAGE_ROWS; '0'..'8', or 0 for an empty line code
    int line_count = 1;                  // rows 0..line_count - 1 are the page
    int top_line = 0;                    // page line in the first row of the text area
    int scroll_offset = 0;               // pixels added to every text row: 0, 6, 12, or 5 for short pages
    int rows_written = PAGE_ROWS - 1;    // rows the previous load may have filled
    uint32_t revision = 0;               // +1 whenever the grids change: every load
    PageLayout layouts[PAGE_SLOTS + 1];  // by slot; the last for a slot outside the tables
};

inline int cell_index(int row, int column) { return row * PAGE_COLUMNS + column; }

// Start-up: sizes the grids once, all blank.
void init_loaded_page(LoadedPage& page);
// Start-up: the layouts of every slot, so that no load decodes.
void prepare_page_layouts(LoadedPage& page, const IssueTables& tables);
// Turns one slot of the tables into the grids and resets the view to the top.
void load_page(LoadedPage& page, const IssueTables& tables, int slot);
