// Helpers shared by the XM tool tests.
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <libopenmpt/libopenmpt.hpp>

#include "song.h"

inline std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::vector<std::uint8_t> read_bytes(const std::string& path) {
    const std::string s = read_text(path);
    return {s.begin(), s.end()};
}

// libopenmpt counts notes from an octave lower: its note 13 is the file's 1 (C-0).
inline int file_note_from_openmpt(int note) {
    if (note == 0) return 0;
    if (note == 255) return xmt::NOTE_OFF;
    return note - 12;
}

// Cell (row, channel) of pattern `p` as libopenmpt reads it, in the file's terms.
// Only set-volume is used in the volume column by our songs.
inline xmt::Cell openmpt_cell(openmpt::module& m, int p, int row, int ch) {
    xmt::Cell c;
    c.note = file_note_from_openmpt(m.get_pattern_row_channel_command(p, row, ch, openmpt::module::command_note));
    c.instrument = m.get_pattern_row_channel_command(p, row, ch, openmpt::module::command_instrument);
    if (m.get_pattern_row_channel_command(p, row, ch, openmpt::module::command_volumeffect) != 0)
        c.volume = 0x10 + m.get_pattern_row_channel_command(p, row, ch, openmpt::module::command_volume);
    const std::string fx = m.format_pattern_row_channel_command(p, row, ch, openmpt::module::command_effect);
    c.param = m.get_pattern_row_channel_command(p, row, ch, openmpt::module::command_parameter);
    if (!fx.empty() && fx[0] != '.') c.effect = fx[0] <= '9' ? fx[0] - '0' : fx[0] - 'A' + 10;
    return c;
}
