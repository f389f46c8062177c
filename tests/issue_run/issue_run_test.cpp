// Any issue folder's program run through the scripted host into the reader:
// the reader opens on the cover's opening page, marked in the articles menu,
// and the frames it presents show that page's text (the issue's number among
// it). Built for whichever folder the build was configured with.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/veldrane.h"
#include "base/platform.h"
#include "support/scripted_platform.h"

namespace {

// The text of the shown rows of the text area, as the loaded page's glyphs.
std::string shown_text(const LoadedPage& page) {
    std::string text;
    for (int row = page.top_line; row < page.top_line + VISIBLE_LINES && row < page.line_count; ++row) {
        for (int col = 1; col < PAGE_COLUMNS; ++col) {
            const uint8_t g = page.glyph_cell[static_cast<std::size_t>(cell_index(row, col))];
            text += g ? static_cast<char>(g) : ' ';
        }
        text += '\n';
    }
    return text;
}

TEST(IssueRun, TheReaderOpensOnTheCoversOpeningPage) {
    scripted::reset();
    auto v = std::make_unique<Veldrane>();
    std::vector<uint32_t> reader_frame;
    std::string reader_text;
    scripted::set_frame_limit(800);
    scripted::on_present([&](int, const uint32_t* pixels) {
        if (v->run.phase != Phase::reader || !reader_frame.empty()) return;
        reader_frame.assign(pixels, pixels + SCREEN_PIXELS);
        reader_text = shown_text(v->page);
    });
    scripted::tap_key(200, VK_ESCAPE);  // ends the intro
    scripted::tap_key(600, VK_ESCAPE);  // ends the reader
    EXPECT_EQ(scripted::run(*v), 0);
    ASSERT_FALSE(reader_frame.empty()) << "the run never reached the reader";

    const int opening = issue_cover.opening_slot;
    EXPECT_EQ(v->content.menu.menu_selected[opening], 1);
    EXPECT_EQ(v->content.menu.menu_entry_enabled[opening], 1);
    EXPECT_EQ(v->input.menu_set, 2) << "the opening page is an entry of the articles menu";

    // Every shown row is the opening page's line, as the issue's tables hold it.
    const PageSource& source = issue_pages[opening];
    std::string want;
    for (int row = 0; row < VISIBLE_LINES && row + 1 < source.line_total; ++row) {
        std::string line(source.lines[row].text);
        line.resize(PAGE_COLUMNS - 1, ' ');
        for (char& c : line)
            if (c == '\0') c = ' ';
        want += line + "\n";
    }
    EXPECT_EQ(reader_text, want);
    EXPECT_NE(reader_text.find(VELDRANE_ISSUE_NUMBER), std::string::npos)
        << "the opening page names issue " << VELDRANE_ISSUE_NUMBER << ":\n"
        << reader_text;

    // The text is drawn: the text area differs from the bare skin.
    const std::vector<uint32_t>& skin = v->skins.skin_image[0];
    int differing = 0;
    for (int y = 193; y < 590; ++y)
        for (int x = 30; x < 770; ++x)
            differing += reader_frame[static_cast<std::size_t>(y * SCREEN_WIDTH + x)] !=
                         skin[static_cast<std::size_t>(y * SCREEN_WIDTH + x)];
    EXPECT_GT(differing, 1000);
}

}  // namespace
