#include "content/page_loader.h"

#include <algorithm>

static void blank_rows(LoadedPage& page, int first, int last) {
    if (first > last) return;
    const auto begin = static_cast<std::size_t>(cell_index(first, 0));
    const auto end = static_cast<std::size_t>(cell_index(last + 1, 0));
    std::fill(page.glyph_cell.begin() + begin, page.glyph_cell.begin() + end, 0);
    std::fill(page.colour_cell.begin() + begin, page.colour_cell.begin() + end, 1);
    std::fill(page.style_cell.begin() + begin, page.style_cell.begin() + end, 0);
    std::fill(page.row_line_code.begin() + first, page.row_line_code.begin() + last + 1, 0);
}

void init_loaded_page(LoadedPage& page) {
    const auto cells = static_cast<std::size_t>(PAGE_ROWS * PAGE_COLUMNS);
    page.glyph_cell.assign(cells, 0);
    page.colour_cell.assign(cells, 1);
    page.style_cell.assign(cells, 0);
    page.row_line_code.assign(PAGE_ROWS, 0);
    page.line_count = 1;
    page.rows_written = PAGE_ROWS - 1;
}

// "1".."9" are 1..9 and "A".."V" are 10..31; anything else is colour 1.
static uint8_t colour_number(char code) {
    if (code >= '1' && code <= '9') return static_cast<uint8_t>(code - '0');
    if (code >= 'A' && code <= 'V') return static_cast<uint8_t>(code - 'A' + 10);
    return 1;
}

static uint8_t style_number(char code) {
    return code >= '0' && code <= '9' ? static_cast<uint8_t>(code - '0') : 0;
}

static void load_row(LoadedPage& page, const IssueTables& tables, int slot, int row) {
    const std::string_view text = issue_text(tables, row, slot);
    const std::string_view colours = issue_colours(tables, row, slot);
    const std::string_view styles = issue_styles(tables, row, slot);
    const std::string_view line_code = issue_line_codes(tables, row, slot);
    uint8_t* glyphs = &page.glyph_cell[static_cast<std::size_t>(cell_index(row, 0))];
    uint8_t* colour = &page.colour_cell[static_cast<std::size_t>(cell_index(row, 0))];
    uint8_t* style = &page.style_cell[static_cast<std::size_t>(cell_index(row, 0))];
    glyphs[0] = 0;
    colour[0] = 1;
    style[0] = 0;
    for (std::size_t c = 1; c < PAGE_COLUMNS; ++c) {
        glyphs[c] = c <= text.size() ? static_cast<uint8_t>(text[c - 1]) : 0;
        colour[c] = c <= colours.size() ? colour_number(colours[c - 1]) : 1;
        style[c] = c <= styles.size() ? style_number(styles[c - 1]) : 0;
    }
    page.row_line_code[static_cast<std::size_t>(row)] = line_code.empty() ? 0 : line_code[0];
}

// Stops at the end marker and blanks only the rows the previous page used:
// the same grids as processing all 5000 rows, at a fraction of the work.
void load_page(LoadedPage& page, const IssueTables& tables, int slot) {
    page.line_count = PAGE_ROWS - 2;  // 4999 when no end marker is found
    int row = 0;
    for (; row < PAGE_ROWS - 1; ++row) {
        if (issue_text(tables, row, slot).starts_with("<END>")) {
            page.line_count = row;
            break;
        }
        load_row(page, tables, slot, row);
    }
    blank_rows(page, row, std::max(page.rows_written, row));
    page.rows_written = row;
    page.scroll_offset = 0;
    page.top_line = 0;
}
