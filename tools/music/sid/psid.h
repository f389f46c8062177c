#pragma once
// PSID v2 files: the header the intro's replay routine reads, and the wrap of
// an assembled C64 program (two-byte load address first) into such a file.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sid {
struct PsidHeader {
    uint16_t version = 2;
    uint16_t data_offset = 0x7c;
    uint16_t load_field = 0;  // 0: the load address is the first two data bytes
    uint16_t init = 0;
    uint16_t play = 0;  // 0: init installs an interrupt handler
    uint16_t songs = 1;
    uint16_t start_song = 1;
    uint32_t speed = 0;                  // bit n set: song n+1 is timed by a CIA timer
    std::string name, author, released;  // at most 32 bytes each
    uint16_t flags = 0x0014;             // PAL, MOS 6581
};

// Header plus data; the program's first two bytes are its load address.
std::vector<uint8_t> make_psid(const PsidHeader& h, const std::vector<uint8_t>& program);

// Reads the header of a PSID file; nullopt if it is not one.
std::optional<PsidHeader> read_psid(const std::vector<uint8_t>& file);

// Load address of a v2 file with a load field of 0 (first two data bytes).
uint16_t psid_load_address(const std::vector<uint8_t>& file);

}  // namespace sid
