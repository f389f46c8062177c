// How the music tools (xmt2xm, veldrane_sidtune, music_facts) read their
// sources: bounded by the limits below, a fault thrown as a message.
#pragma once

#include <cstddef>
#include <string>

namespace music_io {

// The largest source any music tool reads; real ones are a few kilobytes.
constexpr std::size_t MAX_SOURCE_BYTES = 1 << 20;

// The longest source line any music tool reads.
constexpr std::size_t MAX_LINE_LENGTH = 4096;

// Reads a whole regular file. Throws std::runtime_error "PATH:1:1: what is
// wrong" when it cannot be read or is larger than `limit` bytes.
std::string read_file(const std::string& path, std::size_t limit = MAX_SOURCE_BYTES);

}  // namespace music_io
