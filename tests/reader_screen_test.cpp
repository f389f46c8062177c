// The reader screen: button glows, the menu, the text area's rows and bands,
// the scroll bar and the cursor, drawn over plain backgrounds.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/veldrane.h"
#include "font_fixture.h"
#include "render/primitives.h"
#include "support/scripted_platform.h"

namespace {

// Nothing is masked, so each part must be 0..255; a larger one would spill into the colour above
// it.
constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return r << 16 | g << 8 | b; }

// One pixel of background `old` after blend_rect with alpha and colour.
uint32_t blended(uint32_t old, int alpha, uint32_t r, uint32_t g, uint32_t b) {
    // Alpha is a weight out of 256, so 0 leaves the background exactly as it was. Grey 0x40 under
    // red 125 at alpha 125 gives (125 x 125 + 64 x 131) >> 8 = 93, the fraction dropped.
    const uint32_t a = static_cast<uint32_t>(alpha);
    const auto mix = [&](uint32_t c, int shift) { return (c * a + (old >> shift & 0xFF) * (256 - a)) >> 8; };
    return rgb(mix(r, 16), mix(g, 8), mix(b, 0));
}

// Each test gets its own program state on the heap, with plain buttons and a black picture, so the
// pixels it reads come from its own draw calls.
struct Screen : ::testing::Test {
    std::unique_ptr<Veldrane> v = std::make_unique<Veldrane>();
    void SetUp() override {
        scripted::reset();
        start_up(*v);
        // Comes after start_up, so the glyphs measured below are the fixture's.
        font_fixture::build(v->font);
        // One row of buttons per skin: index 0 for skin 1 at y 10..30, index 1 for skin 2 at y
        // 150..170. Button 3 starts at x 130, which puts its middle at x 155. Buttons count from
        // 1.
        for (int i = 1; i <= BUTTON_COUNT; ++i) {
            v->buttons.button_rect[0][i] = {10 + 60 * (i - 1), 10, 50, 20};
            v->buttons.button_rect[1][i] = {10 + 60 * (i - 1), 150, 50, 20};
            v->buttons.button_selected[i] = 0;
        }
        clear_framebuffer(v->fb, 0);
    }
    uint32_t at(int x, int y) { return pixel_at(v->fb, x, y); }
    void mouse(int x, int y) {
        v->input.mouse_x = x;
        v->input.mouse_y = y;
    }
    // Page rows 0..lines - 1, each with `glyph` in column 1 (x 32) and line code "0".
    void page_of(int lines, uint8_t glyph) {
        init_loaded_page(v->page);
        v->page.line_count = lines;
        // Fills the grid well past `lines`, so a test can tell whether drawing stops at line_count
        // or merely runs out of glyphs.
        for (int row = 0; row < PAGE_ROWS - 1; ++row) {
            const auto at_cell = static_cast<std::size_t>(cell_index(row, 1));
            v->page.glyph_cell[at_cell] = glyph;
            v->page.style_cell[at_cell] = 1;
            v->page.row_line_code[static_cast<std::size_t>(row)] = '0';
        }
    }
};

