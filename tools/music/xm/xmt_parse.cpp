#include "xmt_parse.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace xmt {
namespace {

struct Line {
  int number = 0;
  std::vector<std::string> words;  // a quoted string is one word, without its quotes
};

// A track as written: its cells in row order, not yet transposed.
struct Track {
  std::vector<Cell> cells;
  int line = 0;
};

struct Reader {
  std::string source;
  int line = 0;
  std::map<std::string, std::string> aliases;  // "K" -> "A-3@4"
  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error(source + ":" + std::to_string(line) + ": " + what);
  }
};

std::vector<std::string> split_words(const std::string& text, const Reader& r) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (std::isspace(static_cast<unsigned char>(c))) { ++i; continue; }
    if (c == '#') break;  // comment to end of line
    if (c == '"') {
      const std::size_t end = text.find('"', i + 1);
      if (end == std::string::npos) r.fail("unterminated string");
      words.push_back(text.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    words.push_back(text.substr(i, end - i));
    i = end;
  }
  return words;
}

std::vector<Line> split_lines(const std::string& text, Reader& r) {
  std::vector<Line> lines;
  std::size_t start = 0;
  int number = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    r.line = ++number;
    Line l{number, split_words(text.substr(start, end - start), r)};
    if (!l.words.empty()) lines.push_back(std::move(l));
    start = end + 1;
  }
  return lines;
}

int to_int(const std::string& s, const Reader& r, int lo, int hi) {
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || *end != '\0') r.fail("expected a number, got '" + s + "'");
  if (v < lo || v > hi)
    r.fail("'" + s + "' is outside " + std::to_string(lo) + ".." + std::to_string(hi));
  return static_cast<int>(v);
}

double to_double(const std::string& s, const Reader& r) {
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (s.empty() || *end != '\0') r.fail("expected a number, got '" + s + "'");
  return v;
}

// Chord names of pad waves, in the numbering the synthesiser uses.
double chord_number(const std::string& name, const Reader& r) {
  static const char* kChords[] = {"none", "maj", "min", "maj7", "min7", "sus2", "fifth"};
  for (int i = 0; i < 7; ++i)
    if (name == kChords[i]) return i;
  r.fail("unknown chord '" + name + "' (maj, min, maj7, min7, sus2, fifth)");
}

int effect_number(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const int u = std::toupper(static_cast<unsigned char>(c));
  if (u >= 'A' && u <= 'Z') return u - 'A' + 10;
  return -1;
}

// One row token: [note|.|off][@ins][vVOL][:EPP][*N]. Returns the repeat count.
int parse_cell(const std::string& tok, int& current_ins, Cell& cell, const Reader& r) {
  std::size_t i = 0;
  if (tok[0] == '.') {
    i = 1;
  } else if (tok.compare(0, 3, "off") == 0 || tok.compare(0, 2, "==") == 0) {
    cell.note = kNoteOff;
    i = tok[0] == 'o' ? 3 : 2;
  } else {
    cell.note = tok.size() >= 3 ? parse_note_name(tok.substr(0, 3)) : 0;
    if (cell.note == 0) r.fail("bad row '" + tok + "'");
    i = 3;
  }
  bool explicit_ins = false;
  int repeat = 1;
  while (i < tok.size()) {
    const char kind = tok[i++];
    std::size_t end = i;
    if (kind == ':') {
      if (tok.size() - i < 3) r.fail("effect needs a letter and two hex digits: '" + tok + "'");
      cell.effect = effect_number(tok[i]);
      const std::string hex = tok.substr(i + 1, 2);
      char* stop = nullptr;
      cell.param = static_cast<int>(std::strtol(hex.c_str(), &stop, 16));
      if (cell.effect < 0 || *stop != '\0') r.fail("bad effect in '" + tok + "'");
      i += 3;
      continue;
    }
    while (end < tok.size() && std::isdigit(static_cast<unsigned char>(tok[end]))) ++end;
    const std::string digits = tok.substr(i, end - i);
    if (digits.empty()) r.fail("bad row '" + tok + "'");
    if (kind == '@') {
      current_ins = to_int(digits, r, 1, 128);
      cell.instrument = current_ins;
      explicit_ins = true;
    } else if (kind == 'v') {
      cell.volume = 0x10 + to_int(digits, r, 0, 64);
    } else if (kind == '*') {
      repeat = to_int(digits, r, 1, 256);
    } else {
      r.fail("bad row '" + tok + "'");
    }
    i = end;
  }
  if (cell.note >= 1 && cell.note <= 96 && !explicit_ins) cell.instrument = current_ins;
  return repeat;
}

