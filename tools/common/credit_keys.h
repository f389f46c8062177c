// The keys of assets/music/credits.txt, known to every tool that reads it
// (the page tool and the music tools), so a misspelt key is refused at its
// line instead of leaving a title missing somewhere else.
#pragma once

#include <string>
#include <string_view>

namespace tool_io {

// What credits.txt may hold, for messages.
inline constexpr const char* CREDIT_KEYS_SHOWN = "composer, composer_handle, sid_replay, xm.1..4, sid.1..12";

// True for composer, composer_handle, sid_replay, xm.1..xm.4 and sid.1..sid.12.
inline bool is_credit_key(std::string_view key) {
    if (key == "composer" || key == "composer_handle" || key == "sid_replay") return true;
    for (int n = 1; n <= 12; ++n) {
        const std::string number = std::to_string(n);
        if ((n <= 4 && key == "xm." + number) || key == "sid." + number) return true;
    }
    return false;
}

}  // namespace tool_io
