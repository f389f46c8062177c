#include "tool_io.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

#include <sys/stat.h>

#include "text_codes.h"

namespace tool_io {
namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& path, const std::string& what) {
    throw std::runtime_error(path + ": " + what);
}

std::string hex_byte(unsigned char c) {
    static const char* const digits = "0123456789ABCDEF";
    return std::string("\\x") + digits[c >> 4] + digits[c & 15];
}

bool is_control(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7F; }

// Characters that print as nothing or reorder the text around them: in a
// message they would hide what is wrong, or rearrange the message itself.
bool is_invisible(char32_t u) {
    return u == 0x00A0 || u == 0x00AD || u == 0x034F || u == 0x061C || u == 0x115F || u == 0x1160 || u == 0x180E ||
           (u >= 0x2000 && u <= 0x200F) || (u >= 0x2028 && u <= 0x202F) || (u >= 0x205F && u <= 0x206F) ||
           u == 0x3000 || u == 0x3164 || (u >= 0xFE00 && u <= 0xFE0F) || u == 0xFEFF || u == 0xFFA0 ||
           (u >= 0xFFF9 && u <= 0xFFFB);
}

std::string code_point_escape(char32_t u) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(u));
    return buf;
}

// Writes the bytes to `temp`, which must not exist yet. False when the name
// is taken; throws for any other failure, with no temporary left behind.
bool write_new(const std::string& path, const fs::path& temp, std::string_view bytes) {
    std::FILE* f = std::fopen(temp.string().c_str(), "wbx");  // x: fails if the name is taken
    if (!f) {
        const int error = errno;  // before the check below can overwrite it
        if (error == EEXIST) return false;
        fail(path, std::string("cannot write: ") + std::strerror(error));
    }
    int error = 0;  // the errno of the first call that failed
    if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) error = errno;
    if (std::fflush(f) != 0 && error == 0) error = errno;
    if (std::fclose(f) != 0 && error == 0) error = errno;
    if (error != 0) {
        std::error_code ec;
        fs::remove(temp, ec);
        fail(path, std::string("cannot write: ") + std::strerror(error));
    }
    return true;
}

}  // namespace

std::string read_file(const std::string& path, std::size_t limit, std::string& out) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec) return "cannot read the file: " + ec.message();
    if (!fs::is_regular_file(status)) return "cannot read the file: not a regular file";
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string("cannot read the file: ") + (errno ? std::strerror(errno) : "cannot open it");
    out.clear();
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        const auto got = static_cast<std::size_t>(in.gcount());
        if (out.size() + got > limit) return "the file is larger than " + std::to_string(limit) + " bytes";
        out.append(chunk, got);
    }
    if (in.bad()) return "cannot read the file: read error";
    return "";
}

std::string target_problem(const std::string& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) return path + ": cannot write: not a regular file";
    return "";
}

std::string make_folder(const std::string& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return "";
    fs::create_directories(folder, ec);
    if (ec) return folder + ": cannot make the folder: " + ec.message();
    if (!fs::is_directory(folder, ec)) return folder + ": cannot make the folder";
    return "";
}

void write_file(const std::string& path, std::string_view bytes) {
    if (const std::string problem = target_problem(path); !problem.empty()) throw std::runtime_error(problem);
    const fs::path target(path);
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) fail(path, "cannot write: no folder " + folder.string());
    std::random_device entropy;
    for (int attempt = 0; attempt < 16; ++attempt) {
        fs::path temp = target;
        temp += ".tmp" + std::to_string(entropy() % 1000000u);
        if (!write_new(path, temp, bytes)) continue;
        fs::rename(temp, target, ec);
        if (ec) {
            std::error_code ignored;
            fs::remove(temp, ignored);
            fail(path, "cannot replace: " + ec.message());
        }
        return;
    }
    fail(path, "cannot write: no free temporary name beside it");
}

std::size_t utf8_length(std::string_view s, std::size_t i) {
    auto byte = [&](std::size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
    const unsigned c = byte(i);
    if (c < 0x80) return 1;
    const std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
    if (n == 0 || c > 0xF4) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((byte(i + k) & 0xC0u) != 0x80u) return 0;
    const unsigned second = byte(i + 1);
    if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second > 0x9F) || (c == 0xF0 && second < 0x90) ||
        (c == 0xF4 && second > 0x8F))
        return 0;
    return n;
}

std::string text_problem(std::string_view line, std::size_t max_length, std::size_t& at) {
    at = 0;
    if (line.size() > max_length) return "line longer than " + std::to_string(max_length) + " characters";
    for (std::size_t i = 0; i < line.size();) {
        const auto c = static_cast<unsigned char>(line[i]);
        at = i;
        if (is_control(c) && !(c == '\r' && i + 1 == line.size())) return "control character " + hex_byte(c);
        const std::size_t n = utf8_length(line, i);
        if (n == 0) return "invalid UTF-8";
        i += n;
    }
    return "";
}

std::string quoted(std::string_view word) {
    std::string out;
    std::size_t i = 0;
    for (int chars = 0; i < word.size() && chars < 40; ++chars) {
        const auto c = static_cast<unsigned char>(word[i]);
        const std::size_t n = utf8_length(word, i);
        if (c < 0x20 || c == 0x7F || n == 0) {
            out += hex_byte(c);
            ++i;
        } else if (const char32_t u = utf8_decode(word, i); is_invisible(u)) {
            out += code_point_escape(u);
            i += n;
        } else {
            out += word.substr(i, n);
            i += n;
        }
    }
    if (i < word.size()) out += "...";
    return "'" + out + "'";
}

bool has_invisible(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = utf8_length(text, i);
        if (n == 0) return false;
        if (is_invisible(utf8_decode(text, i))) return true;
        i += n;
    }
    return false;
}

std::string input_clash(const std::string& output, const std::vector<std::string>& inputs) {
    struct stat out {};
    if (::stat(output.c_str(), &out) != 0) return "";  // nothing there yet, or nothing the tool can reach
    auto same = [&](const std::string& input) {
        struct stat in {};
        return ::stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino;
    };
    for (const std::string& input : inputs) {
        std::error_code ec;
        if (!fs::is_directory(input, ec)) {
            if (same(input)) return output + ": cannot write: it is the input " + input;
            continue;
        }
        // A folder of sources: every file in it is an input.
        for (fs::recursive_directory_iterator it(input, ec), end; !ec && it != end; it.increment(ec))
            if (same(it->path().string())) return output + ": cannot write: it is the input " + it->path().string();
    }
    return "";
}

std::string place(const std::string& file, std::size_t line, std::size_t column) {
    return file + ":" + std::to_string(line) + ":" + std::to_string(column);
}

std::string base_name(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace tool_io
