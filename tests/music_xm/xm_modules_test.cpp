// The four committed reader modules: that they are what their sources say,
// that both players read them alike, and that they play well together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "credits.h"
#include "facts.h"
#include "xm_test_util.h"
#include "xm_write.h"
#include "xmt_parse.h"

#ifdef HAVE_LIBXMP
#include <xmp.h>
#endif

namespace {

constexpr int SONG_COUNT = 4;
// Channel layout of every song: drums, bass, harmony (arpeggio or pad), lead.
constexpr int HARMONY_CHANNEL = 2, LEAD_CHANNEL = 3;

struct SongFiles {
    std::string name;
    xmt::Song song;
    std::vector<std::uint8_t> xm;
};

const SongFiles& song_files(int n) {
    static std::map<int, SongFiles> files;
    auto it = files.find(n);
    if (it == files.end()) {
        const std::string base = std::string(XM_ASSET_DIR) + "/song" + std::to_string(n);
        const std::string name = "song" + std::to_string(n) + ".xmt";
        it = files.emplace(n, SongFiles{name, xmt::parse_xmt(read_text(base + ".xmt"), name), read_bytes(base + ".xm")})
                 .first;
    }
    return it->second;
}

int u16_at(const std::vector<std::uint8_t>& b, std::size_t at) { return b[at] | b[at + 1] << 8; }

class Module : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Songs, Module, ::testing::Range(1, SONG_COUNT + 1),
                         [](const auto& p) { return "song" + std::to_string(p.param); });

TEST_P(Module, RegeneratesToTheCommittedBytes) {
    const SongFiles& f = song_files(GetParam());
    const auto credits = music_io::parse_credits(read_text(XM_CREDITS), "credits.txt");
    EXPECT_TRUE(xmt::write_xm(f.song, credits) == f.xm)
        << f.name << ": the committed module is stale; rebuild target xm_modules";
}

// The header fields the reader relies on, read from the raw file.
TEST_P(Module, HeaderHasTheReaderModuleProfile) {
    const auto& b = song_files(GetParam()).xm;
    ASSERT_GT(b.size(), 336u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 17), "Extended Module: ");
    EXPECT_EQ(u16_at(b, 58), 0x0104);                     // version
    EXPECT_EQ(u16_at(b, 60) | u16_at(b, 62) << 16, 276);  // header size
    EXPECT_EQ(u16_at(b, 66), 0);                          // restart position
    EXPECT_EQ(u16_at(b, 68), 4);                          // channels
    EXPECT_EQ(u16_at(b, 72), 31);                         // instruments
    EXPECT_EQ(u16_at(b, 74), 0);                          // flags: Amiga frequency table
    EXPECT_EQ(u16_at(b, 76), 6);                          // tempo
    EXPECT_EQ(u16_at(b, 78), 125);                        // BPM
    EXPECT_LT(b.size(), 200u * 1024);
    const auto credits = music_io::parse_credits(read_text(XM_CREDITS), "credits.txt");
    const std::string title = music_io::credit(credits, "xm." + std::to_string(GetParam()), "test");
    EXPECT_EQ(std::string(b.begin() + 17, b.begin() + 37), xmt::fixed_width(title, 20));
    EXPECT_EQ(std::string(b.begin() + 38, b.begin() + 58),
              xmt::fixed_width(music_io::credit(credits, "composer_handle", "test"), 20));
}

TEST_P(Module, LibopenmptReadsWhatTheSourceSays) {
    const SongFiles& f = song_files(GetParam());
    openmpt::module m(f.xm);
    ASSERT_EQ(m.get_num_channels(), f.song.channels);
    ASSERT_EQ(m.get_num_patterns(), static_cast<int>(f.song.patterns.size()));
    ASSERT_EQ(m.get_num_orders(), static_cast<int>(f.song.orders.size()));
    for (int o = 0; o < m.get_num_orders(); ++o) EXPECT_EQ(m.get_order_pattern(o), f.song.orders[o]);
    int differences = 0;
    for (int p = 0; p < m.get_num_patterns(); ++p) {
        const xmt::Pattern& want = f.song.patterns[static_cast<std::size_t>(p)];
        ASSERT_EQ(m.get_pattern_num_rows(p), want.rows);
        for (int row = 0; row < want.rows; ++row)
            for (int ch = 0; ch < f.song.channels; ++ch) {
                const bool same = openmpt_cell(m, p, row, ch) == want.at(row, ch, f.song.channels);
                if (!same && ++differences <= 5)
                    ADD_FAILURE() << want.name << " row " << row << " channel " << ch << " reads back as "
                                  << m.format_pattern_row_channel(p, row, ch);
            }
    }
    EXPECT_EQ(differences, 0);
    EXPECT_EQ(m.get_current_speed(), 6);
    EXPECT_EQ(m.get_current_tempo(), 125);
}

