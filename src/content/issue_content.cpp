/*
 * Copies the issue's pages and cover into the in-memory tables, and decodes one built-in run of
 * integers into cursor images and button rectangles. Text lookups share one bounds check and give
 * an empty view for anything absent, so callers can ask for any line and slot. The stream holds no
 * markers: its position alone links the readers, so they must run in the order the values were
 * laid down.
 */
#include "content/issue_content.h"

#include <algorithm>

static const PageLine* page_line(const IssueTables& tables, int line, int slot) {
    if (slot < 0 || slot >= PAGE_SLOTS || line < 0) return nullptr;
    const PageSource& page = tables.pages[slot];
    return line < page.line_total ? &page.lines[line] : nullptr;
}

// Building a string_view from a null pointer is undefined, so null becomes an empty view. The view
// borrows the characters and copies nothing.
static std::string_view field(const char* s) { return s ? std::string_view(s) : std::string_view(); }

std::string_view issue_text(const IssueTables& tables, int line, int slot) {
    const PageLine* l = page_line(tables, line, slot);
    return l ? field(l->text) : std::string_view();
}
std::string_view issue_colours(const IssueTables& tables, int line, int slot) {
    const PageLine* l = page_line(tables, line, slot);
    return l ? field(l->colours) : std::string_view();
}
std::string_view issue_styles(const IssueTables& tables, int line, int slot) {
    const PageLine* l = page_line(tables, line, slot);
    return l ? field(l->styles) : std::string_view();
}
std::string_view issue_line_codes(const IssueTables& tables, int line, int slot) {
    const PageLine* l = page_line(tables, line, slot);
    return l ? field(l->line_code) : std::string_view();
}

static void fill_intro_texts(IntroTexts& texts, const MusicCredits& credits, const IssueCover& cover) {
    for (int i = 1; i <= 9; ++i) texts.intro_info_lines[i] = cover.intro_info_lines[i];
    texts.intro_scroll_text = cover.intro_scroll_text;

    const std::string hint =
        std::string(65, ' ') + "F1 To select 'Grunge' skin    F2 To select 'Carbon' skin   Selected song: ";
    for (int n = 1; n <= 4; ++n)
        texts.song_scroll_texts[n] = hint + credits.xm_titles[n] + " composed by " + credits.composer + "....";
}

static void fill_menu(Menu& menu, const IssueCover& cover) {
    menu.menu_title = cover.menu_title;
    for (int e = 1; e <= MENU_ENTRIES; ++e) {
        menu.menu_label[e] = cover.menu_label[e];
        menu.menu_entry_enabled[e] = cover.menu_entry_enabled[e];
    }
    // Cleared first, so that filling the same menu again does not leave an earlier entry selected.
    std::fill(std::begin(menu.menu_selected), std::end(menu.menu_selected), 0);
    // Also used unchecked as an index on the next line, so it must lie within 0..MENU_ENTRIES.
    menu.opening_slot = cover.opening_slot;
    menu.menu_selected[cover.opening_slot] = 1;  // the opening page is shown first
}

void build_issue_content(IssueContent& content, const PageSource* pages, const MusicCredits& credits,
                         const IssueCover& cover) {
    // Reads PAGE_SLOTS entries, so pages must hold at least 21. Only the pointers to the lines are
    // copied; the lines must outlive content.
    std::copy_n(pages, PAGE_SLOTS, content.tables.pages);
    fill_intro_texts(content.texts, credits, cover);
    fill_menu(content.menu, cover);
}

// The cursor pattern (11 x 11, row by row), then per button the Grunge
// rectangle, initial selection and glow, then per button the Carbon rectangle.
static const int builtin_values[] = {
    1,   1,   1,  1,  1,  1,  1,   1,  1,   0,  0,   1,  2,  3,   3,   3,  3,  3,   1,   0,   0,   0,  1,   4,  2,
    2,   2,   2,  1,  0,  0,  0,   0,  1,   4,  2,   2,  2,  2,   3,   1,  0,  0,   0,   1,   4,   2,  2,   2,  2,
    2,   3,   1,  0,  0,  1,  4,   2,  2,   2,  2,   2,  2,  3,   1,   0,  1,  4,   1,   4,   2,   2,  2,   2,  2,
    3,   1,   1,  1,  0,  1,  4,   2,  2,   2,  2,   1,  0,  1,   0,   0,  0,  1,   4,   2,   2,   1,  0,   0,  0,
    0,   0,   0,  0,  1,  4,  1,   0,  0,   0,  0,   0,  0,  0,   0,   0,  1,  0,   0,   0,   0,   35, 40,  88, 19,
    0,   0,   35, 65, 88, 19, 0,   0,  35,  90, 88,  19, 1,  0,   672, 65, 88, 19,  0,   0,   672, 90, 88,  19, 0,
    0,   672, 40, 88, 19, 0,  0,   9,  132, 57, 19,  1,  0,  73,  132, 57, 19, 0,   0,   665, 132, 57, 19,  0,  0,
    729, 132, 57, 19, 0,  0,  25,  49, 76,  19, 25,  73, 76, 19,  25,  97, 76, 19,  698, 73,  76,  19, 698, 97, 76,
    19,  698, 49, 76, 19, 18, 137, 43, 8,   79, 137, 44, 8,  669, 137, 44, 8,  733, 137, 43,  8,
};

BuiltinDataStream builtin_data_stream() { return {builtin_values, static_cast<int>(std::size(builtin_values)), 0}; }

// Once the values run out it yields 0 and leaves position alone, so a short stream decodes as
// zeros.
static int read_value(BuiltinDataStream& stream) {
    return stream.position < stream.count ? stream.values[stream.position++] : 0;
}

// Takes 11 x 11 = 121 values and leaves the stream at the first button. One value picks from both
// palettes: 3 gives 0xCCCCEE in normal and 0xFFEEAA in hover.
void read_cursor_pattern(BuiltinDataStream& stream, CursorImages& cursors) {
    static const uint32_t normal[5] = {0, 0x111133, 0x8888AA, 0xCCCCEE, 0x555577};
    static const uint32_t hover[5] = {0, 0x221100, 0xDDBB77, 0xFFEEAA, 0x995522};
    for (int row = 0; row < CURSOR_SIZE; ++row) {
        for (int col = 0; col < CURSOR_SIZE; ++col) {
            const int v = read_value(stream);
            // The test also keeps v from indexing outside the five palette entries.
            const bool known = v >= 1 && v <= 4;
            cursors.normal[row][col] = known ? normal[v] : 0;
            cursors.hover[row][col] = known ? hover[v] : 0;
        }
    }
}

static ButtonRect read_rect(BuiltinDataStream& stream) {
    ButtonRect r{};
    r.x = read_value(stream);
    r.y = read_value(stream);
    r.w = read_value(stream);
    r.h = read_value(stream);
    return r;
}

// Takes ten groups of six values, then ten of four: 100 in all, which with the cursor's 121 make
// up the stream's 221. Selection and glow come with the first set only and serve both layouts.
void read_button_table(BuiltinDataStream& stream, Buttons& buttons) {
    for (int i = 1; i <= BUTTON_COUNT; ++i) {
        buttons.button_rect[0][i] = read_rect(stream);
        buttons.button_selected[i] = read_value(stream);
        buttons.button_glow[i] = read_value(stream);
    }
    for (int i = 1; i <= BUTTON_COUNT; ++i) buttons.button_rect[1][i] = read_rect(stream);
}