// Follows one glow through hover, leaving and a pressed return. The numbers fit a glow that loses
// 3, is drawn, then gains 10 up to 125 while hovered: after 119 is drawn, 129 is capped to 125 and
// the next frame shows 122.
TEST_F(Screen, HoverGlowIsDrawnAfterTheFallAndBeforeTheRise) {
    mouse(35, 20);  // over button 1
    const uint32_t grey = 0x808080;
    int expected[30];
    for (int k = 0; k < 19; ++k) expected[k] = k < 18 ? 7 * k : 122;  // hovered: 0, 7, ..., 119, 122
    expected[19] = 122;
    // Frame 20 still shows 122, because the rise of frame 19 came after that frame was drawn; the
    // first visible drop is in frame 21.
    for (int k = 20; k < 25; ++k) expected[k] = 122 - 3 * (k - 20);   // left: 122, 119, ...
    for (int k = 25; k < 30; ++k) expected[k] = expected[k - 1] - 3;  // back, but pressed: still falling
    for (int k = 0; k < 30; ++k) {
        if (k == 20) mouse(400, 300);
        if (k == 25) {
            mouse(35, 20);
            v->input.click_latch = 1;
        }
        clear_framebuffer(v->fb, grey);
        // Draw first, then update, as the expected values assume; swapped, each glow would show up
        // a frame early.
        draw_buttons(v->fb, v->buttons, v->input);
        update_buttons(v->buttons, v->input, v->screen);
        EXPECT_EQ(at(30, 15), blended(grey, expected[k], 30, 50, 125)) << "frame " << k;
        // The shape is not reset in this loop, so update_buttons itself has to put it back to 1 on
        // leaving. From frame 25 the latch stops the glow from rising but the shape is still 2.
        EXPECT_EQ(v->screen.cursor_shape, k < 20 || k >= 25 ? 2 : 1) << "frame " << k;
    }
}

TEST_F(Screen, SelectedButtonShowsItsHighlightAndNoHover) {
    struct Case {
        int skin, alpha;
        uint32_t r, g, b;
        int y;
    };
    // The same button in both skins, each with its own highlight colour and strength. For skin 1
    // the background 0x404040 becomes (93, 66, 42).
    for (const Case c : {Case{1, 125, 125, 70, 20, 20}, Case{2, 95, 100, 150, 250, 160}}) {
        v->input.active_skin = c.skin;
        v->buttons.button_selected[3] = 1;
        // A glow left over from before the selection: it must not tint the highlight, yet it goes
        // on falling, 50 to 47, although the mouse is over the button.
        v->buttons.button_glow[3] = 50;
        mouse(155, c.y);
        clear_framebuffer(v->fb, 0x404040);
        draw_buttons(v->fb, v->buttons, v->input);
        update_buttons(v->buttons, v->input, v->screen);
        EXPECT_EQ(at(155, c.y), blended(0x404040, c.alpha, c.r, c.g, c.b)) << "skin " << c.skin;
        EXPECT_EQ(v->screen.cursor_shape, 1);
        EXPECT_EQ(v->buttons.button_glow[3], 47);  // the glow still falls
    }
}

TEST_F(Screen, MenuTitleIsCentredWithHalvesToEven) {
    struct Case {
        std::size_t length;
        int x;
    };
    // The positions fit 404 - 4.5 x length, with halves going to the even number: 3 letters give
    // 390.5, so 390, and 5 give 381.5, so 382. Rounding halves in one fixed direction would fail
    // one of these two.
    for (const Case c : {Case{17, 328}, Case{30, 269}, Case{16, 332}, Case{1, 400}, Case{3, 390}, Case{5, 382}}) {
        v->content.menu.menu_title = std::string(c.length, 'V');
        clear_framebuffer(v->fb, 0);
        draw_menu(v->fb, v->font, v->content.menu, v->input, v->screen, v->timing.anim_clock);
        // Stays -1 if the title leaves no pixel on this row, which then fails the comparison.
        int first = -1;
        for (int x = 0; x < 800 && first < 0; ++x)
            if (at(x, 45) != 0) first = x;
        EXPECT_EQ(first, c.x) << "title of " << c.length;
    }
}

