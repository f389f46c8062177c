// Reads the .xmt text that a song is written in (see
// assets/music/xm/FORMAT.md) into a Song. Called by xmt2xm and the tests.
#pragma once

#include <string>

#include "song.h"

namespace xmt {

// Parses a whole source text. `source_name` is used in error messages
// ("song1.xmt:12: ...") and kept in the Song. Throws std::runtime_error.
Song parse_xmt(const std::string& text, const std::string& source_name);

// Reads a note name such as "C-4" or "F#2" into 1..96; 0 if it is not one.
int parse_note_name(const std::string& name);

}  // namespace xmt
