#pragma once
// Makes every art file from the sources in one folder (assets/art): the six
// embedded assets and the PNG previews. Pure: the same sources always give
// the same bytes.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace art {

using ArtFiles = std::map<std::string, std::vector<uint8_t>>;  // file name -> bytes

// Throws SourceError for a faulty source.
ArtFiles generate_art(const std::string& source_dir);

}  // namespace art
