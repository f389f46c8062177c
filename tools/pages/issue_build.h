#pragma once
// The whole issue at build time: the world, the music credits and the twenty page
// sources turned into the tables' form, checked against the issue's slot table.
// Used by the CLI (main.cpp) and the tests.
#include <array>
#include <string>
#include <vector>

#include "generate.h"
#include "page_markup.h"

namespace pages {

// The limits every issue shares: page slots 1..20 (slot 0 empty) in tables of
// lines 0..5000, so a page's "<END>" line stands at line 4999 or before.
constexpr int PAGE_SLOT_COUNT = 20;
constexpr int LAST_END_LINE = 4999;

// What an issue's pages/lines.txt fixes of its own pages: the line count n
// (index of the "<END>" line) of a slot ("slot.N = n"; 0 where it gives none)
// and the slots that hold only blank lines ("blank = N N ...").
struct SlotFacts {
    std::array<int, 21> line_count{};
    std::array<bool, 21> blank{};
};
// An absent lines.txt fixes nothing.
bool load_slot_facts(const std::string& pages_dir, SlotFacts& out, std::vector<Diagnostic>& errors);

// The music credits in code page 437 bytes, keys as in assets/music/credits.txt.
struct CreditsBytes {
    std::string composer, composer_handle, sid_replay;
    std::array<std::string, 5> xm_titles;    // 1..4
    std::array<std::string, 13> sid_titles;  // 1..12
};

struct BuiltIssue {
    IssueData data;
    std::array<ConvertedPage, 21> pages;  // 1..20
    CreditsBytes credits;
};

// Reads credits.txt, checks every key is there and every value has code page 437 bytes.
bool load_credits(const std::string& path, KeyValues& raw, CreditsBytes& out, std::vector<Diagnostic>& errors);

// The file name of slot n's source: "slot01.txt" .. "slot20.txt".
std::string slot_file_name(int slot);

// Where the issue's sources are.
struct IssueSources {
    std::string pages;    // folder of slot01.txt .. slot20.txt
    std::string world;    // folder of issue.txt, groups.txt, rules.txt, releases.txt
    std::string credits;  // music/credits.txt
    std::string facts;    // music/facts.txt
};

// Loads the world, the credits and the music facts and works out the figures.
bool load_issue_data(const IssueSources& sources, IssueData& data, CreditsBytes& credits,
                     std::vector<Diagnostic>& errors);

// Loads and converts everything; returns false with every error collected.
bool build_issue(const IssueSources& sources, BuiltIssue& issue, std::vector<Diagnostic>& errors);

// Checks one converted page against the tables' limit and the folder's facts
// (line count, blank lines); appends errors naming file.
void check_page_shape(int slot, const std::string& file, const ConvertedPage& page, const SlotFacts& facts,
                      std::vector<Diagnostic>& errors);

// The generated C++ source that defines issue_pages and music_credits.
std::string emit_issue_cpp(const BuiltIssue& issue, const std::string& generated_from);

// A C++ string literal of bytes: octal "\ooo" escapes for bytes >= 128 and below 32,
// backslash escapes for '"' and '\\'.
std::string cpp_string_literal(const std::string& bytes);

}  // namespace pages
