/*
 * Wraps tool_io::read_file so that a returned message becomes an exception and success returns the
 * text itself.
 */
#include "music_io.h"

#include <stdexcept>

#include "tool_io.h"

namespace music_io {

std::string read_file(const std::string& path, std::size_t limit) {
    std::string text;
    if (const std::string what = tool_io::read_file(path, limit, text); !what.empty())
        throw std::runtime_error(tool_io::place(path, 1, 1) + ": " + what);
    return text;
}

}  // namespace music_io
