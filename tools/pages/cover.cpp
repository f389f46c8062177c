#include "cover.h"

#include <cstdio>

#include "text_codes.h"
#include "tool_io.h"

namespace pages {

namespace {

std::string ascii_upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// UTF-8 to code page 437 bytes of any length; false with why at the first
// character that has no byte.
bool cp437_bytes(const std::string& utf8, std::string& out, std::string& why) {
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t n = tool_io::utf8_length(utf8, i);
        const int b = n > 0 ? tool_io::cp437_byte_for(tool_io::utf8_decode(utf8, i)) : -1;
        if (b < 32) {
            why = "character " + std::to_string(i + 1) + " is not one of code page 437's printable characters";
            return false;
        }
        out += static_cast<char>(b);
        i += n;
    }
    return true;
}

void replace_all(std::string& s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

struct CoverReader {
    const std::string& path;
    const KeyValues& kv;
    std::vector<Diagnostic>& errors;
    bool ok = true;

    int line_of(const std::string& key) const {
        const auto it = kv.lines.find(key);
        return it == kv.lines.end() ? 1 : it->second;
    }
    void bad(const std::string& key, const std::string& message) {
        errors.push_back({path, line_of(key), 1, message});
        ok = false;
    }
    bool has(const std::string& key) const { return kv.values.count(key) != 0; }

    // The quoted value of key in code page 437 bytes, "\r" a carriage return.
    std::string text(const std::string& key) {
        const auto it = kv.values.find(key);
        if (it == kv.values.end()) {
            bad(key, "needs '" + key + " = \"...\"'");
            return "";
        }
        const std::string& v = it->second;
        if (v.size() < 2 || v.front() != '"' || v.back() != '"') {
            bad(key, key + ": the value stands in double quotes");
            return "";
        }
        std::string bytes, why;
        if (!cp437_bytes(v.substr(1, v.size() - 2), bytes, why)) {
            bad(key, key + ": " + why);
            return "";
        }
        replace_all(bytes, "\\r", "\r");
        return bytes;
    }
};

// The scroller piece with {composer}, {sid_replay} and {credit NAME} filled in.
std::string scroll_piece(CoverReader& r, const std::string& key, const CreditsBytes& credits) {
    std::string s = r.text(key);
    replace_all(s, "{composer}", ascii_upper(credits.composer_handle));
    replace_all(s, "{sid_replay}", ascii_upper(credits.sid_replay));
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '{') {
            out += s[i];
            continue;
        }
        const std::size_t end = s.find('}', i);
        const std::string inner = end == std::string::npos ? s.substr(i) : s.substr(i + 1, end - i - 1);
        if (end == std::string::npos || inner.rfind("credit ", 0) != 0) {
            r.bad(key, key + ": unknown " + tool_io::quoted(inner) +
                           " (a piece knows {composer}, {sid_replay} and {credit NAME})");
            return out;
        }
        out += credit_piece(inner.substr(7));
        i = end;
    }
    return out;
}

const char* const MENU_LIMIT = "the menu has entries 1..21: 1..20 open their page slots, 21 is the menu-switch cell";

}  // namespace

std::string credit_piece(const std::string& name) {
    const std::string framed = "*" + name + "*";
    const std::size_t width = 25;
    const std::size_t spare = framed.size() < width ? width - framed.size() : 0;
    const std::size_t left = spare / 2;
    return "a" + std::string(left, ' ') + framed + std::string(spare - left, ' ');
}

