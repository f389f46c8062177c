#include "issue_build.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "tool_io.h"

#include "credit_keys.h"
#include "tool_io.h"

namespace pages {

std::string slot_file_name(int slot) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "slot%02d.txt", slot);
    return buf;
}

namespace {

// UTF-8 text to code page 437 bytes; false when a character has no byte.
bool to_cp437(const std::string& utf8, std::string& out, std::string& error) {
    PageContext none;
    PageLineData line;
    Diagnostic d;
    // Escape markup so the text is taken literally.
    if (!convert_markup_line(escape_markup(utf8), none, "", 0, line, d)) {
        error = d.message;
        return false;
    }
    out = line.text;
    return true;
}

}  // namespace

bool load_credits(const std::string& path, KeyValues& raw, CreditsBytes& out, std::vector<Diagnostic>& errors) {
    if (!read_key_values(path, raw, errors)) return false;
    bool ok = true;
    for (const auto& [key, line] : raw.lines) {
        if (tool_io::is_credit_key(key)) continue;
        errors.push_back(
            {path, line, 1,
             "unknown key " + tool_io::quoted(key) + " (credits.txt has " + tool_io::CREDIT_KEYS_SHOWN + ")"});
        ok = false;
    }
    auto get = [&](const std::string& key, std::string& into) {
        auto it = raw.values.find(key);
        if (it == raw.values.end() || it->second.empty()) {
            errors.push_back({path, 1, 1, "needs '" + key + " = ...'"});
            ok = false;
            return;
        }
        std::string error;
        if (!to_cp437(it->second, into, error)) {
            errors.push_back({path, raw.lines[key], 1, key + ": " + error});
            ok = false;
        }
    };
    get("composer", out.composer);
    get("composer_handle", out.composer_handle);
    get("sid_replay", out.sid_replay);
    for (int i = 1; i <= 4; ++i) get("xm." + std::to_string(i), out.xm_titles[static_cast<std::size_t>(i)]);
    for (int i = 1; i <= 12; ++i) get("sid." + std::to_string(i), out.sid_titles[static_cast<std::size_t>(i)]);
    return ok;
}

bool load_slot_facts(const std::string& pages_dir, SlotFacts& out, std::vector<Diagnostic>& errors) {
    const std::string path = pages_dir + "/lines.txt";
    if (!std::filesystem::exists(path)) return true;
    KeyValues kv;
    if (!read_key_values(path, kv, errors)) return false;
    bool ok = true;
    for (const auto& [key, value] : kv.values) {
        const int line = kv.lines[key];
        std::string why;
        int slot = 0;
        if (key.rfind("slot.", 0) == 0 && parse_number(key.substr(5), 1, PAGE_SLOT_COUNT, slot, why)) {
            if (!parse_number(value, 1, LAST_END_LINE, out.line_count[static_cast<std::size_t>(slot)], why)) {
                errors.push_back({path, line, 1, key + ": " + why + " (a page's \"<END>\" line stands at 1..4999)"});
                ok = false;
            }
        } else if (key == "blank") {
            std::istringstream words(value);
            for (std::string w; words >> w;) {
                if (!parse_number(w, 1, PAGE_SLOT_COUNT, slot, why)) {
                    errors.push_back({path, line, 1, "blank: " + why + " (the page slots are 1..20)"});
                    ok = false;
                } else {
                    out.blank[static_cast<std::size_t>(slot)] = true;
                }
            }
        } else {
            errors.push_back({path, line, 1,
                              "unknown key " + tool_io::quoted(key) +
                                  " (lines.txt has slot.1..slot.20 and blank; the page slots are 1..20)"});
            ok = false;
        }
    }
    return ok;
}

void check_page_shape(int slot, const std::string& file, const ConvertedPage& page, const SlotFacts& facts,
                      std::vector<Diagnostic>& errors) {
    const int want = facts.line_count[static_cast<std::size_t>(slot)];
    const int have = page.line_count();
    // Where the source goes wrong: the first line too many, or the last line.
    auto source_line = [&](int page_line) {
        int line = 1;
        for (int i = 1; i <= page_line && i < static_cast<int>(page.source_lines.size()); ++i)
            line = std::max(line, page.source_lines[static_cast<std::size_t>(i)]);
        return line;
    };
    if (have > LAST_END_LINE) {
        errors.push_back({file, source_line(LAST_END_LINE), 1,
                          "the page has " + std::to_string(have) +
                              " lines; the tables hold lines 0..5000, so \"<END>\" stands at line 4999 or before"});
    } else if (want != 0 && have != want) {
        const int diff = have - want;
        errors.push_back({file, source_line(diff > 0 ? want : have), 1,
                          "the page has " + std::to_string(have) + " lines (\"<END>\" at line " + std::to_string(have) +
                              "), the issue's lines.txt gives " + std::to_string(want) + ": " +
                              std::to_string(diff < 0 ? -diff : diff) + (diff < 0 ? " too few" : " too many")});
    }
    if (facts.blank[static_cast<std::size_t>(slot)]) {
        for (std::size_t i = 1; i + 1 < page.lines.size(); ++i) {
            if (!page.lines[i].text.empty() || page.lines[i].line_code != '0') {
                errors.push_back({file, source_line(static_cast<int>(i)), 1,
                                  "slot " + std::to_string(slot) + " holds only blank lines (lines.txt); page line " +
                                      std::to_string(i) + " is not blank"});
                break;
            }
        }
    }
}

