// PSID header layout: big-endian words, three 32-byte text fields.
#include "psid.h"

#include <stdexcept>

namespace sid {
namespace {

// Stores the high byte first, so 0x1003 becomes 10 03. There is no bounds check: make_psid must
// size the buffer to the whole header before calling.
void put16(std::vector<uint8_t>& out, std::size_t at, uint16_t v) {
    out[at] = static_cast<uint8_t>(v >> 8);
    out[at + 1] = static_cast<uint8_t>(v & 0xff);
}

uint16_t get16(const std::vector<uint8_t>& in, std::size_t at) {
    return static_cast<uint16_t>(in[at] << 8 | in[at + 1]);
}

void put_text(std::vector<uint8_t>& out, std::size_t at, const std::string& s) {
    // Text of exactly 32 bytes fills its field and has no ending zero; shorter text keeps the
    // zeros make_psid put there.
    if (s.size() > 32) throw std::runtime_error("PSID text field longer than 32 bytes: " + s);
    for (std::size_t i = 0; i < s.size(); ++i) out[at + i] = static_cast<uint8_t>(s[i]);
}

std::string get_text(const std::vector<uint8_t>& in, std::size_t at) {
    std::string s;
    // Stops at the first zero or after 32 bytes, so a completely filled field reads back whole
    // without running into the next one.
    for (std::size_t i = 0; i < 32 && in[at + i]; ++i) s += static_cast<char>(in[at + i]);
    return s;
}

}  // namespace

std::vector<uint8_t> make_psid(const PsidHeader& h, const std::vector<uint8_t>& program) {
    // Two bytes of load address and at least one byte of program.
    if (program.size() < 3) throw std::runtime_error("program too short for a PSID file");
    std::vector<uint8_t> out(0x7c, 0);
    out[0] = 'P';
    out[1] = 'S';
    out[2] = 'I';
    out[3] = 'D';
    put16(out, 0x04, h.version);
    put16(out, 0x06, h.data_offset);
    put16(out, 0x08, h.load_field);
    put16(out, 0x0a, h.init);
    put16(out, 0x0c, h.play);
    put16(out, 0x0e, h.songs);
    put16(out, 0x10, h.start_song);
    // The 32-bit speed goes out high word first: 0x00010002 is stored as 0001 at 0x12 and 0002 at
    // 0x14.
    put16(out, 0x12, static_cast<uint16_t>(h.speed >> 16));
    put16(out, 0x14, static_cast<uint16_t>(h.speed & 0xffff));
    put_text(out, 0x16, h.name);
    put_text(out, 0x36, h.author);
    put_text(out, 0x56, h.released);
    put16(out, 0x76, h.flags);
    out.insert(out.end(), program.begin(), program.end());
    return out;
}

std::optional<PsidHeader> read_psid(const std::vector<uint8_t>& f) {
    // The size test must come first, since the reads below index without checks. The extra 2 bytes
    // guarantee the load address that psid_load_address takes.
    if (f.size() < 0x7c + 2 || f[0] != 'P' || f[1] != 'S' || f[2] != 'I' || f[3] != 'D') return std::nullopt;
    PsidHeader h;
    h.version = get16(f, 0x04);
    h.data_offset = get16(f, 0x06);
    if (h.version < 2 || h.data_offset != 0x7c) return std::nullopt;
    h.load_field = get16(f, 0x08);
    h.init = get16(f, 0x0a);
    h.play = get16(f, 0x0c);
    h.songs = get16(f, 0x0e);
    h.start_song = get16(f, 0x10);
    h.speed = static_cast<uint32_t>(get16(f, 0x12)) << 16 | get16(f, 0x14);
    h.name = get_text(f, 0x16);
    h.author = get_text(f, 0x36);
    h.released = get_text(f, 0x56);
    h.flags = get16(f, 0x76);
    return h;
}

uint16_t psid_load_address(const std::vector<uint8_t>& f) {
    // Low byte first, unlike the header words: 00 10 gives 0x1000. On a file that is too short,
    // at() throws std::out_of_range.
    return static_cast<uint16_t>(f.at(0x7c) | f.at(0x7d) << 8);
}

}  // namespace sid
