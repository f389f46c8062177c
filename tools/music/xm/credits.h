// Reads assets/music/credits.txt: "key = value" lines, '#' comment lines.
#pragma once

#include <map>
#include <string>

namespace xmt {

using Credits = std::map<std::string, std::string>;

Credits parse_credits(const std::string& text);

// The value of `key`; throws std::runtime_error naming the key if it is missing.
const std::string& credit(const Credits& credits, const std::string& key);

}  // namespace xmt