// A page source outside slots 1..20 would never be shown: refused by name.
void check_slot_files(const std::string& pages_dir, std::vector<Diagnostic>& errors) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(pages_dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("slot", 0) != 0 || name.size() < 9 || name.substr(name.size() - 4) != ".txt") continue;
        int slot = 0;
        std::string why;
        if (!parse_number(name.substr(4, name.size() - 8), 1, PAGE_SLOT_COUNT, slot, why) ||
            name != slot_file_name(slot))
            errors.push_back({entry.path().string(), 1, 1,
                              "an issue has 20 page slots, slot01.txt .. slot20.txt (slot 0 stays empty)"});
    }
}

bool load_issue_data(const IssueSources& sources, IssueData& data, CreditsBytes& credits,
                     std::vector<Diagnostic>& errors) {
    KeyValues raw;
    if (!load_world(sources.world, data.world, errors) || !load_credits(sources.credits, raw, credits, errors) ||
        !load_music_facts(sources.facts, raw.values, data.facts, errors))
        return false;
    data.credits = raw.values;
    compute_issue_figures(data);
    return true;
}

bool build_issue(const IssueSources& sources, BuiltIssue& issue, std::vector<Diagnostic>& errors) {
    const std::size_t before = errors.size();
    if (!load_issue_data(sources, issue.data, issue.credits, errors)) return false;
    SlotFacts facts;
    if (!load_slot_facts(sources.pages, facts, errors)) return false;
    check_slot_files(sources.pages, errors);
    const PageContext context = issue_context(issue.data);
    for (int slot = 1; slot <= PAGE_SLOT_COUNT; ++slot) {
        const std::string file = sources.pages + "/" + slot_file_name(slot);
        std::string source;
        if (!read_input_file(file, source, errors)) continue;
        ConvertedPage& page = issue.pages[static_cast<std::size_t>(slot)];
        page = convert_page_source(file, source, context);
        errors.insert(errors.end(), page.errors.begin(), page.errors.end());
        if (page.errors.empty()) check_page_shape(slot, file, page, facts, errors);
    }
    return errors.size() == before;
}

std::string cpp_string_literal(const std::string& bytes) {
    std::string out = "\"";
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == '"' || b == '\\') {
            out += '\\';
            out += ch;
        } else if (b >= 128 || b < 32 || b == 127) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", b);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

std::string emit_issue_cpp(const BuiltIssue& issue, const std::string& generated_from) {
    std::string s;
    s += "// Generated by the page tool (tools/pages, veldrane_pages build) from\n";
    s += "// " + generated_from + ".\n";
    s += "// Do not edit: change the page sources, the world or the credits instead.\n";
    s += "#include \"content/issue_pages.h\"\n\nnamespace {\n\n";
    for (int slot = 1; slot <= 20; ++slot) {
        const ConvertedPage& page = issue.pages[static_cast<std::size_t>(slot)];
        char name[32];
        std::snprintf(name, sizeof name, "slot%02d_lines", slot);
        s += "const PageLine " + std::string(name) + "[] = {\n";
        for (const PageLineData& l : page.lines) {
            s += "    {" + cpp_string_literal(l.text) + ",\n     " + cpp_string_literal(l.colours) + ",\n     " +
                 cpp_string_literal(l.styles) + ", \"" + std::string(1, l.line_code) + "\"},\n";
        }
        s += "};\n\n";
    }
    s += "}  // namespace\n\nconst PageSource issue_pages[21] = {\n    {nullptr, 0},\n";
    for (int slot = 1; slot <= 20; ++slot) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "    {slot%02d_lines, %d},\n", slot,
                      static_cast<int>(issue.pages[static_cast<std::size_t>(slot)].lines.size()));
        s += buf;
    }
    s += "};\n\n";
    const CreditsBytes& c = issue.credits;
    s += "const MusicCredits music_credits = {\n";
    s += "    " + cpp_string_literal(c.composer) + ",\n";
    s += "    " + cpp_string_literal(c.composer_handle) + ",\n";
    s += "    {nullptr";
    for (int i = 1; i <= 4; ++i) s += ", " + cpp_string_literal(c.xm_titles[static_cast<std::size_t>(i)]);
    s += "},\n    {nullptr";
    for (int i = 1; i <= 12; ++i) s += ",\n     " + cpp_string_literal(c.sid_titles[static_cast<std::size_t>(i)]);
    s += "},\n";
    s += "    " + cpp_string_literal(c.sid_replay) + ",\n};\n";
    return s;
}

}  // namespace pages
