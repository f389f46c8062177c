#pragma once
// Small XM modules and PSID images written by the tests themselves: a looped
// square-wave instrument and a few patterns; a voice set up by a few bytes of
// 6502 code.
#include <cstdint>
#include <string>
#include <vector>

namespace music_fixture {

constexpr uint8_t XM_KEY_OFF = 97;  // in the file; the player reports 255

struct XmSong {
    int channels = 4;
    int rows = 16;                               // per pattern
    std::vector<std::vector<uint8_t>> patterns;  // rows x channels XM notes: 0 none, 1..96 C-0..B-7, 97 key-off
    std::vector<uint8_t> orders;                 // pattern per order
};

inline void put8(std::vector<uint8_t>& out, unsigned v) { out.push_back(static_cast<uint8_t>(v)); }
inline void put16(std::vector<uint8_t>& out, unsigned v) { put8(out, v & 0xFF), put8(out, v >> 8 & 0xFF); }
inline void put32(std::vector<uint8_t>& out, unsigned v) { put16(out, v & 0xFFFF), put16(out, v >> 16); }
inline void put_text(std::vector<uint8_t>& out, const std::string& s, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) put8(out, i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
}
inline void put_zeros(std::vector<uint8_t>& out, std::size_t n) { out.insert(out.end(), n, 0); }

inline void put_pattern(std::vector<uint8_t>& out, const XmSong& song, const std::vector<uint8_t>& notes) {
    std::vector<uint8_t> packed;
    for (uint8_t note : notes) {
        if (note == 0) {
            put8(packed, 0x80);  // an empty cell
        } else if (note == XM_KEY_OFF) {
            put8(packed, 0x81), put8(packed, note);
        } else {
            put8(packed, 0x83), put8(packed, note), put8(packed, 1);  // note and instrument 1
        }
    }
    put32(out, 9);
    put8(out, 0);
    put16(out, static_cast<unsigned>(song.rows));
    put16(out, static_cast<unsigned>(packed.size()));
    out.insert(out.end(), packed.begin(), packed.end());
}

// One instrument with one 64-byte looped square wave, delta-coded.
inline void put_instrument(std::vector<uint8_t>& out) {
    put32(out, 263);
    put_text(out, "square", 22);
    put8(out, 0);
    put16(out, 1);
    put32(out, 40);
    put_zeros(out, 96 + 48 + 48 + 14);  // key map, envelopes and their settings
    put16(out, 0);                      // fade-out
    put_zeros(out, 2 + 20);
    put32(out, 64), put32(out, 0), put32(out, 64);  // length, loop start, loop length
    put8(out, 64), put8(out, 0), put8(out, 1), put8(out, 128), put8(out, 0), put8(out, 0);
    put_text(out, "square", 22);
    put8(out, 64);
    put_zeros(out, 31);
    put8(out, 0x80);  // +64 to -64
    put_zeros(out, 31);
}

inline std::vector<uint8_t> xm_image(const XmSong& song) {
    std::vector<uint8_t> out;
    put_text(out, "Extended Module: ", 17);
    put_text(out, "fixture", 20);
    put8(out, 0x1A);
    put_text(out, "veldrane tests", 20);
    put16(out, 0x0104);
    put32(out, 276);
    put16(out, static_cast<unsigned>(song.orders.size()));
    put16(out, 0);  // restart position
    put16(out, static_cast<unsigned>(song.channels));
    put16(out, static_cast<unsigned>(song.patterns.size()));
    put16(out, 1);  // instruments
    put16(out, 0);  // Amiga frequency table
    put16(out, 6), put16(out, 125);
    for (std::size_t i = 0; i < 256; ++i) put8(out, i < song.orders.size() ? song.orders[i] : 0);
    for (const auto& notes : song.patterns) put_pattern(out, song, notes);
    put_instrument(out);
    return out;
}

// A pattern whose channel 0 plays the given notes row by row; other channels empty.
inline std::vector<uint8_t> column(const XmSong& song, const std::vector<uint8_t>& notes) {
    std::vector<uint8_t> cells(static_cast<std::size_t>(song.rows * song.channels), 0);
    for (std::size_t r = 0; r < notes.size(); ++r) cells[r * static_cast<std::size_t>(song.channels)] = notes[r];
    return cells;
}

// --- PSID ------------------------------------------------------------------

inline void put16be(std::vector<uint8_t>& out, unsigned v) { put8(out, v >> 8 & 0xFF), put8(out, v & 0xFF); }

// PSID v2, data offset $7C, load field 0 (the address leads the data), PAL 6581.
inline std::vector<uint8_t> psid_image(uint16_t load, uint16_t init, uint16_t play, const std::vector<uint8_t>& code) {
    std::vector<uint8_t> out;
    put_text(out, "PSID", 4);
    put16be(out, 2), put16be(out, 0x7C), put16be(out, 0), put16be(out, init), put16be(out, play);
    put16be(out, 1), put16be(out, 1);  // songs, start song
    put32(out, 0);                     // speed: VBI
    put_text(out, "fixture", 32), put_text(out, "veldrane tests", 32), put_text(out, "2026", 32);
    put16be(out, 0x0014);
    put_zeros(out, 4);
    put16(out, load);
    out.insert(out.end(), code.begin(), code.end());
    return out;
}

// 6502: store an immediate into a SID register.
inline void sid_poke(std::vector<uint8_t>& code, uint8_t reg, uint8_t value) {
    code.insert(code.end(), {0xA9, value, 0x8D, reg, 0xD4});  // LDA #value; STA $D4reg
}

// Voice 1 at a steady pitch, full sustain; `gate` starts it in init already.
inline std::vector<uint8_t> voice_setup(uint8_t control) {
    std::vector<uint8_t> code;
    sid_poke(code, 0x18, 0x0F);                              // volume
    sid_poke(code, 0x00, 0x00), sid_poke(code, 0x01, 0x20);  // frequency
    sid_poke(code, 0x05, 0x40), sid_poke(code, 0x06, 0xF0);  // attack 4, sustain 15
    sid_poke(code, 0x04, control);
    return code;
}

// A tune that sounds from its init routine on; play is an RTS.
inline std::vector<uint8_t> steady_tune() {
    std::vector<uint8_t> code = voice_setup(0x21);  // sawtooth, gate on
    code.push_back(0x60);                           // init: RTS
    const auto play = static_cast<uint16_t>(0x1000 + code.size());
    code.push_back(0x60);
    return psid_image(0x1000, 0x1000, play, code);
}

// A tune that sounds for its first ten play calls (0.2 s) and is then silent.
// The call counter is a byte of the image, so only a fresh load resets it.
inline std::vector<uint8_t> short_note_tune() {
    std::vector<uint8_t> code = voice_setup(0x21);
    code.push_back(0x60);
    const auto play = static_cast<uint16_t>(0x1000 + code.size());
    const auto counter = static_cast<uint16_t>(play + 16);  // just after the play routine
    const auto lo = static_cast<uint8_t>(counter & 0xFF), hi = static_cast<uint8_t>(counter >> 8);
    code.insert(code.end(), {0xEE, lo, hi, 0xAD, lo, hi,    // INC counter; LDA counter
                             0xC9, 0x0A, 0x90, 0x05,        // CMP #10; BCC +5
                             0xA9, 0x20, 0x8D, 0x04, 0xD4,  // gate off
                             0x60, 0x00});                  // RTS; the counter
    return psid_image(0x1000, 0x1000, play, code);
}

// A tune with play address 0: init leaves the gate off and points the
// interrupt vector at $0314 to a handler that opens it.
inline std::vector<uint8_t> interrupt_tune() {
    std::vector<uint8_t> code = voice_setup(0x20);
    const auto handler_at = static_cast<uint16_t>(0x1000 + code.size() + 11);
    code.insert(code.end(),
                {0xA9, static_cast<uint8_t>(handler_at & 0xFF), 0x8D, 0x14, 0x03,        // LDA #lo; STA $0314
                 0xA9, static_cast<uint8_t>(handler_at >> 8), 0x8D, 0x15, 0x03, 0x60});  // LDA #hi; STA $0315; RTS
    sid_poke(code, 0x04, 0x21);
    // As the real player ends its handler: Y, X and A back as the system's
    // interrupt entry pushed them, then RTI. (A JMP $EA31 would run the
    // KERNAL ROM's tail, which the emulation is never given.)
    code.insert(code.end(), {0x68, 0xA8, 0x68, 0xAA, 0x68, 0x40});  // PLA; TAY; PLA; TAX; PLA; RTI
    return psid_image(0x1000, 0x1000, 0, code);
}

}  // namespace music_fixture
