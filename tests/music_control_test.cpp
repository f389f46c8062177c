// The reader's music through its controls: start_song, MUTE and MUSIC n, the
// scroller after a song switch, and the two players across the whole run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/assets.h"
#include "base/platform.h"
#include "app/veldrane.h"
#include "font_fixture.h"
#include "music_fixture.h"
#include "support/scripted_platform.h"
#include "support/run_steps.h"

namespace {

using music_fixture::XmSong;

// Song n: channel 0 plays 12 n + row + 1, so a note names the song and the row.
std::vector<uint8_t> song_image(int n, int channels) {
    // The channel count has to be set before column() runs, since it lays out cells by song.rows
    // and song.channels.
    XmSong song;
    song.channels = channels;
    std::vector<uint8_t> notes;
    // Song 1 starts at note 13, song 2 at 25 and song 3 at 37. The highest note is song 4's row
    // 15, 48 + 15 + 1 = 64, well below the key-off value 97.
    for (int r = 0; r < song.rows; ++r) notes.push_back(static_cast<uint8_t>(12 * n + r + 1));
    song.patterns = {music_fixture::column(song, notes)};
    song.orders = {0};
    return music_fixture::xm_image(song);
}

// A cell holds the instrument in its high byte and the note in its low byte: song 1's first row
// reads 0x010D, and the mask leaves 13.
int heard_note(const Veldrane& v) { return xm_pattern_cell(v.xm, 0) & 0xFF; }

void play_for(double seconds) {
    // The 1e-9 margin keeps rounding in the summed steps from adding one step too many; 0.5 gives
    // exactly five.
    for (double t = 0; t < seconds - 1e-9; t += 0.1) scripted::advance_clock(0.1);
}

struct MusicControl : ::testing::Test {
    std::unique_ptr<Veldrane> v = std::make_unique<Veldrane>();
    // Owns the bytes that music.xm_images points into, so it has to live as long as the songs are
    // in use. Slot 0 stays empty so that the index is the song number.
    std::vector<uint8_t> images[5];

    void SetUp() override {
        scripted::reset();
        start_up(*v);
        // Song 2 alone has six channels, so a switch to it also shows in song_channels.
        for (int n = 1; n <= 4; ++n) use_image(n, song_image(n, n == 2 ? 6 : 4));
    }
    void TearDown() override { shut_down(*v); }

