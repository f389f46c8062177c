// The twelve committed PSID files: header form, names from the credits,
// behaviour on a bare 6502 with no ROM, and byte-identical regeneration.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "sid_test_support.h"

namespace sid {
namespace {

music_io::Credits credits() { return music_io::parse_credits(music_io::read_file(VELDRANE_CREDITS), "credits.txt"); }

TEST(SidFiles, HeadersFollowTheLoadingRules) {
    auto names = credits();
    int multi_song = 0, interrupt_driven = 0;
    for (int n = 1; n <= TUNE_COUNT; ++n) {
        SCOPED_TRACE("tune " + std::to_string(n));
        auto file = read_binary_file(sid_path(n));
        auto h = read_psid(file);
        ASSERT_TRUE(h.has_value());
        EXPECT_EQ(h->version, 2);
        EXPECT_EQ(h->data_offset, 0x7c);
        EXPECT_EQ(h->load_field, 0);
        EXPECT_EQ(h->start_song, 1);
        EXPECT_EQ(h->flags, 0x0014);  // PAL, 6581
        EXPECT_GE(h->songs, 1);
        EXPECT_EQ(h->name, names.at("sid." + std::to_string(n)));
        EXPECT_NE(h->author.find(names.at("composer")), std::string::npos);
        EXPECT_FALSE(h->released.empty());
        uint16_t load = psid_load_address(file);
        uint32_t end = load + static_cast<uint32_t>(file.size() - 0x7c - 2);
        EXPECT_LE(end, 0x10000u);
        EXPECT_TRUE(load >= 0x0800 && (end <= 0xd000 || load >= 0xe000)) << "clear of I/O and the screen";
        EXPECT_TRUE(h->init >= load && h->init < end);
        EXPECT_TRUE(h->play == 0 || (h->play >= load && h->play < end));
        // A tune timed by its own interrupt says so in the speed field.
        EXPECT_EQ(h->speed & 1, h->play == 0 ? 1u : 0u);
        multi_song += h->songs > 1;
        interrupt_driven += h->play == 0;
    }
    EXPECT_GE(multi_song, 1);
    EXPECT_GE(interrupt_driven, 1);
}

// Init once (twice for an interrupt-driven tune), then 30 s of play calls:
// every call returns, code never leaves the tune, memory outside it is left
// alone, and every voice plays notes.
TEST(SidFiles, RunOnABareMachineAsTheIntroCallsThem) {
    for (int n = 1; n <= TUNE_COUNT; ++n) {
        SCOPED_TRACE("tune " + std::to_string(n));
        BareTune t;
        ASSERT_TRUE(start_bare(t, read_binary_file(sid_path(n)))) << "init did not return";
        ASSERT_TRUE(t.play >= t.load && t.play < t.end) << "play routine outside the tune";
        for (int frame = 0; frame < 50 * 30; ++frame) {
            uint64_t before = t.cpu.cycles;
            ASSERT_TRUE(tick_bare(t)) << "play call " << frame << " did not return";
            ASSERT_LT(t.cpu.cycles - before, 19656u / 2) << "a play call takes over half a frame";
        }
        EXPECT_FALSE(t.stray_code);
        EXPECT_TRUE(t.stray_writes.empty()) << "first stray write at $" << std::hex << *t.stray_writes.begin();
        for (int voice = 0; voice < 3; ++voice) EXPECT_GT(t.gates[voice], 4) << "voice " << voice + 1;
        EXPECT_GT(t.cpu.mem[0xd418] & 0x0f, 0) << "master volume";
    }
}

// The further songs of a file are short variations; each must start and run too.
TEST(SidFiles, EveryFurtherSongStartsAndPlays) {
    for (int n = 1; n <= TUNE_COUNT; ++n) {
        auto file = read_binary_file(sid_path(n));
        int songs = read_psid(file)->songs;
        for (int song = 2; song <= songs; ++song) {
            SCOPED_TRACE("tune " + std::to_string(n) + " song " + std::to_string(song));
            BareTune t;
            ASSERT_TRUE(start_bare(t, file));
            ASSERT_TRUE(run_bare(t, t.header.init, static_cast<uint8_t>(song - 1), false));
            for (int frame = 0; frame < 50 * 5; ++frame) ASSERT_TRUE(tick_bare(t)) << "play call " << frame;
            EXPECT_FALSE(t.stray_code);
            EXPECT_TRUE(t.stray_writes.empty());
            EXPECT_GT(t.gates[0] + t.gates[1] + t.gates[2], 0);
        }
    }
}

// The handler of an interrupt-driven tune must work without any ROM: it
// acknowledges CIA 1 and restores the registers that the entry code pushed.
TEST(SidFiles, InterruptHandlerRestoresRegistersAndAcknowledges) {
    bool found = false;
    for (int n = 1; n <= TUNE_COUNT; ++n) {
        auto file = read_binary_file(sid_path(n));
        if (read_psid(file)->play != 0) continue;
        found = true;
        SCOPED_TRACE("tune " + std::to_string(n));
        BareTune t;
        ASSERT_TRUE(start_bare(t, file));
        EXPECT_EQ(t.cpu.mem[0xdc0d], 0x81) << "timer A interrupt enabled";
        EXPECT_EQ(t.cpu.mem[0xdc0e] & 1, 1) << "timer A running";
        int icr_reads = 0;
        t.cpu.on_read = [&](uint16_t a) { icr_reads += a == 0xdc0d; };
        ASSERT_TRUE(run_bare(t, t.play, 0, true));
        EXPECT_EQ(icr_reads, 1) << "the handler acknowledges timer A once";
        // Registers come back as pushed.
        cpu_call(t.cpu, t.play, 0x5a, 0x3c, 0x77, true, 100000);
        EXPECT_EQ(t.cpu.a, 0x5a);
        EXPECT_EQ(t.cpu.x, 0x3c);
        EXPECT_EQ(t.cpu.y, 0x77);
    }
    EXPECT_TRUE(found);
}

TEST(SidFiles, RegenerateByteForByteFromTheirSources) {
    if (std::string(VELDRANE_ACME).empty()) GTEST_SKIP() << "acme is not installed; cannot reassemble the tunes";
    auto names = credits();
    TuneBuild how;
    how.acme = VELDRANE_ACME;
    how.player_asm = VELDRANE_SID_PLAYER;
    auto dir = std::filesystem::temp_directory_path() / ("veldrane_sid_regen_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    how.work_dir = dir.string();
    for (int n = 1; n <= TUNE_COUNT; ++n) {
        SCOPED_TRACE("tune " + std::to_string(n));
        BuiltTune b = build_tune(how, music_io::read_file(source_path(n)), "tune", names);
        EXPECT_TRUE(b.psid == read_binary_file(sid_path(n))) << "committed file differs from its source";
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

}  // namespace sid
