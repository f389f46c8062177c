#pragma once
// Reading a text source safely: a size limit checked before anything is
// parsed, valid UTF-8, no control characters but the tab, and a place
// "file:line:column" for every message (columns count characters, from 1).
#include <cstddef>
#include <string>
#include <vector>

#include "tool_io.h"

namespace art {

// The file's bytes; fails with "path:1:1: ..." if it cannot be read or is
// larger than max_bytes.
std::string read_source_file(const std::string& path, std::size_t max_bytes);

// The checked lines of a source, without their line ends.
std::vector<std::string> source_lines(const std::string& text, const std::string& file, std::size_t max_bytes);

// "file:line:column" of the byte at `offset` of line `line_index` (from 0).
std::string place(const std::string& file, std::size_t line_index, const std::string& line, std::size_t offset);
// The place just after the last line, for what a source lacks as a whole.
std::string end_place(const std::string& file, std::size_t line_count);

using tool_io::quoted;

}  // namespace art