// A row token that starts with an alias name followed by nothing or by a
// suffix (v, :, *, @) stands for the alias's token with that suffix.
std::string apply_alias(const std::string& tok, const Reader& r) {
  std::string best;
  for (const auto& [name, value] : r.aliases) {
    if (tok.compare(0, name.size(), name) != 0 || name.size() <= best.size()) continue;
    if (tok.size() == name.size() || std::string("v:*@").find(tok[name.size()]) != std::string::npos)
      best = name;
  }
  return best.empty() ? tok : r.aliases.at(best) + tok.substr(best.size());
}

// Expands the words of a track body, with "{ ... }*N" groups, into cells.
// Inside a group it returns at the closing brace with the group's repeat count.
int expand_track(const std::vector<std::string>& words, std::size_t& pos, int& current_ins,
                 std::vector<Cell>& out, const Reader& r, bool nested) {
  while (pos < words.size()) {
    const std::string& w = words[pos++];
    if (w == "|") continue;
    if (w == "{") {
      std::vector<Cell> group;
      const int times = expand_track(words, pos, current_ins, group, r, true);
      for (int t = 0; t < times; ++t) out.insert(out.end(), group.begin(), group.end());
      continue;
    }
    if (w[0] == '}') {
      if (!nested) r.fail("'}' without '{'");
      if (w.size() == 1) return 1;
      if (w[1] != '*') r.fail("a group ends with '}' or '}*N'");
      return to_int(w.substr(2), r, 1, 256);
    }
    Cell cell;
    const int repeat = parse_cell(apply_alias(w, r), current_ins, cell, r);
    for (int t = 0; t < repeat; ++t) out.push_back(cell);
  }
  if (nested) r.fail("'{' without '}'");
  return 1;
}

struct Parser {
  Reader r;
  Song song;
  std::map<std::string, Track> tracks;
  struct PatternLine {
    std::vector<std::string> words;
    int line;
  };
  std::vector<PatternLine> pattern_lines;
  std::vector<std::pair<std::string, int>> order_names;
  int rows = 64;

  void instrument_line(Instrument& ins, const std::vector<std::string>& w) {
    const std::string& key = w[0];
    auto need = [&](std::size_t n) {
      if (w.size() != n + 1) r.fail("'" + key + "' takes " + std::to_string(n) + " value(s)");
    };
    if (key == "wave") {
      if (w.size() < 2) r.fail("'wave' needs a kind");
      ins.wave = w[1];
      for (std::size_t i = 2; i < w.size(); ++i) {
        const std::size_t eq = w[i].find('=');
        if (eq == std::string::npos) r.fail("wave settings are key=value: '" + w[i] + "'");
        const std::string name = w[i].substr(0, eq), value = w[i].substr(eq + 1);
        ins.params[name] = name == "chord" ? chord_number(value, r) : to_double(value, r);
      }
    } else if (key == "harmonics") {
      for (std::size_t i = 1; i < w.size(); ++i) ins.harmonics.push_back(to_double(w[i], r));
    } else if (key == "volume") {
      need(1);
      ins.volume = to_int(w[1], r, 0, 64);
    } else if (key == "pan") {
      need(1);
      ins.panning = to_int(w[1], r, 0, 255);
    } else if (key == "fadeout") {
      need(1);
      ins.fadeout = to_int(w[1], r, 0, 4095);
    } else if (key == "envelope") {
      parse_envelope(ins, w);
    } else if (key == "sustain") {
      need(1);
      ins.sustain = to_int(w[1], r, 0, 11);
    } else if (key == "loop") {
      need(2);
      ins.loop_start = to_int(w[1], r, 0, 11);
      ins.loop_end = to_int(w[2], r, ins.loop_start, 11);
    } else if (key == "vibrato") {
      need(4);
      ins.vib_type = to_int(w[1], r, 0, 3);
      ins.vib_sweep = to_int(w[2], r, 0, 255);
      ins.vib_depth = to_int(w[3], r, 0, 15);
      ins.vib_rate = to_int(w[4], r, 0, 63);
    } else {
      r.fail("unknown instrument setting '" + key + "'");
    }
  }

