// The issue's fixed tables: menu, intro and scroller texts, and the built-in
// data stream with the cursor pattern and the button table.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "content/issue_content.h"

namespace {

// Builds the issue content from its fixed pages and credits and compares chosen texts, flags and
// colours with literal values. Tests on the fixture get newly built content each, while the stream
// tests open a built-in data stream of their own. That stream has one read position which both
// readers move on, so the cursor pattern must be read before the button table. The last test fills
// a small page table by hand to check look-ups outside it.
struct Tables : ::testing::Test {
    std::unique_ptr<IssueContent> content = std::make_unique<IssueContent>();
    void SetUp() override { build_issue_content(*content, issue_pages, music_credits); }
};

TEST_F(Tables, ScrollerTextHasItsPausePiecesInOrder) {
    const std::string& text = content->texts.intro_scroll_text;
    // The first pause marker follows 66 spaces, at index 66, and the welcome text starts right
    // behind it.
    EXPECT_EQ(text.substr(0, 67), std::string(66, ' ') + "a");
    EXPECT_EQ(text.substr(67, 25), "     ** WELCOME **       ");
    // Pause markers: welcome, title, and the three credits; no other lower-case a.
    int markers = 0;
    for (char c : text) markers += c == 'a';
    EXPECT_EQ(markers, 5);
    const std::size_t programming = text.find("PROGRAMMING BY: ");
    // Has to stop the test: npos + 16 wraps round to 15, and substr() would go on to read from the
    // wrong place without an error.
    ASSERT_NE(programming, std::string::npos);
    EXPECT_EQ(text.substr(programming + 16, 26), "a      *QUARRELINE*       ");
    EXPECT_NE(text.find("SID REPLAY ROUTINE BY: a"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 58), "   " + std::string(55, '*'));
}

TEST_F(Tables, SongTextsCarryTheHintThenTheCredit) {
    // Songs are numbered from 1, matching the index into the titles; slot 0 isn't looked at.
    for (int n = 1; n <= 4; ++n) {
        const std::string& text = content->texts.song_scroll_texts[n];
        EXPECT_EQ(text.substr(0, 65), std::string(65, ' '));
        EXPECT_EQ(text.substr(65, 74), "F1 To select 'Grunge' skin    F2 To select 'Carbon' skin   Selected song: ");
        // 65 spaces and 74 characters of hint put the credit at index 139. A change in the hint's
        // length moves this offset too.
        EXPECT_EQ(text.substr(139),
                  std::string(music_credits.xm_titles[n]) + " composed by " + music_credits.composer + "....");
    }
}

TEST_F(Tables, MenuStartsOnTheEditorialWithTheLastFourEntriesDisabled) {
    const Menu& menu = content->menu;
    EXPECT_EQ(menu.menu_title, "VELDRANE ISSUE 41");
    for (int e = 1; e <= MENU_ENTRIES; ++e) EXPECT_EQ(menu.menu_selected[e], e == 11 ? 1 : 0) << e;
    // This list and the next one share no entry and together name 1 to 21. Besides the last four,
    // entries 10, 12 and 17 are disabled too.
    for (int e : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13, 14, 15, 16}) EXPECT_EQ(menu.menu_entry_enabled[e], 1) << e;
    for (int e : {10, 12, 17, 18, 19, 20, 21}) EXPECT_EQ(menu.menu_entry_enabled[e], 0) << e;
    EXPECT_EQ(menu.menu_label[4], "> Group Release Stats");
    EXPECT_TRUE(menu.menu_label[10].empty());
    EXPECT_EQ(content->texts.intro_info_lines[9], "= TRY F1 TO F12 =");
    EXPECT_TRUE(content->texts.intro_info_lines[4].empty());
}

TEST(BuiltinStream, CursorThenButtonsConsumeAllOfIt) {
    BuiltinDataStream stream = builtin_data_stream();
    EXPECT_EQ(stream.count, 221);
    CursorImages cursors;
    Buttons buttons;
    read_cursor_pattern(stream, cursors);
    read_button_table(stream, buttons);
    // The position equals the count, so the two readers together leave no value over and take none
    // too many.
    EXPECT_EQ(stream.position, 221);
    EXPECT_EQ(cursors.normal[0][0], 0x111133u);
    EXPECT_EQ(cursors.hover[1][2], 0xFFEEAAu);
    EXPECT_EQ(cursors.normal[6][3], 0x555577u);
    EXPECT_EQ(cursors.normal[0][9], 0u);
    EXPECT_EQ(cursors.normal[10][6], 0x111133u);
    struct Row {
        // Counted from 1, as in the button table; the rows are a sample of the buttons, not all of
        // them.
        int button;
        ButtonRect grunge, carbon;
        int selected;
    };
    const Row rows[] = {
        {1, {35, 40, 88, 19}, {25, 49, 76, 19}, 0},     {3, {35, 90, 88, 19}, {25, 97, 76, 19}, 1},
        {6, {672, 40, 88, 19}, {698, 49, 76, 19}, 0},   {7, {9, 132, 57, 19}, {18, 137, 43, 8}, 1},
        {10, {729, 132, 57, 19}, {733, 137, 43, 8}, 0},
    };
    for (const Row& r : rows) {
        // The first index is the skin, 0 for Grunge and 1 for Carbon.
        const ButtonRect& g = buttons.button_rect[0][r.button];
        const ButtonRect& c = buttons.button_rect[1][r.button];
        // Packing the four numbers into arrays compares a rectangle in one step and shows all of
        // it on a failure.
        EXPECT_EQ((std::array{g.x, g.y, g.w, g.h}), (std::array{r.grunge.x, r.grunge.y, r.grunge.w, r.grunge.h}));
        EXPECT_EQ((std::array{c.x, c.y, c.w, c.h}), (std::array{r.carbon.x, r.carbon.y, r.carbon.w, r.carbon.h}));
        EXPECT_EQ(buttons.button_selected[r.button], r.selected);
        EXPECT_EQ(buttons.button_glow[r.button], 0);
    }
}

TEST(BuiltinStream, ReadingButtonsFirstWouldTakeCursorValues) {
    BuiltinDataStream stream = builtin_data_stream();
    Buttons buttons;
    read_button_table(stream, buttons);
    // Values in the stream don't say what they belong to, so a wrong order raises no error and
    // shows only in the numbers.
    EXPECT_EQ(buttons.button_rect[0][1].x, 1);  // the first cursor row, not QUIT's rectangle
}

TEST(IssueTables, LinesPastAPageReadAsEmpty) {
    IssueTables tables;
    static const PageLine lines[] = {{"", "1", "1", "0"}, {"<END>", "1", "1", "0"}};
    // Page 3 gets two lines, numbered from 0. The look-ups take the line first and the page
    // second, so (1, 3) is the last line there and (2, 3) the first one past it.
    tables.pages[3] = {lines, 2};
    EXPECT_EQ(issue_text(tables, 1, 3), "<END>");
    EXPECT_TRUE(issue_text(tables, 2, 3).empty());
    EXPECT_TRUE(issue_colours(tables, 5000, 3).empty());
    EXPECT_TRUE(issue_line_codes(tables, 0, 0).empty());
    EXPECT_TRUE(issue_text(tables, 0, 21).empty());
}

}  // namespace
