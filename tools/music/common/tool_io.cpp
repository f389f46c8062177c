/*
 * Reads and replaces whole files and checks single lines of text. read_file and write_file throw
 * through fail, whereas text_problem returns its message and sets a column. write_file fills a
 * temporary file beside the target and renames it once the stream has closed without error, so the
 * old target stays in place until then.
 */
#include "tool_io.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

namespace music_io {
namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& path, const std::string& what) {
  throw std::runtime_error(path + ": " + what);
}

// A name no other writer of the same target uses at the same time.
fs::path temporary_beside(const fs::path& target) {
  std::random_device entropy;
  return target.parent_path() / ("." + target.filename().string() + ".tmp" + std::to_string(entropy()));
}

}  // namespace

std::string read_file(const std::string& path, std::size_t limit) {
  std::error_code ec;
  // With ec given, a missing path yields false rather than an exception, so it gets this message
  // too.
  if (!fs::is_regular_file(path, ec)) fail(path, "cannot read: not a regular file");
  std::ifstream in(path, std::ios::binary);
  if (!in) fail(path, std::string("cannot read: ") + std::strerror(errno));
  std::string text;
  char chunk[65536];
  // read reports failure on a short last chunk, so gcount decides whether there are bytes left to
  // append.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    if (text.size() + static_cast<std::size_t>(in.gcount()) > limit)
      fail(path, "larger than " + std::to_string(limit) + " bytes");
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) fail(path, "read error");
  return text;
}

void write_file(const std::string& path, const std::string& bytes) {
  const fs::path target(path);
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(target, ec);
  if (fs::exists(status) && !fs::is_regular_file(status))
    fail(path, "cannot write: not a regular file");
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  if (!fs::is_directory(folder, ec)) fail(path, "cannot write: no folder " + folder.string());
  const fs::path temp = temporary_beside(target);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) fail(path, "cannot write " + temp.string() + ": " + std::strerror(errno));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // close writes out what the stream still buffers, so a full disk may show up here; a test
    // before it would miss that.
    out.close();
    if (!out) {
      fs::remove(temp, ec);
      fail(path, "cannot write " + temp.string());
    }
  }
  fs::rename(temp, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    fail(path, "cannot replace: " + ec.message());
  }
}

std::string text_problem(const std::string& line, int& column) {
  column = 1;
  if (line.size() > kMaxLineLength) return "line longer than " + std::to_string(kMaxLineLength) + " characters";
  for (std::size_t i = 0; i < line.size();) {
    const auto c = static_cast<unsigned char>(line[i]);
    // Counts bytes, not characters: after a two-byte "é" at the start, the next character is at
    // column 3.
    column = static_cast<int>(i) + 1;
    if (c < 0x80) {
      if ((c < 0x20 && c != '\t' && c != '\r') || c == 0x7F) return "control character in the text";
      ++i;
      continue;
    }
    const std::size_t length = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
    // The length test comes first and ok guards the loop, so line[i + k] stays inside the line
    // when a sequence is cut off at its end.
    bool ok = length > 0 && i + length <= line.size();
    for (std::size_t k = 1; ok && k < length; ++k) ok = (static_cast<unsigned char>(line[i + k]) & 0xC0) == 0x80;
    if (!ok) return "not UTF-8 text";
    i += length;
  }
  return "";
}

std::string base_name(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace music_io
