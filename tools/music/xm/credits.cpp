/*
 * Reads "key = value" text into a map and looks values up in it; a missing key throws instead of
 * yielding an empty string.
 */
#include "credits.h"

#include <stdexcept>

namespace xmt {
namespace {

std::string trim(const std::string& s) {
  const std::size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  const std::size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

}  // namespace

Credits parse_credits(const std::string& text) {
  Credits out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = trim(text.substr(start, end - start));
    start = end + 1;
    const std::size_t eq = line.find('=');
    if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
    // The split is at the first '=', so "a = b = c" gives key "a" and value "b = c". A repeated
    // key keeps its last value.
    out[trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
  }
  return out;
}

const std::string& credit(const Credits& credits, const std::string& key) {
  const auto it = credits.find(key);
  if (it == credits.end()) throw std::runtime_error("credits: no key '" + key + "'");
  return it->second;
}

}  // namespace xmt
