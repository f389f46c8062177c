// Stand-in pages of the issue's shape (line counts, blank line 0, "<END>"),
// used until the page tool's generated pages are built in.
#include <string>
#include <vector>

#include "content/issue_pages.h"

// Builds the page table during static initialisation, each slot's count deciding how many numbered
// lines are generated for it. The table holds only pointers into function-local static storage,
// which therefore has to outlive every reader.
static const int placeholder_line_counts[21] = {0,  39, 32, 61, 1647, 45, 37, 23, 181, 62, 117,
                                                57, 411, 87, 50, 127, 7,  5,  7,  3,   5};

// Meant to run once per slot: a second call would append to the same line list and could move the
// array already handed out.
static PageSource placeholder(int slot) {
    static std::vector<std::string> texts[21];
    static std::vector<PageLine> lines[21];
    static const std::string ones(80, '1');
    const int n = placeholder_line_counts[slot];
    if (n == 0) return {nullptr, 0};
    // Sized in full before any c_str() is taken, since growing the vector later could leave those
    // pointers dangling.
    texts[slot].resize(static_cast<std::size_t>(n + 1));
    for (int i = 1; i < n; ++i)
        texts[slot][static_cast<std::size_t>(i)] = "Page " + std::to_string(slot) + ", line " + std::to_string(i);
    texts[slot][static_cast<std::size_t>(n)] = "<END>";
    for (int i = 0; i <= n; ++i)
        lines[slot].push_back({texts[slot][static_cast<std::size_t>(i)].c_str(), ones.c_str(), ones.c_str(), "0"});
    // Count 3 (slot 19) gives four entries: blank, two numbered lines and the end mark.
    return {lines[slot].data(), n + 1};
}

const PageSource issue_pages[21] = {
    placeholder(0),  placeholder(1),  placeholder(2),  placeholder(3),  placeholder(4),  placeholder(5),
    placeholder(6),  placeholder(7),  placeholder(8),  placeholder(9),  placeholder(10), placeholder(11),
    placeholder(12), placeholder(13), placeholder(14), placeholder(15), placeholder(16), placeholder(17),
    placeholder(18), placeholder(19), placeholder(20),
};

// In both lists the position equals the number: "Song One" is at index 1, "12" at index 12.
const MusicCredits music_credits = {
    "Tamsin Vey",
    "VEYLIGHT",
    {"", "Song One", "Song Two", "Song Three", "Song Four"},
    {"", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"},
    "reSIDfp / libsidplayfp",
};
