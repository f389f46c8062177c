// The song scroller's window: one pixel per frame, one character per nine,
// the end of the text, and the row by skin.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "font_fixture.h"
#include "music/music.h"
#include "render/font.h"
#include "render/framebuffer.h"

namespace {

struct SongScroller : ::testing::Test {
    Font font;
    Music music;
    std::unique_ptr<Framebuffer> fb = std::make_unique<Framebuffer>();
    std::unique_ptr<Framebuffer> expected = std::make_unique<Framebuffer>();
    void SetUp() override { font_fixture::build(font); }

    // Draws one scroller frame and checks it shows `window` at the pixel offset it had.
    void expect_frame(std::string_view text, std::string_view window, int skin) {
        const int x = 146 - static_cast<int>(music.song_scroll_pos);
        clear_framebuffer(*expected, 0);
        draw_text(*expected, font, window, x, skin == 1 ? 123 : 124, 146, 649, 40, 145, 2, 2);
        clear_framebuffer(*fb, 0);
        draw_song_scroller(*fb, font, music, text, skin);
        advance_song_scroller(music, text);
        ASSERT_TRUE(std::equal(fb->pixels, fb->pixels + SCREEN_PIXELS, expected->pixels))
            << "window '" << window << "' at x " << x;
    }
};

// The fixture font draws these four differently (style 2): 'A' as its bottom
// row, 'B' solid in another colour, 'C' solid, the space blank; the order is
// irregular so that no two windows look alike. The text ends in "CA".
std::string sample_text(int length) {
    std::string s;
    for (int i = 0; i < length; ++i) s += "AB C"[(i * i + 3 * i) % 7 % 4];
    s[s.size() - 2] = 'C';
    s.back() = 'A';
    return s;
}

TEST_F(SongScroller, MovesOnePixelPerFrameAndOneCharacterEveryNine) {
    const std::string text = sample_text(100);
    // (frame, index before it, offset before it): the first character takes 10 frames.
    struct Step {
        int frame, index, pos;
    } steps[] = {{0, 1, 0}, {1, 1, 1}, {9, 1, 9}, {10, 2, 1}, {18, 2, 9}, {19, 3, 1}, {28, 4, 1}};
    int frame = 0;
    for (const Step& s : steps) {
        for (; frame < s.frame; ++frame) advance_song_scroller(music, text);
        EXPECT_EQ(music.song_scroll_index, s.index) << "frame " << s.frame;
        EXPECT_EQ(music.song_scroll_pos, s.pos) << "frame " << s.frame;
    }
    expect_frame(text, std::string_view(text).substr(3, 58), 1);  // 58 characters from the fourth
    ASSERT_TRUE(std::any_of(fb->pixels, fb->pixels + SCREEN_PIXELS, [](uint32_t p) { return p != 0; }));
    expect_frame(text, std::string_view(text).substr(3, 58), 2);  // Carbon: one row lower
}

TEST_F(SongScroller, TheLastCharacterAloneThenBackToTheFirst) {
    const std::string text = sample_text(70);
    music.song_scroll_index = 70;
    music.song_scroll_pos = 5;
    expect_frame(text, "A", 1);
    for (int i = 0; i < 3; ++i) advance_song_scroller(music, text);
    EXPECT_EQ(music.song_scroll_index, 70);
    expect_frame(text, "A", 1);  // offset 9: the step past the end comes after it
    EXPECT_EQ(music.song_scroll_index, 1);
    EXPECT_EQ(music.song_scroll_pos, 1);
    expect_frame(text, std::string_view(text).substr(0, 58), 1);
}

}  // namespace