TEST_F(Screen, MenuBarsCoverEveryRowAndMarkTheSelection) {
    Menu& menu = v->content.menu;
    // All entries start alike, so any difference between the bars comes from the disabled entry,
    // the selected one or the mouse.
    for (int k = 1; k <= MENU_ENTRIES; ++k) {
        menu.menu_label[k] = "V";
        menu.menu_entry_enabled[k] = 1;
        menu.menu_selected[k] = 0;
    }
    menu.menu_entry_enabled[3] = 0;
    menu.menu_selected[7] = 1;
    v->input.menu_set = 1;
    mouse(200, 90);  // the bar of left row 3, whose entry is disabled
    draw_menu(v->fb, v->font, v->content.menu, v->input, v->screen, v->timing.anim_clock);
    update_menu(v->screen, v->input);
    // A disabled entry loses its label but its row still reacts to the mouse.
    EXPECT_EQ(v->screen.cursor_shape, 2);
    const uint32_t idle = blended(0, 60, 100, 100, 100);
    // Rows are 12 pixels apart: y 64, 76, 88 and 112 fall in rows 1, 2, 3 and 5. The probes at x
    // 380 and 632 lie clear of the one-letter labels.
    EXPECT_EQ(at(380, 88), blended(0, 125, 100, 100, 132));  // hovered
    EXPECT_EQ(at(380, 64), idle);
    EXPECT_EQ(at(632, 112), idle);                                           // the switch row has a bar too
    // The order of blending shows: the selection over the idle bar gives red 85, the bar over the
    // selection would give 77.
    EXPECT_EQ(at(632, 76), blended(idle, 90, 200, 100, 100));                // entry 7, right row 2, selected
    EXPECT_EQ(at(150, 86), blended(0, 125, 100, 100, 132));                  // row 3 shows no label
    EXPECT_EQ(at(150, 78), blended(rgb(168, 169, 168), 60, 100, 100, 100));  // a label in colour 2, tinted by its bar
    // While the latch is held no row is hovered.
    v->input.click_latch = 1;
    // Clears the 2 left by the hover above, so that a 2 found afterwards could only come from this
    // update.
    v->screen.cursor_shape = 1;
    draw_menu(v->fb, v->font, v->content.menu, v->input, v->screen, v->timing.anim_clock);
    update_menu(v->screen, v->input);
    EXPECT_EQ(v->screen.cursor_shape, 1);
    // Any other menu_set shows only the title and the two rules.
    v->input.click_latch = 0;
    v->input.menu_set = 3;
    // Without this the bars of the earlier draws would still be there and the checks for black
    // would fail.
    clear_framebuffer(v->fb, 0);
    draw_menu(v->fb, v->font, v->content.menu, v->input, v->screen, v->timing.anim_clock);
    update_menu(v->screen, v->input);
    EXPECT_EQ(v->screen.cursor_shape, 1);
    EXPECT_EQ(at(380, 88), 0u);
    EXPECT_EQ(at(150, 78), 0u);
    // The outer ends of the two rules, x 144 and 651.
    EXPECT_NE(at(144, 57), 0u);
    EXPECT_NE(at(651, 122), 0u);
}

TEST_F(Screen, PlainLinesInsideTheViewPaintWholeCells) {
    page_of(40, 'A');  // 'A': ink on the left column, background inside
    // A line code other than '0' puts a band behind the text, so this row must be drawn as ink
    // only and let the background through.
    v->page.row_line_code[5] = '1';
    v->page.glyph_cell[static_cast<std::size_t>(cell_index(7, 2))] = ' ';
    v->page.style_cell[static_cast<std::size_t>(cell_index(7, 2))] = 1;
    clear_framebuffer(v->fb, 0x123456);
    draw_page_text(v->fb, v->font, v->page, v->input.active_skin, 0);
    struct Row {
        int view_row;
        bool opaque;
    };
    // Rows 31 and 32 are plain too, but near the lower end of the text area they are drawn as ink
    // only, like the row with a band.
    for (const Row r : {Row{1, true}, Row{5, false}, Row{7, true}, Row{30, true}, Row{31, false}, Row{32, false}}) {
        // Picture row 8 of the 12-row cell. There x 32 hits the ink of 'A' and x 36 its inside,
        // which tells a painted cell from a see-through one.
        const int y = 175 + 12 * r.view_row + 8;
        EXPECT_EQ(at(32, y), font_fixture::WHITE_INK) << "view row " << r.view_row;
        EXPECT_EQ(at(36, y), r.opaque ? 0u : 0x123456u) << "view row " << r.view_row;
    }
    EXPECT_EQ(at(45, 175 + 12 * 7 + 8), 0x123456u);  // a space keeps what is below
    // View row 0 with offset 12: only its glyph rows 6..11, y 193..198, and ink only.
    v->page.scroll_offset = 12;
    clear_framebuffer(v->fb, 0x123456);
    draw_page_text(v->fb, v->font, v->page, v->input.active_skin, 0);
    EXPECT_EQ(at(32, 192), 0x123456u);
    EXPECT_EQ(at(32, 193), font_fixture::WHITE_INK);
    // The inside of the 'A' keeps the background although the line is plain: a row cut by the
    // upper edge is not painted as whole cells.
    EXPECT_EQ(at(36, 198), 0x123456u);
}

