// The note bars: which notes push which bars, and how a bar is drawn.
#include <gtest/gtest.h>

#include <memory>

#include "music/music.h"
#include "music/xm_player.h"
#include "music_fixture.h"
#include "render/framebuffer.h"
#include "support/scripted_platform.h"

namespace {

using music_fixture::XmSong;

TEST(SpectrumBars, NotesFortySixToEightyThreePushTheirBarByFourAndNeighboursByThree) {
    scripted::reset();
    // The channels strike these notes on the row being heard.
    XmSong song;
    song.channels = 6;
    song.patterns.push_back(std::vector<uint8_t>(static_cast<std::size_t>(song.rows * song.channels), 0));
    const uint8_t struck[] = {46, 45, 84, music_fixture::XM_KEY_OFF, 83, 0};
    for (int c = 0; c < 6; ++c) song.patterns[0][static_cast<std::size_t>(c)] = struck[c];
    song.orders = {0};
    const std::vector<uint8_t> image = music_fixture::xm_image(song);
    XmPlayer xm;
    ASSERT_EQ(xm_load_from_memory(xm, image.data(), image.size()), 1);
    ASSERT_EQ(xm_play(xm), 1);

    Music music;
    reset_bars(music);
    music.song_channels = xm_channel_count(xm);
    bump_bars(music, xm);
    double expected[BAR_COUNT];
    for (double& e : expected) e = 147;
    expected[0] = 144, expected[1] = 143, expected[2] = 144;     // note 46
    expected[37] = 144, expected[38] = 143, expected[39] = 144;  // note 83
    for (int i = 0; i < BAR_COUNT; ++i) EXPECT_EQ(music.bar_top[i], expected[i]) << "bar " << i;

    bump_bars(music, xm);  // the same row heard in the next frame pushes again
    EXPECT_EQ(music.bar_top[1], 139);
    xm_free(xm);
}

constexpr uint32_t MARK = 0x5A5A5A;

TEST(SpectrumBars, DrawSinksClampsAndPaintsRowsDownToTheBase) {
    struct Case {
        double top;
        int skin;
        double top_after;
        int first_row;  // first Grunge row drawn, 0 for none
        const char* what;
    } cases[] = {
        {100, 1, 133, 133, "pushed far above the ceiling: drawn from 133"},
        {131, 1, 133, 133, "at the ceiling"},
        {145, 1, 147, 147, "one push of 4 from rest shows one row"},
        {147, 1, 149, 0, "at the base: sinks out of sight"},
        {149, 1, 149, 0, "at rest"},
        {100, 2, 133, 133, "Carbon: the same rows two lower"},
    };
    Music music;
    auto fb = std::make_unique<Framebuffer>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (uint32_t& p : fb->pixels) p = MARK;
        for (double& top : music.bar_top) top = 160;  // out of sight
        const int bar = 7;
        music.bar_top[bar] = c.top;
        sink_bars(music);
        draw_bars(*fb, music, c.skin);
        EXPECT_EQ(music.bar_top[bar], c.top_after);

        const int shift = c.skin == 1 ? 0 : 2;
        const uint32_t* ramp = skin_look(c.skin).bar_ramp;  // from row 133
        const int left = 157 + 12 * bar;
        int painted = 0;
        for (int y = 120; y < 160; ++y) {
            const int row = y - shift;  // the Grunge row this screen row shows
            const bool inside = c.first_row != 0 && row >= c.first_row && row <= 147;
            for (int x = left - 12; x < left + 24; ++x) {
                const bool column = x >= left + 1 && x <= left + 11;
                const uint32_t want = inside && column ? ramp[row - 133] : MARK;
                ASSERT_EQ(pixel_at(*fb, x, y), want) << "x " << x << " y " << y;
                painted += inside && column;
            }
        }
        EXPECT_EQ(painted, c.first_row ? (148 - c.first_row) * 11 : 0);
    }
    // The ramps: black at the top two rows, then warm (Grunge) or cool (Carbon) down to the base.
    const uint32_t* grunge = skin_look(1).bar_ramp;
    const uint32_t* carbon = skin_look(2).bar_ramp;
    EXPECT_EQ(grunge[134 - 133], 0u);
    EXPECT_EQ(grunge[135 - 133], 0xEEBB33u);
    EXPECT_EQ(carbon[135 - 133], 0x33BBEEu);
    EXPECT_EQ(carbon[146 - 133], 0x111133u);
    EXPECT_EQ(grunge[147 - 133], 0x221111u);
    EXPECT_EQ(carbon[148 - 133], 0x111122u);
    EXPECT_EQ(skin_look(3).bar_ramp, carbon);  // any other value is Carbon
}

}  // namespace
