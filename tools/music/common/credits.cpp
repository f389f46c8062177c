#include "credits.h"

#include <stdexcept>

#include "tool_io.h"

namespace music_io {

Credits parse_credits(const std::string& text, const std::string& name) {
    Credits out;
    int number = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        auto fail = [&](std::size_t at, const std::string& what) {
            throw std::runtime_error(tool_io::place(name, number, at + 1) + ": " + what);
        };
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) fail(first, "expected key = value");
        const std::size_t key_end = line.find_last_not_of(" \t", eq == 0 ? 0 : eq - 1);
        const std::size_t value_at = line.find_first_not_of(" \t", eq + 1);
        const std::size_t value_end = line.find_last_not_of(" \t\r");
        if (eq == first) fail(first, "a key before '='");
        if (value_at == std::string::npos || value_at > value_end) fail(eq, "a value after '='");
        const std::string key = line.substr(first, key_end - first + 1);
        if (!out.emplace(key, line.substr(value_at, value_end - value_at + 1)).second)
            fail(first, tool_io::quoted(key) + " given twice");
    }
    return out;
}

const std::string& credit(const Credits& credits, const std::string& key, const std::string& where) {
    const auto it = credits.find(key);
    if (it == credits.end()) throw std::runtime_error(where + ": credits have no " + tool_io::quoted(key));
    return it->second;
}

}  // namespace music_io