bool load_cover(const std::string& path, const CreditsBytes& credits, Cover& out, std::vector<Diagnostic>& errors) {
    KeyValues kv;
    if (!read_key_values(path, kv, errors)) return false;
    CoverReader r{path, kv, errors};

    // Every key the file may have, so a misspelt one is refused where it stands.
    auto known = [](const std::string& key) {
        static const char* const fixed[] = {"menu.title",       "opening",      "editor",        "display.title",
                                            "display.question", "web.title",    "web.name",      "web.description",
                                            "release.version",  "release.date", "release.issue", "release.released",
                                            "release.comment"};
        for (const char* k : fixed)
            if (key == k) return true;
        for (const char* prefix : {"intro.", "scroll.", "menu."})
            if (key.rfind(prefix, 0) == 0) return true;
        return false;
    };
    for (const auto& [key, line] : kv.lines)
        if (!known(key)) r.bad(key, "unknown key " + tool_io::quoted(key));

    for (int i = 1; i <= INTRO_INFO_LINES; ++i)
        out.intro_info[static_cast<std::size_t>(i)] = r.text("intro." + std::to_string(i));
    for (const auto& [key, line] : kv.lines)
        if (key.rfind("intro.", 0) == 0) {
            int n = 0;
            std::string why;
            if (!parse_number(key.substr(6), 1, INTRO_INFO_LINES, n, why))
                r.bad(key, key + ": the intro has nine info lines, intro.1..intro.9");
        }

    out.scroll_text = std::string(66, ' ');
    int pieces = 0;
    while (pieces < SCROLL_PIECES_MAX && r.has("scroll." + std::to_string(pieces + 1))) ++pieces;
    if (pieces == 0) r.bad("scroll.1", "needs the scroller's pieces, 'scroll.1 = \"...\"' and on");
    for (int i = 1; i <= pieces; ++i) out.scroll_text += scroll_piece(r, "scroll." + std::to_string(i), credits);
    for (const auto& [key, line] : kv.lines)
        if (key.rfind("scroll.", 0) == 0) {
            int n = 0;
            std::string why;
            if (!parse_number(key.substr(7), 1, pieces, n, why))
                r.bad(key, key + ": the pieces run scroll.1.." + std::string("scroll.") + std::to_string(pieces) +
                               " without a gap (at most " + std::to_string(SCROLL_PIECES_MAX) + ")");
        }

    out.menu_title = r.text("menu.title");
    for (const auto& [key, line] : kv.lines) {
        if (key.rfind("menu.", 0) != 0 || key == "menu.title") continue;
        int n = 0;
        std::string why;
        if (!parse_number(key.substr(5), 1, MENU_PAGE_ENTRIES + 1, n, why) || n == MENU_PAGE_ENTRIES + 1) {
            r.bad(key, key + ": " + MENU_LIMIT);
            continue;
        }
        if (n == HELP_ENTRY || n == RULES_ENTRY) {
            r.bad(key, key + ": entries 10 and 12 (HELP and RULES) are opened by their buttons and have no menu cell");
            continue;
        }
        const std::string v = r.text(key);
        if (v.size() < 2 || (v[0] != '0' && v[0] != '1') || v[1] != ' ') {
            r.bad(key, key + ": the value is \"1 LABEL\" (shown) or \"0 LABEL\" (an empty cell)");
            continue;
        }
        out.menu_enabled[static_cast<std::size_t>(n)] = v[0] - '0';
        out.menu_label[static_cast<std::size_t>(n)] = v.substr(2);
    }

    std::string why;
    const std::string opening = r.text("opening");
    if (!opening.empty()) {
        const bool number = parse_number(opening, 1, MENU_PAGE_ENTRIES, out.opening_slot, why);
        const bool articles = number && (out.opening_slot == 11 || out.opening_slot >= 13);
        if (!articles || !out.menu_enabled[static_cast<std::size_t>(out.opening_slot)])
            r.bad("opening", "opening: the reader opens on an enabled entry of the articles menu (11, 13..20)");
    }
    r.text("editor");
    out.display_title = r.text("display.title");
    out.display_question = r.text("display.question");
    for (const char* key : {"web.title", "web.name", "web.description", "release.version", "release.date",
                            "release.issue", "release.released", "release.comment"})
        r.text(key);
    return r.ok;
}

std::string emit_cover_cpp(const Cover& c, const std::string& generated_from) {
    std::string s;
    s += "// Generated by the page tool (tools/pages, veldrane_pages cover) from\n";
    s += "// " + generated_from + ".\n";
    s += "// Do not edit: change the cover instead.\n";
    s += "#include \"content/issue_pages.h\"\n\nconst IssueCover issue_cover = {\n    {nullptr";
    for (int i = 1; i <= INTRO_INFO_LINES; ++i)
        s += ",\n     " + cpp_string_literal(c.intro_info[static_cast<std::size_t>(i)]);
    s += "},\n    " + cpp_string_literal(c.scroll_text) + ",\n";
    s += "    " + cpp_string_literal(c.menu_title) + ",\n    {nullptr";
    for (int i = 1; i <= MENU_PAGE_ENTRIES + 1; ++i)
        s += ",\n     " + cpp_string_literal(c.menu_label[static_cast<std::size_t>(i)]);
    s += "},\n    {0";
    for (int i = 1; i <= MENU_PAGE_ENTRIES + 1; ++i)
        s += ", " + std::to_string(c.menu_enabled[static_cast<std::size_t>(i)]);
    s += "},\n    " + std::to_string(c.opening_slot) + ",\n";
    s += "    " + cpp_string_literal(c.display_title) + ",\n";
    s += "    " + cpp_string_literal(c.display_question) + ",\n};\n";
    return s;
}

}  // namespace pages
