/*
 * Turns a slot's strings into fixed-size grids of glyphs, colours and styles for the text area.
 * Each slot is decoded once into a cached layout, and loading a page copies that layout over the
 * grids and blanks what the previous page left below it. The grids must have been sized by
 * init_loaded_page before the first load, because loading writes into them without resizing.
 */
#include "content/page_loader.h"

#include <algorithm>

// Both ends are inclusive, hence last + 1 in the end positions. A blank cell has colour 1, not 0,
// the same value decoding gives a cell without a colour code.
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
    // Claims rows 0..4999 as used, so the first load blanks everything below its own page.
    page.rows_written = PAGE_ROWS - 1;
}

// "1".."9" are 1..9 and "A".."V" are 10..31; anything else is colour 1.
static uint8_t colour_number(char code) {
    if (code >= '1' && code <= '9') return static_cast<uint8_t>(code - '0');
    // 'A' gives 10 and 'V' gives 21 + 10 = 31.
    if (code >= 'A' && code <= 'V') return static_cast<uint8_t>(code - 'A' + 10);
    return 1;
}

static uint8_t style_number(char code) { return code >= '0' && code <= '9' ? static_cast<uint8_t>(code - '0') : 0; }

// One row of the page into the layout's row `row`.
static void decode_row(PageLayout& layout, const IssueTables& tables, int slot, int row) {
    const std::string_view text = issue_text(tables, row, slot);
    const std::string_view colours = issue_colours(tables, row, slot);
    const std::string_view styles = issue_styles(tables, row, slot);
    const std::string_view line_code = issue_line_codes(tables, row, slot);
    const auto at = static_cast<std::size_t>(cell_index(row, 0));
    uint8_t* glyphs = &layout.glyph_cell[at];
    uint8_t* colour = &layout.colour_cell[at];
    uint8_t* style = &layout.style_cell[at];
    glyphs[0] = 0;
    colour[0] = 1;
    style[0] = 0;
    // String position c - 1 lands in column c, so 80 characters fill columns 1..80 and longer
    // strings are cut. Strings shorter than the row, even empty ones, leave blank cells.
    for (std::size_t c = 1; c < PAGE_COLUMNS; ++c) {
        // The cast keeps bytes above 127 positive where char is signed.
        glyphs[c] = c <= text.size() ? static_cast<uint8_t>(text[c - 1]) : 0;
        colour[c] = c <= colours.size() ? colour_number(colours[c - 1]) : 1;
        style[c] = c <= styles.size() ? style_number(styles[c - 1]) : 0;
    }
    // An empty code is stored as the number 0, distinct from the character '0'.
    layout.row_line_code[static_cast<std::size_t>(row)] = line_code.empty() ? 0 : line_code[0];
}

// The slot's layout, decoded now unless it stands for the slot's lines already.
// A slot outside the tables has no lines, like an empty one.
static const PageLayout& slot_layout(LoadedPage& page, const IssueTables& tables, int slot) {
    const bool known = slot >= 0 && slot < PAGE_SLOTS;
    PageLayout& layout = page.layouts[known ? slot : PAGE_SLOTS];
    const PageSource source = known ? tables.pages[slot] : PageSource{nullptr, 0};
    // The cache compares the pointer and the count, not the text, so lines edited in place would
    // go unnoticed. line_total starts at -1, so even an empty slot (null, 0) is decoded on its
    // first use.
    if (layout.lines == source.lines && layout.line_total == source.line_total) return layout;
    // Without an end marker the page has 4999 lines and rows 0..4999 are decoded.
    int rows = PAGE_ROWS - 1;
    layout.line_count = PAGE_ROWS - 2;
    for (int row = 0; row < PAGE_ROWS - 1; ++row) {
        if (issue_text(tables, row, slot).starts_with("<END>")) {
            // The marker's own row is left out: with "<END>" at row 42, rows 0..41 are decoded and
            // line_count is 42. A marker at row 0 gives a page of no rows.
            rows = layout.line_count = row;
            break;
        }
    }
    const auto cells = static_cast<std::size_t>(cell_index(rows, 0));
    // Cells kept from an earlier decode do no harm, since decode_row writes every column of its
    // row, column 0 included.
    layout.glyph_cell.resize(cells);
    layout.colour_cell.resize(cells);
    layout.style_cell.resize(cells);
    layout.row_line_code.resize(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) decode_row(layout, tables, slot, row);
    layout.lines = source.lines;
    layout.line_total = source.line_total;
    layout.rows = rows;
    return layout;
}

// The layout for slots outside the tables is not made here but on its first load.
void prepare_page_layouts(LoadedPage& page, const IssueTables& tables) {
    for (int slot = 0; slot < PAGE_SLOTS; ++slot) slot_layout(page, tables, slot);
}

// Copies the slot's rows up to the end marker and blanks only the rows the
// previous page used: the same grids as processing all 5000 rows.
void load_page(LoadedPage& page, const IssueTables& tables, int slot) {
    const PageLayout& layout = slot_layout(page, tables, slot);
    const int rows = layout.rows;
    std::copy(layout.glyph_cell.begin(), layout.glyph_cell.end(), page.glyph_cell.begin());
    std::copy(layout.colour_cell.begin(), layout.colour_cell.end(), page.colour_cell.begin());
    std::copy(layout.style_cell.begin(), layout.style_cell.end(), page.style_cell.begin());
    std::copy(layout.row_line_code.begin(), layout.row_line_code.end(), page.row_line_code.begin());
    // Going from 100 rows to 40 blanks rows 40..100. The max keeps the range valid when the new
    // page is longer, and the largest value, 5000, is still the grids' last row.
    blank_rows(page, rows, std::max(page.rows_written, rows));
    page.line_count = layout.line_count;
    page.rows_written = rows;
    page.scroll_offset = 0;
    page.top_line = 0;
    ++page.revision;
}
