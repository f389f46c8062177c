/*
 * Builds an XM module in memory as one growing byte vector, strictly front to back: header,
 * patterns, then one block for each instrument slot from 1 to the count. A size stands before the
 * data it measures, so pattern data is packed in a buffer of its own first. A slot with an
 * instrument gets a header and a freshly synthesised sample; the others carry text in their name
 * field. Errors leave as exceptions, so a caller gets the whole image or none.
 */
#include "xm_write.h"

#include <algorithm>
#include <stdexcept>

#include "synth.h"
#include "tool_io.h"

namespace xmt {
namespace {

// Values go out low byte first. u8 keeps the low 8 bits, so negative numbers are stored in two's
// complement: a finetune of -3 becomes 0xFD.
struct Out {
    std::vector<std::uint8_t> bytes;
    void u8(int v) { bytes.push_back(static_cast<std::uint8_t>(v & 0xFF)); }
    void u16(int v) {
        u8(v);
        u8(v >> 8);
    }
    void u32(std::int64_t v) {
        for (int i = 0; i < 4; ++i) u8(static_cast<int>(v >> (8 * i)));
    }
    void text(const std::string& s, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i) u8(i < s.size() ? s[i] : 0);
    }
    void zeros(std::size_t n) { bytes.insert(bytes.end(), n, 0); }
};

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// expanded again. `from` must not be empty, or the loop would never end.
std::string replace_all(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

std::string where(const Song& song, const Place& at) { return tool_io::place(song.source_name, at.line, at.column); }

// All three credits are looked up for each message, whether or not it names them. The length is
// tested after expansion, since it is the final text that has to fit.
std::string expand_message(std::size_t n, const Song& song, const music_io::Credits& credits) {
    const std::string at = where(song, song.message_places[n]);
    std::string s = replace_all(song.messages[n], "$title", music_io::credit(credits, song.title_key, at));
    s = replace_all(s, "$composer", music_io::credit(credits, "composer", at));
    s = replace_all(s, "$handle", music_io::credit(credits, "composer_handle", at));
    s = replace_all(s, "$source", song.source_name);
    if (s.size() > 22) throw std::runtime_error(at + ": message \"" + s + "\" is longer than an instrument name (22)");
    return s;
}

void write_header(Out& o, const Song& song, const music_io::Credits& credits) {
    o.text("Extended Module: ", 17);
    o.text(fixed_width(music_io::credit(credits, song.title_key, where(song, song.title_place)), 20), 20);
    o.u8(0x1A);
    const std::string tracker =
        song.tracker_key.empty() ? "" : music_io::credit(credits, song.tracker_key, where(song, song.tracker_place));
    o.text(fixed_width(tracker, 20), 20);
    o.u16(0x0104);
    // 276 = 4 for this field + 8 fields of 2 bytes + 256 order bytes.
    o.u32(276);  // header size, counted from this field
    o.u16(static_cast<int>(song.orders.size()));
    o.u16(0);  // restart position
    o.u16(song.channels);
    o.u16(static_cast<int>(song.patterns.size()));
    o.u16(song.instrument_count);
    o.u16(0);  // flags: Amiga frequency table
    o.u16(song.tempo);
    o.u16(song.bpm);
    for (int i = 0; i < 256; ++i) o.u8(i < static_cast<int>(song.orders.size()) ? song.orders[i] : 0);
}

// A cell in XM's packed form: a flag byte with bit 7 set, then the fields present.
void pack_cell(Out& o, const Cell& c) {
    const int flags =
        (c.note ? 1 : 0) | (c.instrument ? 2 : 0) | (c.volume ? 4 : 0) | (c.effect ? 8 : 0) | (c.param ? 16 : 0);
    // With all five fields present the flag byte is left out. The note then comes first, and its
    // clear bit 7 tells a reader that the cell is unpacked.
    if (flags == 31) {
        o.u8(c.note);
        o.u8(c.instrument);
        o.u8(c.volume);
        o.u8(c.effect);
        o.u8(c.param);
        return;
    }
    // An empty cell is the single byte 0x80; note 49 with instrument 2 is 0x83, 49, 2.
    o.u8(0x80 | flags);
    if (c.note) o.u8(c.note);
    if (c.instrument) o.u8(c.instrument);
    if (c.volume) o.u8(c.volume);
    if (c.effect) o.u8(c.effect);
    if (c.param) o.u8(c.param);
}

void write_pattern(Out& o, const Pattern& p) {
    Out data;
    for (const Cell& c : p.cells) pack_cell(data, c);
    o.u32(9);  // pattern header length
    o.u8(0);   // packing type
    o.u16(p.rows);
    o.u16(static_cast<int>(data.bytes.size()));
    o.bytes.insert(o.bytes.end(), data.bytes.begin(), data.bytes.end());
}

void write_envelope_points(Out& o, const std::vector<EnvelopePoint>& env) {
    for (std::size_t i = 0; i < 12; ++i) {
        o.u16(i < env.size() ? env[i].tick : 0);
        o.u16(i < env.size() ? env[i].value : 0);
    }
}

void write_instrument_header(Out& o, const Instrument& ins) {
    // Counts everything up to the sample header, this field included, so it must change with any
    // field added below.
    o.u32(263);
    o.text(fixed_width(ins.name, 22), 22);
    o.u8(0);
    o.u16(1);     // one sample
    o.u32(40);    // sample header size
    o.zeros(96);  // every note plays sample 0
    write_envelope_points(o, ins.envelope);
    write_envelope_points(o, {});
    o.u8(static_cast<int>(ins.envelope.size()));
    o.u8(0);
    o.u8(std::max(ins.sustain, 0));
    o.u8(std::max(ins.loop_start, 0));
    o.u8(std::max(ins.loop_end, 0));
    o.zeros(3);  // panning envelope sustain and loop
    // Bit 0 turns the envelope on, bit 1 its sustain point, bit 2 its loop. A negative index means
    // not set and went out as 0 above. Sustain without a loop gives 1 | 2 = 3.
    const int type = ins.envelope.empty() ? 0 : 1 | (ins.sustain >= 0 ? 2 : 0) | (ins.loop_start >= 0 ? 4 : 0);
    o.u8(type);
    o.u8(0);
    o.u8(ins.vib_type);
    o.u8(ins.vib_sweep);
    o.u8(ins.vib_depth);
    o.u8(ins.vib_rate);
    o.u16(ins.fadeout);
    o.zeros(22);
}

// Sample header and 16-bit data; lengths and loop points are in bytes.
void write_sample(Out& o, const Instrument& ins, const Sample& s) {
    o.u32(static_cast<std::int64_t>(s.data.size()) * 2);
    o.u32(static_cast<std::int64_t>(s.loop_start) * 2);
    o.u32(static_cast<std::int64_t>(s.loop_length) * 2);
    o.u8(ins.volume);
    o.u8(s.finetune);
    o.u8((s.loop_length > 0 ? 1 : 0) | 0x10);
    o.u8(ins.panning);
    o.u8(s.relative_note);
    o.u8(0);
    o.text(fixed_width(ins.name, 22), 22);
    // Each value as the difference from the one before, as XM stores it.
    std::int16_t last = 0;
    for (std::int16_t v : s.data) {
        // The difference may need 17 bits and wraps modulo 65536, which a reader undoes by adding
        // modulo 65536. From -32000 to 32000 is 64000, stored as 0xFA00.
        o.u16(static_cast<std::uint16_t>(v - last));
        last = v;
    }
}

void write_instrument(Out& o, const Instrument& ins) {
    write_instrument_header(o, ins);
    write_sample(o, ins, synthesise(ins));
}

void write_empty_instrument(Out& o, const std::string& name) {
    // 29 = 4 + 22 + 1 + 2: with no samples the header ends after the sample count.
    o.u32(29);
    o.text(fixed_width(name, 22), 22);
    o.u8(0);
    o.u16(0);
}

}  // namespace

std::string fixed_width(const std::string& text, std::size_t width) {
    std::string s = text.substr(0, width);
    s.resize(width, ' ');
    return s;
}

std::vector<std::uint8_t> write_xm(const Song& song, const music_io::Credits& credits) {
    Out o;
    write_header(o, song, credits);
    for (const Pattern& p : song.patterns) write_pattern(o, p);
    // Messages go into the slots no instrument uses, except the last one.
    const std::size_t free_slots = static_cast<std::size_t>(song.instrument_count) - song.instruments.size() -
                                   (std::any_of(song.instruments.begin(), song.instruments.end(),
                                                [&](const Instrument& i) { return i.number == song.instrument_count; })
                                        ? 0
                                        : 1);
    // With 8 slots and 5 instruments, none of them number 8, 8 - 5 - 1 = 2 messages fit. The
    // subtraction is unsigned and relies on the parser: instrument numbers are distinct and within
    // the count. The error points at the first message left over.
    if (song.messages.size() > free_slots)
        throw std::runtime_error(where(song, song.message_places[free_slots]) +
                                 ": no free instrument slot for this message");
    std::size_t next_message = 0;
    // Slots have no number in the file, only their position, so an unused one must still be
    // written.
    for (int n = 1; n <= song.instrument_count; ++n) {
        const Instrument* ins = nullptr;
        for (const auto& i : song.instruments)
            if (i.number == n) ins = &i;
        if (ins) {
            write_instrument(o, *ins);
        } else if (n == song.instrument_count) {
            // The module's own note of where it came from, where a tracker shows it.
            write_empty_instrument(o, "xmt2xm from " + song.source_name);
        } else {
            const std::string m =
                next_message < song.messages.size() ? expand_message(next_message++, song, credits) : "";
            write_empty_instrument(o, m);
        }
    }
    return o.bytes;
}

}  // namespace xmt
