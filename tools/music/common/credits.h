// Reads assets/music/credits.txt, the titles and composer of the music:
// "key = value" lines, '#' comment lines. Used by xmt2xm, veldrane_sidtune
// and music_facts.
#pragma once

#include <map>
#include <string>

namespace music_io {

using Credits = std::map<std::string, std::string>;

// Throws std::runtime_error "NAME:LINE:COLUMN: what is wrong" for a line that
// is not text (tool_io::text_problem), is neither blank, a comment nor
// "key = value", has an empty key or value, a key credits.txt does not have,
// or a key given twice.
Credits parse_credits(const std::string& text, const std::string& name);

// The value of `key`. Throws std::runtime_error "WHERE: credits have no 'KEY'",
// where `where` is the place in a source that asked for it ("song1.xmt:8:7").
const std::string& credit(const Credits& credits, const std::string& key, const std::string& where);

}  // namespace music_io
