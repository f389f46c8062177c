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

// Throws SourceError for a faulty source. The skins' footers name the issue:
// in them {number} and {release_date} are those keys of issue_file (the
// issue's world/issue.txt), by default the one beside source_dir in its
// issue folder (source_dir/../world/issue.txt).
ArtFiles generate_art(const std::string& source_dir, const std::string& issue_file = "");

// Writes each file into out_dir (made if missing) unless its bytes are
// already there. A file is written whole to a new temporary file in out_dir
// and only then renamed over its target, so a failed run never leaves a
// truncated file behind; a target that exists must be a regular file and
// must not be one of the files in source_dir (whatever its name). Returns ""
// or what went wrong.
std::string write_art_files(const std::string& out_dir, const ArtFiles& files, const std::string& source_dir = "");

}  // namespace art
