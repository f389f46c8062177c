// The one-line song scroller: the skin hint and the current song's credit,
// moving one pixel left per frame in a 56-character clip window.
#include "music/music.h"
#include "render/font.h"
#include "render/skin.h"

void draw_song_scroller(Framebuffer& fb, const Font& font, const Music& m, std::string_view text, int active_skin) {
    const auto start = static_cast<std::size_t>(m.song_scroll_index - 1);
    const std::string_view window = start < text.size() ? text.substr(start, SCROLLER_CHARS) : std::string_view{};
    const int y = skin_look(active_skin).song_scroller_top;
    draw_text(fb, font, window, SCROLLER_LEFT - static_cast<int>(m.song_scroll_pos), y, MENU_CLIP_LEFT, MENU_CLIP_RIGHT,
              MENU_CLIP_TOP, MENU_CLIP_BOTTOM, 2, 2);
}

void advance_song_scroller(Music& m, std::string_view text) {
    m.song_scroll_pos += 1;
    // One 9-pixel character per step; the very first, starting from 0, takes 10 frames.
    if (m.song_scroll_pos > 9) {
        m.song_scroll_index += 1;
        if (m.song_scroll_index > static_cast<int>(text.size())) m.song_scroll_index = 1;
        m.song_scroll_pos -= 9;
    }
}

std::string_view song_scroll_text(const Music& music, const IntroTexts& texts) {
    const int song = music.current_song >= 1 && music.current_song <= 4 ? music.current_song : 1;
    return texts.song_scroll_texts[song];
}
