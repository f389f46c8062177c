/*
 * Turns the credits text into a key-to-value map in one pass and answers lookups in it. Each line
 * is checked as text, skipped if blank or a comment, then split at its first '='. The first fault
 * ends the parse with an exception, so a caller never gets a partial map. A lookup returns a
 * reference into the caller's map, which has to outlive it.
 */
#include "credits.h"

#include <stdexcept>

#include "credit_keys.h"
#include "music_io.h"
#include "tool_io.h"

namespace music_io {

Credits parse_credits(const std::string& text, const std::string& name) {
    Credits out;
    int number = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        // After a last line without a newline this is size() + 1, which ends the loop just as
        // well.
        start = end + 1;
        ++number;
        auto fail = [&](std::size_t at, const std::string& what) {
            throw std::runtime_error(tool_io::place(name, number, at + 1) + ": " + what);
        };
        // Titles go into module and PSID headers: text only, comments too.
        std::size_t bad = 0;
        if (const std::string problem = tool_io::text_problem(line, MAX_LINE_LENGTH, bad); !problem.empty())
            fail(bad, problem);
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) fail(first, "expected key = value");
        const std::size_t key_end = line.find_last_not_of(" \t", eq == 0 ? 0 : eq - 1);
        const std::size_t value_at = line.find_first_not_of(" \t", eq + 1);
        const std::size_t value_end = line.find_last_not_of(" \t\r");
        if (eq == first) fail(first, "a key before '='");
        // For "key = \r" value_at is 6, the CR, and value_end is 4, the '=' itself, so the value
        // counts as empty.
        if (value_at == std::string::npos || value_at > value_end) fail(eq, "a value after '='");
        const std::string key = line.substr(first, key_end - first + 1);
        if (!tool_io::is_credit_key(key))
            fail(first,
                 "unknown key " + tool_io::quoted(key) + " (credits.txt has " + tool_io::CREDIT_KEYS_SHOWN + ")");
        // emplace does not overwrite, so a false result means the key was there already.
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