  // "envelope t:v t:v ..." with optional "sustain N" and "loop A B" after the points.
  void parse_envelope(Instrument& ins, const std::vector<std::string>& w) {
    for (std::size_t i = 1; i < w.size(); ++i) {
      if (w[i] == "sustain" && i + 1 < w.size()) {
        ins.sustain = to_int(w[++i], r, 0, 11);
      } else if (w[i] == "loop" && i + 2 < w.size()) {
        ins.loop_start = to_int(w[++i], r, 0, 11);
        ins.loop_end = to_int(w[++i], r, ins.loop_start, 11);
      } else {
        const std::size_t colon = w[i].find(':');
        if (colon == std::string::npos) r.fail("envelope points are tick:value, got '" + w[i] + "'");
        EnvelopePoint p{to_int(w[i].substr(0, colon), r, 0, 65535),
                        to_int(w[i].substr(colon + 1), r, 0, 64)};
        if (!ins.envelope.empty() && p.tick <= ins.envelope.back().tick) r.fail("envelope ticks must rise");
        ins.envelope.push_back(p);
      }
    }
    if (ins.envelope.size() < 2 || ins.envelope.size() > 12) r.fail("an envelope has 2 to 12 points");
  }

  void check_envelope_refs(const Instrument& ins) {
    const int n = static_cast<int>(ins.envelope.size());
    if (ins.sustain >= n || ins.loop_end >= n) r.fail("envelope point index past the last point");
  }

  std::size_t instrument_block(const std::vector<Line>& lines, std::size_t i) {
    const auto& head = lines[i].words;
    if (head.size() != 3) r.fail("instrument NUMBER \"name\"");
    Instrument ins;
    ins.number = to_int(head[1], r, 1, song.instrument_count);
    ins.name = head[2];
    for (const auto& other : song.instruments)
      if (other.number == ins.number) r.fail("instrument " + head[1] + " defined twice");
    for (++i; i < lines.size(); ++i) {
      r.line = lines[i].number;
      if (lines[i].words[0] == "end") break;
      instrument_line(ins, lines[i].words);
    }
    if (i == lines.size()) r.fail("instrument without 'end'");
    if (ins.wave.empty()) r.fail("instrument " + head[1] + " has no 'wave'");
    check_envelope_refs(ins);
    song.instruments.push_back(std::move(ins));
    return i;
  }

  std::size_t track_block(const std::vector<Line>& lines, std::size_t i) {
    const auto& head = lines[i].words;
    if (head.size() < 2 || head.size() > 3) r.fail("track NAME [ins=N]");
    const std::string name = head[1];
    if (tracks.count(name)) r.fail("track '" + name + "' defined twice");
    int current_ins = 0;
    if (head.size() == 3) {
      if (head[2].compare(0, 4, "ins=") != 0) r.fail("track NAME [ins=N]");
      current_ins = to_int(head[2].substr(4), r, 1, 128);
    }
    Track t;
    t.line = lines[i].number;
    std::vector<std::string> body;
    for (++i; i < lines.size(); ++i) {
      if (lines[i].words[0] == "end") break;
      body.insert(body.end(), lines[i].words.begin(), lines[i].words.end());
    }
    r.line = t.line;
    if (i == lines.size()) r.fail("track without 'end'");
    std::size_t pos = 0;
    expand_track(body, pos, current_ins, t.cells, r, false);
    tracks[name] = std::move(t);
    return i;
  }

  void header_line(const std::vector<std::string>& w) {
    const std::string& key = w[0];
    auto one = [&]() -> const std::string& {
      if (w.size() != 2) r.fail("'" + key + "' takes one value");
      return w[1];
    };
    if (key == "title") song.title_key = one();
    else if (key == "tracker") song.tracker_key = one();
    else if (key == "message") song.messages.push_back(one());
    else if (key == "style") song.style = one();
    else if (key == "beat") song.beat_rows = to_int(one(), r, 1, 256);
    else if (key == "bar") song.bar_rows = to_int(one(), r, 1, 256);
    else if (key == "channels") song.channels = to_int(one(), r, 1, 32);
    else if (key == "tempo") song.tempo = to_int(one(), r, 1, 31);
    else if (key == "bpm") song.bpm = to_int(one(), r, 32, 255);
    else if (key == "rows") rows = to_int(one(), r, 1, 256);
    else if (key == "instruments") song.instrument_count = to_int(one(), r, 1, 128);
    else if (key == "alias") {
      if (w.size() != 3 || parse_note_name(w[1].substr(0, 3)) != 0) r.fail("alias NAME TOKEN");
      r.aliases[w[1]] = w[2];
    }
    else if (key == "pattern") pattern_lines.push_back({w, r.line});
    else if (key == "order")
      for (std::size_t i = 1; i < w.size(); ++i) order_names.emplace_back(w[i], r.line);
    else r.fail("unknown statement '" + key + "'");
  }

