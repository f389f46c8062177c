// The .xmt reader, the XM writer and the sample synthesiser on small fixtures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "credits.h"
#include "synth.h"
#include "xm_test_util.h"
#include "xm_write.h"
#include "xmt_parse.h"

namespace {

const char* kHeader =
    "title xm.1\nchannels 2\nrows 4\n"
    "instrument 1 \"lead\"\n  wave square cycle=32\nend\n";

std::string parse_error(const std::string& body) {
  try {
    xmt::parse_xmt(std::string(kHeader) + body, "t.xmt");
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

struct BadSource {
  const char* body;
  const char* message;  // part of the expected error
};

TEST(XmtParse, RejectsBrokenSourcesWithTheLineAndReason) {
  const BadSource cases[] = {
      {"track a ins=1\n C-4 . .\nend\npattern p a -\norder p\n", "t.xmt:10: track 'a' has 3 rows"},
      {"pattern p nosuch -\norder p\n", "no track 'nosuch'"},
      {"track a ins=1\n C-4 . . .\nend\npattern p a -\norder p q\n", "no pattern 'q'"},
      {"track a ins=2\n C-4 . . .\nend\npattern p a -\norder p\n", "uses instrument 2"},
      {"track a ins=1\n H-4 . . .\nend\n", "bad row 'H-4'"},
      {"track a ins=1\n { C-4 . . .\nend\n", "'{' without '}'"},
      {"track a ins=1\n C-4 . . .:4\nend\n", "effect needs"},
      {"track a ins=1\n B-7 . . .\nend\npattern p a+1 -\norder p\n", "out of C-0..B-7"},
      {"track a ins=1\n C-4 . . .\nend\npattern p a\norder p\n", "one track per channel"},
      {"track a ins=1\n C-4v65 . . .\nend\n", "outside 0..64"},
      {"track a ins=1\n C-4 . . .\nend\npattern p a -\n", "order list"},
      {"instrument 2 \"x\"\n  envelope 0:64 0:32\n  wave sine\nend\n", "ticks must rise"},
      {"instrument 2 \"x\"\n  wave sine\n  envelope 0:64 9:0 sustain 4\nend\n", "past the last point"},
      {"instrument 2 \"x\"\n  wave soft chord=dim\nend\n", "unknown chord 'dim'"},
  };
  for (const BadSource& c : cases) {
    EXPECT_NE(parse_error(c.body).find(c.message), std::string::npos)
        << "source:\n" << c.body << "error: " << parse_error(c.body);
  }
}

TEST(XmtParse, ExpandsGroupsAliasesTranspositionAndCurrentInstrument) {
  const xmt::Song s = xmt::parse_xmt(std::string(kHeader) +
      "instrument 2 \"kick\"\n  wave kick\nend\n"
      "alias K C-5@2\n"
      "track a ins=1\n { C-4 . }*2\nend\n"
      "track b\n Kv20 K@1 D-4 off:A02\nend\n"
      "pattern p a+2 b\npattern q a%50 b+1%25\norder p p\n", "t.xmt");
  ASSERT_EQ(s.patterns.size(), 2u);
  const xmt::Pattern& p = s.patterns[0];
  EXPECT_EQ(p.at(0, 0, 2), (xmt::Cell{51, 1, 0, 0, 0}));  // C-4 (49) moved up 2
  EXPECT_EQ(p.at(2, 0, 2).note, 51);
  EXPECT_EQ(p.at(1, 0, 2), xmt::Cell{});
  EXPECT_EQ(p.at(0, 1, 2), (xmt::Cell{61, 2, 0x10 + 20, 0, 0}));
  // "@1" after an alias overrides its instrument and stays the current one.
  EXPECT_EQ(p.at(1, 1, 2), (xmt::Cell{61, 1, 0, 0, 0}));
  EXPECT_EQ(p.at(2, 1, 2), (xmt::Cell{51, 1, 0, 0, 0}));
  EXPECT_EQ(p.at(3, 1, 2), (xmt::Cell{xmt::kNoteOff, 0, 0, 10, 2}));
  EXPECT_EQ(s.orders, (std::vector<int>{0, 0}));
  // A level scales the note's own volume, else its sample's (64 here), and
  // leaves empty rows and key-offs alone.
  const xmt::Pattern& q = s.patterns[1];
  EXPECT_EQ(q.at(0, 0, 2), (xmt::Cell{49, 1, 0x10 + 32, 0, 0}));
  EXPECT_EQ(q.at(1, 0, 2), xmt::Cell{});
  EXPECT_EQ(q.at(0, 1, 2), (xmt::Cell{62, 2, 0x10 + 5, 0, 0}));
  EXPECT_EQ(q.at(3, 1, 2), (xmt::Cell{xmt::kNoteOff, 0, 0, 10, 2}));
}

// A module written from a tiny source reads back in libopenmpt cell for cell,
// including a cell with all five fields (stored unpacked) and a key-off.
TEST(XmWrite, SmallModuleReadsBackInLibopenmpt) {
  const xmt::Song s = xmt::parse_xmt(std::string(kHeader) +
      "message \"by $composer\"\n"
      "track a ins=1\n C-4v32:47F . off A#7\nend\n"
      "track b ins=1\n .:F03 C-0 . .@1\nend\n"
      "pattern p a b\npattern q b a\norder q p q\n", "t.xmt");
  const xmt::Credits credits{{"xm.1", "A Title Much Longer Than Twenty"},
                             {"composer", "Someone"}, {"composer_handle", "SMO"}};
  const auto bytes = xmt::write_xm(s, credits);
  xmt::Song long_message = s;
  long_message.messages = {"$composer and a long tail"};
  EXPECT_THROW(xmt::write_xm(long_message, credits), std::runtime_error);
  openmpt::module m(bytes);
  EXPECT_EQ(m.get_metadata("title"), "A Title Much Longer");  // 20 bytes, trailing space dropped
  EXPECT_EQ(m.get_num_channels(), 2);
  EXPECT_EQ(m.get_num_instruments(), 31);
  EXPECT_EQ(m.get_instrument_names()[1], "by Someone");
  EXPECT_EQ(m.get_instrument_names()[30], "xmt2xm from t.xmt");
  ASSERT_EQ(m.get_num_orders(), 3);
  EXPECT_EQ(m.get_order_pattern(0), 1);
  EXPECT_EQ(m.get_order_pattern(1), 0);
  for (int p = 0; p < 2; ++p)
    for (int row = 0; row < 4; ++row)
      for (int ch = 0; ch < 2; ++ch)
        EXPECT_EQ(openmpt_cell(m, p, row, ch), s.patterns[p].at(row, ch, 2))
            << "pattern " << p << " row " << row << " channel " << ch;
}

// Every looped wave must join its end to its start without a jump, or the
// loop clicks once per cycle; tuned waves sound C-4 at note C-4.
TEST(Synth, LoopedWavesJoinSmoothlyAndAreInTune) {
  const char* recipes[] = {
      "wave sine cycle=32", "wave saw cycle=64 bright=14", "wave square cycle=128",
      "wave pulse duty=0.125 cycle=64", "wave pwm duty=0.5 depth=0.6 cycle=64 cycles=32",
      "wave soft cycle=64 cycles=64 voices=3", "wave soft cycle=64 cycles=32 voices=5 detune=2 octave=0.5",
      "wave triangle cycle=256", "wave organ cycle=64", "wave soft chord=min7 cycle=64 cycles=80 voices=3"};
  for (const char* recipe : recipes) {
    const xmt::Song s = xmt::parse_xmt(
        std::string("title t\nrows 1\ninstrument 1 \"x\"\n  ") + recipe +
        "\n  harmonics 1 0.5 0.25\nend\ntrack a ins=1\n C-4\nend\npattern p a - - -\norder p\n", "t.xmt");
    const xmt::Sample smp = xmt::synthesise(s.instruments[0]);
    ASSERT_EQ(smp.loop_length, static_cast<int>(smp.data.size())) << recipe;
    int biggest_step = 0;
    for (std::size_t i = 1; i < smp.data.size(); ++i)
      biggest_step = std::max(biggest_step, std::abs(smp.data[i] - smp.data[i - 1]));
    EXPECT_LE(std::abs(smp.data.front() - smp.data.back()), biggest_step) << recipe;
    // 8363 Hz * 2^((relnote + finetune/128) / 12) / samples per cycle = 261.63 Hz.
    const int cycle = std::atoi(std::strstr(recipe, "cycle=") + 6);
    const double hz = 8363.0 * std::pow(2.0, (smp.relative_note + smp.finetune / 128.0) / 12.0) / cycle;
    EXPECT_NEAR(hz, 261.63, 0.2) << recipe;
  }
}

TEST(Synth, RejectsSettingsTheWaveDoesNotHave) {
  xmt::Instrument ins;
  ins.wave = "saw";
  ins.params["brigth"] = 12;
  EXPECT_THROW(xmt::synthesise(ins), std::runtime_error);
  ins.params = {{"decay", 0.1}};  // a drum setting
  EXPECT_THROW(xmt::synthesise(ins), std::runtime_error);
  ins.wave = "buzz";
  ins.params.clear();
  EXPECT_THROW(xmt::synthesise(ins), std::runtime_error);
  // A minor third is 6/5: 64 periods would leave it a fraction short and click.
  ins.wave = "soft";
  ins.params = {{"chord", 2}, {"cycles", 64}};
  EXPECT_THROW(xmt::synthesise(ins), std::runtime_error);
  ins.params["cycles"] = 80;
  EXPECT_NO_THROW(xmt::synthesise(ins));
}

TEST(Synth, DrumsAreOneShotsThatEndInSilence) {
  for (const char* wave : {"kick", "snare", "hat", "noise"}) {
    xmt::Instrument ins;
    ins.wave = wave;
    const xmt::Sample smp = xmt::synthesise(ins);
    EXPECT_EQ(smp.loop_length, 0) << wave;
    ASSERT_FALSE(smp.data.empty());
    EXPECT_EQ(smp.data.back(), 0) << wave;
  }
}

}  // namespace
