/*
 * Turns a source file's bytes into checked lines and byte offsets into the places messages start
 * with. source_lines stops at the first bad line, numbered by the count of lines already kept.
 */
#include "source_text.h"

#include "art_image.h"

namespace art {

std::string read_source_file(const std::string& path, std::size_t max_bytes) {
    std::string text;
    if (const std::string what = tool_io::read_file(path, max_bytes, text); !what.empty()) fail(path + ":1:1", what);
    return text;
}

std::vector<std::string> source_lines(const std::string& text, const std::string& file, std::size_t max_bytes) {
    if (text.size() > max_bytes) fail(file + ":1:1", "the file is larger than " + std::to_string(max_bytes) + " bytes");
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        std::size_t at = 0;
        if (const std::string problem = tool_io::text_problem(line, max_bytes, at); !problem.empty())
            fail(place(file, lines.size(), line, at), problem);
        // Dropped only after the check, which accepts a carriage return at the line's end and
        // refuses one elsewhere.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        // Steps past the newline, so a final one adds no empty line: "a\n" gives one line,
        // "a\n\nb" three.
        start = end + 1;
    }
    return lines;
}

std::string place(const std::string& file, std::size_t line_index, const std::string& line, std::size_t offset) {
    // Continuation bytes (10xxxxxx) add no column: in "é=", offset 2 is column 2.
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset && i < line.size(); ++i)
        if ((static_cast<unsigned char>(line[i]) & 0xC0u) != 0x80u) ++column;
    return tool_io::place(file, line_index + 1, column);
}

std::string end_place(const std::string& file, std::size_t line_count) {
    return tool_io::place(file, line_count + 1, 1);
}

}  // namespace art