#ifdef HAVE_LIBXMP
// libxmp keys notes as libopenmpt does (C-0 of the file is its 13) and keeps
// key-off as 0x81. It may append one empty pattern of its own.
TEST_P(Module, LibxmpReadsTheSameChannelsOrdersAndPatterns) {
    const SongFiles& f = song_files(GetParam());
    openmpt::module m(f.xm);
    xmp_context ctx = xmp_create_context();
    ASSERT_EQ(xmp_load_module_from_memory(ctx, f.xm.data(), static_cast<long>(f.xm.size())), 0);
    xmp_module_info info;
    xmp_get_module_info(ctx, &info);
    const xmp_module& x = *info.mod;
    EXPECT_EQ(x.chn, m.get_num_channels());
    ASSERT_EQ(x.len, m.get_num_orders());
    for (int o = 0; o < x.len; ++o) EXPECT_EQ(x.xxo[o], m.get_order_pattern(o));
    ASSERT_GE(x.pat, m.get_num_patterns());
    EXPECT_EQ(x.ins, 31);
    int differences = 0;
    for (int p = 0; p < m.get_num_patterns(); ++p)
        for (int row = 0; row < m.get_pattern_num_rows(p); ++row)
            for (int ch = 0; ch < x.chn; ++ch) {
                const xmp_event& e = x.xxt[x.xxp[p]->index[ch]]->event[row];
                const int note = e.note == XMP_KEY_OFF ? 255 : e.note;
                const bool same =
                    note == m.get_pattern_row_channel_command(p, row, ch, openmpt::module::command_note) &&
                    e.ins == m.get_pattern_row_channel_command(p, row, ch, openmpt::module::command_instrument);
                if (!same && ++differences <= 5)
                    ADD_FAILURE() << "pattern " << p << " row " << row << " channel " << ch;
            }
    EXPECT_EQ(differences, 0);
    xmp_release_module(ctx);
    xmp_free_context(ctx);
}
#endif

// The reader's note bars are driven by notes 46..83; melody and harmony stay
// there, and over a whole song every bar 1..38 is pushed at least once.
TEST_P(Module, MelodyAndHarmonyLightTheWholeRowOfBars) {
    const xmt::Song& s = song_files(GetParam()).song;
    int struck = 0, in_range = 0;
    std::vector<bool> pushed(40, false);
    for (int index : s.orders) {
        const xmt::Pattern& p = s.patterns[static_cast<std::size_t>(index)];
        for (int row = 0; row < p.rows; ++row)
            for (int ch = 0; ch < s.channels; ++ch) {
                const int note = p.at(row, ch, s.channels).note;
                if (note < 1 || note > 96) continue;
                const int bar = note - 45;
                if (bar >= 1 && bar <= 38)
                    for (int b = bar - 1; b <= bar + 1; ++b) pushed[static_cast<std::size_t>(b)] = true;
                if (ch != HARMONY_CHANNEL && ch != LEAD_CHANNEL) continue;
                ++struck;
                in_range += bar >= 1 && bar <= 38;
            }
    }
    EXPECT_GE(in_range * 10, struck * 9) << in_range << " of " << struck << " melody notes in 46..83";
    for (int b = 1; b <= 38; ++b) EXPECT_TRUE(pushed[static_cast<std::size_t>(b)]) << "bar " << b << " never moves";
}

// The bars must not sink to rest for a whole bar anywhere, quiet intros and
// breaks included: every bar of every played pattern strikes a note 46..83.
TEST_P(Module, EveryBarOfTheSongMovesTheNoteBars) {
    const xmt::Song& s = song_files(GetParam()).song;
    for (int index : s.orders) {
        const xmt::Pattern& p = s.patterns[static_cast<std::size_t>(index)];
        for (int bar = 0; bar * s.bar_rows < p.rows; ++bar) {
            bool moves = false;
            for (int row = bar * s.bar_rows; row < std::min(p.rows, (bar + 1) * s.bar_rows); ++row)
                for (int ch = 0; ch < s.channels; ++ch) {
                    const int note = p.at(row, ch, s.channels).note;
                    moves = moves || (note >= 46 && note <= 83);
                }
            EXPECT_TRUE(moves) << p.name << " bar " << bar + 1;
        }
    }
}

// Renders a whole song once through libopenmpt, the reader's player.
struct Render {
    double seconds = 0;
    double peak = 0;         // largest sample magnitude, 1.0 = full scale
    double rms_db = 0;       // over the whole song
    double longest_gap = 0;  // seconds of silence after the first sound
    music_facts::Levels levels;
};