    void use_image(int n, std::vector<uint8_t> image) {
        // The pointer and size are taken after the move, from the vector that keeps the bytes.
        // Refilling a slot drops its earlier bytes, so both must be set again.
        images[n] = std::move(image);
        v->music.xm_images[n] = images[n].data();
        v->music.xm_sizes[n] = static_cast<int32_t>(images[n].size());
    }
    // One press and release of button i on the Grunge skin, as a reader frame sees it.
    void click(int i) {
        const ButtonRect& r = v->buttons.button_rect[0][i];
        v->input.mouse_x = r.x + r.w / 2;
        v->input.mouse_y = r.y + r.h / 2;
        v->input.mouse_button = 1;
        v->input.click_latch = 0;
        // The handler runs once, with the button down. The release only resets the fields, so that
        // the next click starts from the same state.
        handle_buttons(*v);
        v->input.mouse_button = 0;
        v->input.click_latch = 0;
    }
    int* selected() { return v->buttons.button_selected; }
};

TEST_F(MusicControl, StartSongReplacesTheModuleAndAFailedLoadLeavesNone) {
    start_song(v->music, v->xm, 1);
    EXPECT_EQ(v->music.song_channels, 4);
    EXPECT_TRUE(scripted::stream(1).open);
    EXPECT_EQ(heard_note(*v), 13);

    start_song(v->music, v->xm, 2);
    EXPECT_FALSE(scripted::stream(1).open) << "the previous song stopped";
    EXPECT_TRUE(scripted::stream(2).open);
    EXPECT_EQ(v->music.song_channels, 6);
    EXPECT_EQ(heard_note(*v), 25);

    // 900 equal bytes carry no XM header, so the load of song 3 fails while song 2 is still
    // playing.
    use_image(3, std::vector<uint8_t>(900, 0xEE));
    start_song(v->music, v->xm, 3);
    EXPECT_FALSE(scripted::stream(2).open);
    EXPECT_EQ(scripted::streams_opened(), 2) << "nothing to play";
    EXPECT_EQ(v->music.song_channels, 0);
    EXPECT_EQ(xm_channel_count(v->xm), 0);
    spectrum_frame(v->fb, v->music, v->xm, v->input.active_skin);  // reads no channel of a module that is not there
    // 149 is where a bar rests; with no channels nothing pushes one up.
    for (double top : v->music.bar_top) EXPECT_EQ(top, 149);
}

TEST_F(MusicControl, MuteStopsMuteAgainRestartsAndMusicWhileMutedUnmutes) {
    start_song(v->music, v->xm, 1);
    ASSERT_EQ(selected()[BUTTON_MUSIC_1], 1);
    // A row lasts 0.12 s, so 0.5 s is 4.17 rows and row 4 is heard.
    play_for(0.5);
    EXPECT_EQ(heard_note(*v), 13 + 4) << "row 4 half a second in";

    click(BUTTON_MUTE);
    EXPECT_EQ(selected()[BUTTON_MUTE], 1);
    EXPECT_FALSE(scripted::stream(1).open) << "silent at once";
    click(BUTTON_MUTE);
    EXPECT_EQ(selected()[BUTTON_MUTE], 0);
    EXPECT_TRUE(scripted::stream(2).open);
    EXPECT_EQ(heard_note(*v), 13) << "the same song from order 0, row 0";

    click(BUTTON_MUTE);
    v->music.song_scroll_index = 80;  // in the middle of song 1's credit
    v->music.song_scroll_pos = 4;
    click(BUTTON_MUSIC_1 + 2);
    EXPECT_EQ(selected()[BUTTON_MUTE], 0) << "MUSIC n un-mutes";
    EXPECT_EQ(selected()[BUTTON_MUSIC_1], 0);
    EXPECT_EQ(selected()[BUTTON_MUSIC_1 + 2], 1);
    EXPECT_EQ(v->music.current_song, 3);
    EXPECT_TRUE(scripted::stream(3).open);
    EXPECT_EQ(heard_note(*v), 37) << "song 3 from its beginning";

    click(BUTTON_MUSIC_1 + 2);
    EXPECT_EQ(scripted::streams_opened(), 3) << "the song already chosen: nothing";
    // Choosing the current song does nothing, so only a change of song lifts the mute.
    click(BUTTON_MUTE);
    click(BUTTON_MUSIC_1 + 2);
    EXPECT_EQ(selected()[BUTTON_MUTE], 1) << "nor while muted";
    EXPECT_EQ(scripted::streams_opened(), 3);
}

TEST_F(MusicControl, SongSwitchRestartsTheScrollerWindowWithItsPixelOffset) {
    font_fixture::build(v->font);
    start_song(v->music, v->xm, 1);
    v->music.song_scroll_index = 80;
    v->music.song_scroll_pos = 4;
    click(BUTTON_MUSIC_1 + 2);
    EXPECT_EQ(v->music.song_scroll_index, 1);
    EXPECT_EQ(v->music.song_scroll_pos, 4);

    // Song 3's own credit follows the common hint (65 spaces and 74 characters).
    int frames = 0;
    // The index counts characters from 1, so 140 puts the 140th character, at offset 139 = 65 +
    // 74, first in the window.
    while (v->music.song_scroll_index < 140) {
        advance_song_scroller(v->music, song_scroll_text(v->music, v->content.texts));
        ++frames;
    }
    // From offset 4 the first step takes 6 frames and reaches index 2 at offset 1; the 138 steps
    // on to 140 take 9 each, 1248 frames in all.
    EXPECT_EQ(frames, (10 - 4) + 138 * 9) << "the offset carried over into the first step";
    const std::string& text = v->content.texts.song_scroll_texts[3];
    const int x = 146 - static_cast<int>(v->music.song_scroll_pos);
    auto expected = std::make_unique<Framebuffer>();
    // Row 123 is the Grunge row, so the comparison relies on that skin being active.
    draw_text(*expected, v->font, std::string_view(text).substr(139, 58), x, 123, 146, 649, 40, 145, 2, 2);
    // Without this check two blank pictures would compare equal and the test would pass with no
    // text drawn.
    ASSERT_TRUE(std::any_of(expected->pixels, expected->pixels + SCREEN_PIXELS, [](uint32_t p) { return p != 0; }));
    clear_framebuffer(v->fb, 0);
    draw_song_scroller(v->fb, v->font, v->music, song_scroll_text(v->music, v->content.texts), v->input.active_skin);
    EXPECT_TRUE(std::equal(v->fb.pixels, v->fb.pixels + SCREEN_PIXELS, expected->pixels)) << "song 3's credit";
}

// The real program's sound: a mono SID stream in the intro that ends when the
// reader starts, then a stereo XM stream in the reader, both heard.
TEST(MusicRun, IntroPlaysSidAndTheReaderPlaysXm) {
    if (asset_sid_1_size == 0 || asset_xm_1_size == 0) GTEST_SKIP() << "the music assets are placeholders";
    scripted::reset();
    scripted::set_frame_limit(800);
    bool sid_in_intro = false, sid_closed_in_reader = false, xm_in_reader = false;
    // The stream states are noted during the run, because by its end the streams are closed.
    // Frames 190 and 590 each lie ten frames before an Escape tap.
    scripted::on_present([&](int frame, const uint32_t*) {
        if (frame == 190)
            sid_in_intro = scripted::streams_opened() == 1 && scripted::stream(1).open && !scripted::stream(1).paused;
        if (frame == 590) {
            // The stream opened last, whatever its number.
            const scripted::StreamRecord xm = scripted::stream(scripted::streams_opened());
            sid_closed_in_reader = !scripted::stream(1).open;
            xm_in_reader = xm.open && !xm.paused && xm.channels == 2;
        }
    });
    scripted::tap_key(200, VK_ESCAPE);
    scripted::tap_key(600, VK_ESCAPE);
    EXPECT_EQ(scripted::run(), 0);
    EXPECT_TRUE(sid_in_intro);
    EXPECT_TRUE(sid_closed_in_reader);
    EXPECT_TRUE(xm_in_reader);
    const scripted::StreamRecord sid = scripted::stream(1), xm = scripted::stream(2);
    EXPECT_EQ(sid.channels, 1);
    // Counts samples beyond 300 either way, so silence or faint noise does not pass as music.
    auto loud = [](const std::vector<int16_t>& s) {
        int n = 0;
        for (int16_t x : s) n += std::abs(x) > 300;
        return n;
    };
    EXPECT_GT(loud(sid.played), 1000);
    EXPECT_GT(loud(xm.played), 1000);
    EXPECT_FALSE(xm.open) << "stopped at shutdown";
}

}  // namespace