TEST_F(Screen, TextBandEndsAtRow569ForGrungeAnd570ForCarbon) {
    page_of(40, 0xDB);  // solid blocks; view row 32 covers y 559..570
    // y 570 is the last pixel row of view row 32 (559 + 11), so the two skins differ by just that
    // row.
    for (int skin : {1, 2}) {
        v->input.active_skin = skin;
        clear_framebuffer(v->fb, 0);
        draw_page_text(v->fb, v->font, v->page, v->input.active_skin, 7);
        EXPECT_NE(at(32, 569), 0u);
        EXPECT_EQ(at(32, 570) != 0, skin == 2) << "skin " << skin;
    }
    // Rows past the page are not drawn, whatever the grid holds.
    page_of(20, 0xDB);
    clear_framebuffer(v->fb, 0);
    draw_page_text(v->fb, v->font, v->page, v->input.active_skin, 0);
    // Row 19 is the last of the 20 lines; the check below it lands in row 20, whose cells hold
    // blocks as well.
    EXPECT_NE(at(32, 175 + 12 * 19 + 5), 0u);
    EXPECT_EQ(at(32, 175 + 12 * 20 + 5), 0u);
}

TEST_F(Screen, LineBandsFollowTheOffsetAndTheirCodes) {
    page_of(40, 0);
    v->page.row_line_code[0] = '1';
    for (int offset : {0, 6, 12}) {
        v->page.scroll_offset = offset;
        clear_framebuffer(v->fb, 0);
        draw_line_bands(v->fb, v->page, v->screen, v->timing.anim_clock, 0);
        // The band of row 0 is centred on 175 + offset + 6, so offset 12 puts its white middle on
        // y 193 and its grey edge on y 192.
        EXPECT_EQ(at(20, 193), offset == 12 ? 0xFFFFFFu : 0u) << offset;
        EXPECT_EQ(at(20, 192), offset == 12 ? 0x888888u : 0u) << offset;
    }
    // Every rainbow band of a frame matches one drawn on its own, also after
    // the menu's rainbow rules of the same frame.
    v->timing.anim_clock = 1234.5;
    v->page.scroll_offset = 6;
    for (int row : {3, 9, 20}) v->page.row_line_code[static_cast<std::size_t>(row)] = '8';
    v->page.row_line_code[10] = 'x';  // not a number: no band
    clear_framebuffer(v->fb, 0);
    // Has to come before the bands: the check is that rainbow columns already drawn in this frame
    // do not shift the colours of those that follow.
    draw_menu(v->fb, v->font, v->content.menu, v->input, v->screen,
              v->timing.anim_clock);  // its rules take the first 508 rainbow columns of the frame
    draw_line_bands(v->fb, v->page, v->screen, v->timing.anim_clock, 0);
    // A second picture for the reference bands. It must be black elsewhere, because the comparison
    // runs over the full width and so also covers the columns beside a band.
    auto alone = std::make_unique<Framebuffer>();
    for (int row : {3, 9, 20}) {
        const int yc = 175 + 6 + 12 * row + 6;
        draw_line_band(*alone, 1234.5, yc, 20, 750, 8);
        for (int y = yc - 1; y <= yc + 1; ++y)
            for (int x = 0; x < 800; ++x) ASSERT_EQ(at(x, y), pixel_at(*alone, x, y)) << "row " << row << " " << x;
    }
    EXPECT_EQ(at(100, 175 + 6 + 12 * 10 + 6), 0u);
    for (int y : {57, 122}) {
        // The width counts the steps after the first column: 144 + 507 = 651 is the last one
        // drawn, hence 508 columns. The rules lie far above the bands already in this picture.
        draw_line_band(*alone, 1234.5, y, 144, 507, 8);
        for (int x = 144; x <= 651; ++x)
            for (int d = -1; d <= 1; ++d)
                ASSERT_EQ(at(x, y + d), pixel_at(*alone, x, y + d)) << "rule " << y << " " << x;
    }
}