Render render(int n) {
    openmpt::module m(song_files(n).xm);
    constexpr int RATE = 44100, BLOCK = 441;  // 10 ms blocks
    std::vector<float> buf(2 * BLOCK), all;
    Render r;
    double sum = 0;
    long frames = 0;
    bool started = false;
    int quiet_blocks = 0, longest = 0;
    for (;;) {
        const std::size_t got = m.read_interleaved_stereo(RATE, BLOCK, buf.data());
        if (got == 0) break;
        double block_peak = 0;
        for (std::size_t i = 0; i < 2 * got; ++i) {
            const double v = buf[i];
            block_peak = std::max(block_peak, std::fabs(v));
            sum += v * v;
        }
        all.insert(all.end(), buf.begin(), buf.begin() + static_cast<long>(2 * got));
        frames += static_cast<long>(got);
        r.peak = std::max(r.peak, block_peak);
        const bool quiet = block_peak < 0.001;  // -60 dBFS
        started = started || !quiet;
        quiet_blocks = started && quiet ? quiet_blocks + 1 : 0;
        longest = std::max(longest, quiet_blocks);
    }
    r.seconds = static_cast<double>(frames) / RATE;
    r.rms_db = 10 * std::log10(sum / (2.0 * static_cast<double>(frames)));
    r.longest_gap = longest * BLOCK / double(RATE);
    r.levels = music_facts::measure(all, 2, RATE);
    return r;
}

const Render& rendered(int n) {
    static std::map<int, Render> all;
    auto it = all.find(n);
    if (it == all.end()) it = all.emplace(n, render(n)).first;
    return it->second;
}

TEST_P(Module, PlaysTwoToFourMinutesWithoutClippingOrGaps) {
    const Render& r = rendered(GetParam());
    EXPECT_GE(r.seconds, 120.0);
    EXPECT_LE(r.seconds, 240.0);
    EXPECT_LT(r.peak, 0.99);
    EXPECT_LE(r.longest_gap, 2.0);
}

// Tracker music breathes: quiet intros and breaks against full choruses
// (a loudness range of several LU, not the 2 to 4 of a song at one level),
// and channels panned apart (side a few dB below mid, not -20 dB of mono).
TEST_P(Module, HasTheDynamicsAndStereoOfTrackerMusic) {
    const music_facts::Levels& l = rendered(GetParam()).levels;
    EXPECT_GE(l.loudness_range_lu, 5.0);
    EXPECT_LE(l.loudness_range_lu, 14.0);
    EXPECT_GE(l.side_to_mid_db, -15.0);
    EXPECT_LE(l.side_to_mid_db, -6.0);
    EXPECT_LT(l.peak_db, -1.0);
}

// After its last order a song goes on at order 0, row 0, at the start tempo.
TEST_P(Module, LoopsBackToItsFirstOrder) {
    openmpt::module m(song_files(GetParam()).xm);
    m.set_repeat_count(-1);
    const double length = m.get_duration_seconds();
    m.set_position_seconds(length - 0.5);
    std::vector<float> buf(2 * 44100);
    m.read_interleaved_stereo(44100, 44100, buf.data());  // one second: 0.5 s past the loop
    EXPECT_EQ(m.get_current_order(), 0);
    EXPECT_LE(m.get_current_row(), 5);
    EXPECT_EQ(m.get_current_speed(), 6);
    EXPECT_EQ(m.get_current_tempo(), 125);
}

// A note still sounding at the end would hang over the second time through
// the opening, which the first time never had: order 0 must strike or
// release every such channel on its first row.
TEST_P(Module, LeavesNothingSoundingIntoTheLoop) {
    const xmt::Song& s = song_files(GetParam()).song;
    const xmt::Pattern& first = s.patterns[static_cast<std::size_t>(s.orders.front())];
    for (int ch = 0; ch < s.channels; ++ch) {
        int last = 0;
        for (int index : s.orders) {
            const xmt::Pattern& p = s.patterns[static_cast<std::size_t>(index)];
            for (int row = 0; row < p.rows; ++row)
                if (p.at(row, ch, s.channels).note) last = p.at(row, ch, s.channels).note;
        }
        if (last != xmt::NOTE_OFF) {
            EXPECT_NE(first.at(0, ch, s.channels).note, 0) << "channel " << ch;
        }
    }
}

TEST(Modules, LevelsAreComparableBetweenSongs) {
    double lo = 0, hi = -200;
    for (int n = 1; n <= SONG_COUNT; ++n) {
        lo = std::min(lo, rendered(n).rms_db);
        hi = std::max(hi, rendered(n).rms_db);
    }
    EXPECT_LE(hi - lo, 3.0) << "RMS from " << lo << " to " << hi << " dBFS";
}

}  // namespace
