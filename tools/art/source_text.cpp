#include "source_text.h"

#include <fstream>

#include "art_image.h"

namespace art {
namespace {

// Length of the UTF-8 sequence starting at s[i], or 0 if it is not valid
// (overlong forms, surrogates and values past U+10FFFF included).
std::size_t utf8_length(const std::string& s, std::size_t i) {
    auto byte = [&](std::size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
    unsigned c = byte(i);
    if (c < 0x80) return 1;
    std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    if (n == 0 || c > 0xF4) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((byte(i + k) & 0xC0u) != 0x80u) return 0;
    unsigned second = byte(i + 1);
    if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second > 0x9F) || (c == 0xF0 && second < 0x90) ||
        (c == 0xF4 && second > 0x8F))
        return 0;
    return n;
}

std::string hex_byte(unsigned char c) {
    static const char* const DIGITS = "0123456789ABCDEF";
    return std::string("\\x") + DIGITS[c >> 4] + DIGITS[c & 15];
}

}  // namespace

std::string read_source_file(const std::string& path, std::size_t max_bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(path + ":1:1", "cannot read the file");
    std::string text(max_bytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) fail(path + ":1:1", "cannot read the file");
    if (text.size() > max_bytes) fail(path + ":1:1", "the file is larger than " + std::to_string(max_bytes) + " bytes");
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
        if (!line.empty() && line.back() == '\r') line.pop_back();
        for (std::size_t i = 0; i < line.size();) {
            unsigned char c = static_cast<unsigned char>(line[i]);
            if ((c < 32 && c != '\t') || c == 127) fail(place(file, lines.size(), line, i), "control character " + hex_byte(c));
            std::size_t n = utf8_length(line, i);
            if (n == 0) fail(place(file, lines.size(), line, i), "invalid UTF-8");
            i += n;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::string place(const std::string& file, std::size_t line_index, const std::string& line, std::size_t offset) {
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset && i < line.size(); ++i)
        if ((static_cast<unsigned char>(line[i]) & 0xC0u) != 0x80u) ++column;
    return file + ":" + std::to_string(line_index + 1) + ":" + std::to_string(column);
}

std::string end_place(const std::string& file, std::size_t line_count) { return file + ":" + std::to_string(line_count + 1) + ":1"; }

std::string quoted(const std::string& word) {
    std::string out;
    std::size_t i = 0;
    for (int chars = 0; i < word.size() && chars < 40; ++chars) {
        unsigned char c = static_cast<unsigned char>(word[i]);
        std::size_t n = utf8_length(word, i);
        if (c < 32 || c == 127 || n == 0) {
            out += hex_byte(c);
            ++i;
        } else {
            out += word.substr(i, n);
            i += n;
        }
    }
    if (i < word.size()) out += "...";
    return "'" + out + "'";
}

}  // namespace art
