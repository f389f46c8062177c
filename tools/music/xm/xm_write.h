// Writes a Song as an XM 1.04 module image. Called by xmt2xm and the tests.
#pragma once

#include <cstdint>
#include <vector>

#include "credits.h"
#include "song.h"

namespace xmt {

// The module name comes from the credits key `song.title_key`, the tracker
// name from `song.tracker_key`; unused instrument slots carry `song.messages`
// with $title, $composer, $handle and $source replaced, and the last slot, if
// unused, says "xmt2xm from SOURCE". Throws std::runtime_error
// "SOURCE:LINE:COLUMN: ..." for a missing credits key or a message too long.
std::vector<std::uint8_t> write_xm(const Song& song, const music_io::Credits& credits);

// `text` cut or padded with spaces to exactly `width` bytes.
std::string fixed_width(const std::string& text, std::size_t width);

}  // namespace xmt
