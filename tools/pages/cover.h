#pragma once
// The cover (cover.txt of its folder): the intro's info lines and
// scroller, the centre menu, the opening page and the display's strings,
// checked against the limits every issue shares, and the generated C++
// source that defines issue_cover (src/content/issue_pages.h).
#include <array>
#include <string>
#include <vector>

#include "issue_build.h"

namespace pages {

constexpr int INTRO_INFO_LINES = 9;
constexpr int SCROLL_PIECES_MAX = 64;
constexpr int MENU_PAGE_ENTRIES = 20;  // entries 1..20 open their page slots; 21 is the switch cell
constexpr int HELP_ENTRY = 10;         // opened by the HELP button, never a menu cell
constexpr int RULES_ENTRY = 12;        // opened by the RULES button, never a menu cell

struct Cover {
    std::array<std::string, INTRO_INFO_LINES + 1> intro_info;  // 1..9, code page 437
    std::string scroll_text;                                   // the 66 spaces and every piece
    std::string menu_title;
    std::array<std::string, MENU_PAGE_ENTRIES + 2> menu_label;  // 1..21
    std::array<int, MENU_PAGE_ENTRIES + 2> menu_enabled{};
    int opening_slot = 0;
    std::string display_title, display_question;
};

// "a", then *NAME* centred in 25 characters, the odd space to the right.
std::string credit_piece(const std::string& name);

// Reads and checks cover.txt; false with every error collected.
bool load_cover(const std::string& path, const CreditsBytes& credits, Cover& out, std::vector<Diagnostic>& errors);

// The generated C++ source that defines issue_cover.
std::string emit_cover_cpp(const Cover& cover, const std::string& generated_from);

}  // namespace pages
