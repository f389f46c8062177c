// File access shared by the music tools (xmt2xm, veldrane_sidtune,
// music_facts): sources read with a size limit, outputs written whole or not
// at all.
#pragma once

#include <cstddef>
#include <string>

namespace music_io {

// The largest source any music tool reads; real ones are a few kilobytes.
constexpr std::size_t kMaxSourceBytes = 1 << 20;

// Reads a whole file. Throws std::runtime_error "PATH: what is wrong" when
// it cannot be read or is larger than `limit` bytes.
std::string read_file(const std::string& path, std::size_t limit = kMaxSourceBytes);

// Writes `bytes` to a temporary file in the target's folder and renames it
// over the target once every byte is on disk, so a failed write never leaves
// a truncated target behind. The target must be a regular file or absent.
// Throws std::runtime_error "PATH: what is wrong".
void write_file(const std::string& path, const std::string& bytes);

// The longest source line any music tool reads.
constexpr std::size_t kMaxLineLength = 4096;

// What makes one source line unreadable as text, "" when nothing does: a line
// longer than kMaxLineLength, bytes that are not UTF-8, or control characters
// other than tab and carriage return. `column` is set to the 1-based place.
std::string text_problem(const std::string& line, int& column);

// The last component of a path ("assets/music/xm/song1.xmt" -> "song1.xmt").
std::string base_name(const std::string& path);

}  // namespace music_io