  // "name", "name+5", "name-12", "name%50" or "name+5%50": a track, a
  // transposition in semitones and a level in percent of its note volumes.
  std::vector<Cell> track_ref(const std::string& ref) {
    if (ref == "-") return std::vector<Cell>(static_cast<std::size_t>(rows));
    const std::size_t percent = ref.find('%');
    const int level = percent == std::string::npos ? 100 : to_int(ref.substr(percent + 1), r, 0, 100);
    const std::string moved = ref.substr(0, percent);
    const std::size_t sign = moved.find_first_of("+-", 1);
    const std::string name = moved.substr(0, sign);
    const int shift = sign == std::string::npos ? 0 : to_int(moved.substr(sign), r, -96, 96);
    const auto it = tracks.find(name);
    if (it == tracks.end()) r.fail("no track '" + name + "'");
    if (static_cast<int>(it->second.cells.size()) != rows)
      r.fail("track '" + name + "' has " + std::to_string(it->second.cells.size()) +
             " rows, patterns have " + std::to_string(rows));
    std::vector<Cell> cells = it->second.cells;
    for (Cell& c : cells) {
      if (c.note < 1 || c.note > 96) continue;
      c.note += shift;
      if (c.note < 1 || c.note > 96) r.fail("'" + ref + "' moves a note out of C-0..B-7");
      if (level != 100) c.volume = 0x10 + (note_volume(c) * level + 50) / 100;
    }
    return cells;
  }

  // The volume a note starts at: its volume column, else its sample's volume.
  int note_volume(const Cell& c) const {
    if (c.volume >= 0x10 && c.volume <= 0x50) return c.volume - 0x10;
    for (const auto& ins : song.instruments)
      if (ins.number == c.instrument) return ins.volume;
    return 64;
  }

  void build_patterns() {
    for (const auto& pl : pattern_lines) {
      r.line = pl.line;
      const auto& w = pl.words;
      if (static_cast<int>(w.size()) != 2 + song.channels)
        r.fail("pattern NAME and one track per channel (" + std::to_string(song.channels) + ")");
      for (const auto& p : song.patterns)
        if (p.name == w[1]) r.fail("pattern '" + w[1] + "' defined twice");
      Pattern p;
      p.name = w[1];
      p.rows = rows;
      p.cells.resize(static_cast<std::size_t>(rows * song.channels));
      for (int ch = 0; ch < song.channels; ++ch) {
        const auto cells = track_ref(w[static_cast<std::size_t>(2 + ch)]);
        for (int row = 0; row < rows; ++row)
          p.cells[static_cast<std::size_t>(row * song.channels + ch)] = cells[static_cast<std::size_t>(row)];
      }
      song.patterns.push_back(std::move(p));
    }
  }

  void build_orders() {
    for (const auto& [name, line] : order_names) {
      r.line = line;
      int index = -1;
      for (std::size_t i = 0; i < song.patterns.size(); ++i)
        if (song.patterns[i].name == name) index = static_cast<int>(i);
      if (index < 0) r.fail("no pattern '" + name + "'");
      song.orders.push_back(index);
    }
    if (song.orders.empty() || song.orders.size() > 256) r.fail("the order list needs 1 to 256 entries");
  }

  void check_instrument_refs() {
    for (const auto& p : song.patterns)
      for (const Cell& c : p.cells) {
        if (c.instrument == 0) continue;
        bool found = false;
        for (const auto& ins : song.instruments) found = found || ins.number == c.instrument;
        if (!found) {
          r.line = 0;
          r.fail("pattern '" + p.name + "' uses instrument " + std::to_string(c.instrument) +
                 ", which is not defined");
        }
      }
  }
};

}  // namespace

int parse_note_name(const std::string& name) {
  static const char* kNames[12] = {"C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-"};
  if (name.size() != 3 || name[2] < '0' || name[2] > '7') return 0;
  for (int i = 0; i < 12; ++i)
    if (name.compare(0, 2, kNames[i]) == 0) return (name[2] - '0') * 12 + i + 1;
  return 0;
}

Song parse_xmt(const std::string& text, const std::string& source_name) {
  Parser p;
  p.r.source = source_name;
  p.song.source_name = source_name;
  const std::vector<Line> lines = split_lines(text, p.r);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    p.r.line = lines[i].number;
    const std::string& key = lines[i].words[0];
    if (key == "instrument") i = p.instrument_block(lines, i);
    else if (key == "track") i = p.track_block(lines, i);
    else p.header_line(lines[i].words);
  }
  p.build_patterns();
  p.build_orders();
  p.check_instrument_refs();
  std::sort(p.song.instruments.begin(), p.song.instruments.end(),
            [](const Instrument& a, const Instrument& b) { return a.number < b.number; });
  p.r.line = 0;
  if (p.song.title_key.empty()) p.r.fail("no 'title' statement");
  return p.song;
}

}  // namespace xmt
