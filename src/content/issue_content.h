#pragma once
// The issue's tables: pages, centre menu, intro and song-scroller texts, and
// the built-in data stream with the cursor pattern and the button table.
#include <cstdint>
#include <string>
#include <string_view>

#include "content/issue_pages.h"

constexpr int PAGE_SLOTS = 21;     // slots 0..20; slot 0 is empty
constexpr int TABLE_LINES = 5001;  // lines 0..5000 of every slot
constexpr int MENU_ENTRIES = 21;   // entries 1..21; 21 is the menu-switch cell
constexpr int BUTTON_COUNT = 10;   // 1 QUIT, 2 CHARTS, 3 ARTICLES, 4 RULES, 5 HELP, 6 MUTE, 7..10 MUSIC 1..4
constexpr int BUTTON_MUTE = 6;
constexpr int BUTTON_MUSIC_1 = 7;
constexpr int BUTTON_LAYOUTS = 2;  // rectangle sets in the built-in data stream

// The four string tables by line and slot, kept as each slot's lines: a line
// past a page's end reads as empty strings in every table.
struct IssueTables {
    PageSource pages[PAGE_SLOTS] = {};
};
std::string_view issue_text(const IssueTables& tables, int line, int slot);
std::string_view issue_colours(const IssueTables& tables, int line, int slot);
std::string_view issue_styles(const IssueTables& tables, int line, int slot);
std::string_view issue_line_codes(const IssueTables& tables, int line, int slot);

struct Menu {
    std::string menu_title;
    std::string menu_label[MENU_ENTRIES + 1];
    int menu_entry_enabled[MENU_ENTRIES + 1] = {};
    int menu_selected[MENU_ENTRIES + 1] = {};  // 1 = the entry's page is shown
    int opening_slot = 0;                      // the articles entry whose page the reader opens on
};

struct IntroTexts {
    std::string intro_info_lines[10];  // 1..9
    std::string intro_scroll_text;
    std::string song_scroll_texts[5];  // 1..4, one per XM tune
};

// x, y, width, height in Framebuffer pixels.
struct ButtonRect {
    int x, y, w, h;
};

struct Buttons {
    // The stream's two rectangle sets, 0 the Grunge skin's and 1 the Carbon
    // skin's; a skin names its set (SkinLook::button_layout).
    ButtonRect button_rect[BUTTON_LAYOUTS][BUTTON_COUNT + 1] = {};
    int button_selected[BUTTON_COUNT + 1] = {};
    int button_glow[BUTTON_COUNT + 1] = {};  // 0..125, a per-frame hover animation
};

constexpr int CURSOR_SIZE = 11;

// The two CURSOR_SIZE x CURSOR_SIZE cursor colour images; 0 is transparent.
struct CursorImages {
    uint32_t normal[CURSOR_SIZE][CURSOR_SIZE] = {};
    uint32_t hover[CURSOR_SIZE][CURSOR_SIZE] = {};
};

// The built-in data stream: 221 small integers read front to back.
struct BuiltinDataStream {
    const int* values;
    int count;
    int position = 0;
};
BuiltinDataStream builtin_data_stream();

struct IssueContent {
    IssueTables tables;
    Menu menu;
    IntroTexts texts;
};

// Start-up: the pages, the text tables, the menu table and its selection.
void build_issue_content(IssueContent& content, const PageSource* pages, const MusicCredits& credits,
                         const IssueCover& cover = issue_cover);
// Start-up: the cursor pattern first, then the button table, from one stream.
void read_cursor_pattern(BuiltinDataStream& stream, CursorImages& cursors);
void read_button_table(BuiltinDataStream& stream, Buttons& buttons);