TEST_F(Screen, ThumbTravelsOver361Pixels) {
    struct Case {
        int lines, top, skin, ty, left, right;
    };
    // The thumb's top is 195 + 361 x top / (lines - 33), rounded. For 1000 lines at 483 that is
    // 195 + 180.3, so 375; the last possible top line always gives 556.
    const Case cases[] = {
        {100, 0, 1, 195, 779, 787}, {100, 67, 1, 556, 779, 787},   {100, 67, 2, 556, 783, 792},
        {34, 1, 1, 556, 779, 787},  {1000, 483, 1, 375, 779, 787},
    };
    for (const Case& c : cases) {
        v->page.line_count = c.lines;
        v->page.top_line = c.top;
        v->input.active_skin = c.skin;
        clear_framebuffer(v->fb, 0);
        draw_scroll_bar(v->fb, v->page, v->screen, v->input.active_skin);
        const auto lit = [&](int x, int y) { return at(x, y) != 0; };
        // The thumb is 20 pixels high. Its corners must be lit and the pixels just outside dark,
        // which pins down both place and size.
        EXPECT_TRUE(lit(c.left, c.ty) && lit(c.right, c.ty + 19)) << c.lines << " " << c.top;
        EXPECT_FALSE(lit(c.left - 1, c.ty) || lit(c.right + 1, c.ty)) << c.lines << " " << c.top;
        EXPECT_FALSE(lit(c.left, c.ty - 1) || lit(c.left, c.ty + 20)) << c.lines << " " << c.top;
    }
    // 33 lines fit the view, so there is nothing to scroll and no thumb is drawn.
    v->page.line_count = 33;
    clear_framebuffer(v->fb, 0);
    draw_scroll_bar(v->fb, v->page, v->screen, v->input.active_skin);
    for (uint32_t p : v->fb.pixels) ASSERT_EQ(p, 0u);
}

TEST_F(Screen, DragMapsTheBarOver352PixelsAndOutlivesLeavingIt) {
    struct Step {
        int lines, skin, x, y, button;
        int top, drag, cursor;
    };
    // The steps build on each other: top line and drag carry over, so their order matters. The
    // release in step 6 is what lets step 7 show that a press beside the bar starts no drag.
    const Step steps[] = {
        {100, 1, 780, 300, 0, 10, 0, 2},                                   // hover
        {100, 1, 780, 560, 1, 67, 1, 1},                                   // round(360 x 68 / 352) = 70, clamped
        {100, 1, 780, 200, 1, 0, 1, 1},  {100, 1, 100, 380, 1, 35, 1, 1},  // off the bar, still dragging
        {100, 1, 100, 100, 1, 0, 1, 1},                                    // above the bar: clamped to 0
        {100, 1, 100, 380, 0, 0, 0, 1},                                    // released: the drag ends
        {100, 2, 780, 300, 1, 0, 0, 1},                                    // Carbon's bar starts right of x 780
        {100, 2, 781, 380, 1, 35, 1, 1}, {33, 1, 780, 560, 1, 0, 1, 1},    // a page that fits stays at the top
    };
    int n = 0;
    for (const Step& s : steps) {
        v->page.line_count = s.lines;
        // Only the first step sets the top line; from then on it is whatever the drag left.
        if (n == 0) v->page.top_line = 10;
        v->input.active_skin = s.skin;
        v->input.mouse_button = s.button;
        mouse(s.x, s.y);
        // Reset before each step, so the 2 of the hover cannot pass for a result of the next step.
        v->screen.cursor_shape = 1;
        update_scroll_bar(v->screen, v->page, v->input);
        ++n;
        EXPECT_EQ(v->page.top_line, s.top) << "step " << n;
        EXPECT_EQ(v->screen.scroll_drag, s.drag) << "step " << n;
        EXPECT_EQ(v->screen.cursor_shape, s.cursor) << "step " << n;
    }
}

TEST_F(Screen, ScrollGlowRisesAndFallsByFive) {
    v->page.line_count = 100;
    mouse(780, 300);
    // At 5 a call, 25 calls reach 125; the other five show that it stays there. Two calls off the
    // bar then take it to 115.
    for (int k = 0; k < 30; ++k) update_scroll_bar(v->screen, v->page, v->input);
    EXPECT_EQ(v->screen.scroll_glow, 125);
    mouse(100, 300);
    update_scroll_bar(v->screen, v->page, v->input);
    update_scroll_bar(v->screen, v->page, v->input);
    EXPECT_EQ(v->screen.scroll_glow, 115);
}

TEST_F(Screen, CursorIsDrawnOnlyWhereItFits) {
    struct Case {
        int x, y, shape;
        bool drawn;
        uint32_t tip;
    };
    // The position is that of the arrow's upper left pixel. Both axes are refused at 792, and x is
    // also refused at 0.
    const Case cases[] = {
        {100, 100, 1, true, 0x111133}, {789, 589, 1, true, 0x111133}, {100, 100, 2, true, 0x221100},
        {0, 100, 1, false, 0},         {792, 100, 1, false, 0},       {100, 592, 1, false, 0},
    };
    for (const Case& c : cases) {
        clear_framebuffer(v->fb, 0x0A0A0A);
        v->screen.cursor_shape = c.shape;
        draw_cursor(v->fb, v->screen, v->cursors, c.x, c.y);
        if (!c.drawn) {
            // A refused cursor must leave the whole picture alone, not just the place where it
            // would have been.
            for (uint32_t p : v->fb.pixels) ASSERT_EQ(p, 0x0A0A0Au) << c.x << "," << c.y;
            continue;
        }
        EXPECT_EQ(at(c.x, c.y), c.tip);
        EXPECT_EQ(at(c.x + 10, c.y), 0x0A0A0Au);  // transparent corner
        EXPECT_EQ(at(c.x + 6, c.y + 10), c.shape == 1 ? 0x111133u : 0x221100u);
    }
}

TEST_F(Screen, CursorAtTheEdgeOfItsRangeStaysOnTheScreen) {
    // (791, 591) passes the position test, but the arrow would reach x 801 and y 601.
    clear_framebuffer(v->fb, 0x0A0A0A);
    // A copy from before the draw, to compare with afterwards: rows 600 and 601 of the arrow would
    // lie past the end of the picture.
    const Random before = v->random;
    draw_cursor(v->fb, v->screen, v->cursors, 791, 591);
    int inside = 0;
    for (int row = 0; row < 11; ++row)
        for (int col = 0; col < 11; ++col)
            inside += v->cursors.normal[row][col] != 0 && 791 + col < 800 && 591 + row < 600;
    int changed = 0;
    // Counts over the whole picture, so a pixel that ran past x 799 and landed at the start of the
    // next row would be counted too and break the equality.
    for (uint32_t p : v->fb.pixels) changed += p != 0x0A0A0A;
    EXPECT_EQ(changed, inside);
    EXPECT_EQ(at(791, 591), 0x111133u);
    EXPECT_EQ(v->random.state, before.state);  // what follows the picture is untouched
}

}  // namespace
