// veldrane_text_edition OUT_DIR: the issue as text, from the tables the
// program itself builds at start-up (the generated pages, the menu) and drawn
// in its own font's colours and line bands:
//
//   OUT_DIR/text/index.html  every page a reader can open, a section each
//   OUT_DIR/text/issue.txt   the same in UTF-8, each page's title, then its lines
//   OUT_DIR/page-text.json   what the page needs beside the program: the
//                            issue's name, each page's title, code page 437
//                            as Unicode and the colours as CSS
//
// The web build runs it under Node (it is then WebAssembly), the native build
// as it is; both write the same bytes.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/reader_input.h"
#include "base/assets.h"
#include "content/issue_content.h"
#include "content/page_loader.h"
#include "render/font.h"
#include "render/framebuffer.h"
#include "render/primitives.h"
#include "text_codes.h"
#include "tool_io.h"

namespace {

struct Edition {
    IssueContent content;
    LoadedPage page;
    Font font;
    Framebuffer fb;
    std::string name;                // "VELDRANE issue N"
    std::vector<int> slots;          // the pages a reader can open, in slot order
    std::string titles[PAGE_SLOTS];  // by slot
};

// The pages a reader opens: the menu's enabled entries, HELP's and RULES'.
bool readable(const Menu& menu, int slot) {
    return slot == HELP_SLOT || slot == RULES_SLOT ||
           (slot >= 1 && slot < PAGE_SLOTS && menu.menu_entry_enabled[slot] == 1);
}

// A menu label without its "> " mark; HELP and RULES are named after their buttons.
std::string title_of(const Menu& menu, int slot) {
    if (slot == HELP_SLOT) return "Help";
    if (slot == RULES_SLOT) return "Rules";
    std::string label = menu.menu_label[slot];
    if (label.rfind("> ", 0) == 0) label.erase(0, 2);
    return label;
}

// "VELDRANE ISSUE N" as a sentence names it: the magazine, then the rest in small letters.
std::string issue_name(const std::string& menu_title) {
    std::string name = menu_title;
    const std::size_t space = name.find(' ');
    for (std::size_t i = space == std::string::npos ? name.size() : space; i < name.size(); ++i)
        name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    return name;
}

std::string hex(uint32_t rgb) {
    char s[8];
    std::snprintf(s, sizeof s, "#%06x", rgb & 0xFFFFFFu);
    return s;
}

double luminance(uint32_t rgb) {
    auto channel = [](uint32_t c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(rgb >> 16 & 255) + 0.7152 * channel(rgb >> 8 & 255) + 0.0722 * channel(rgb & 255);
}

// A colour too dark to read on black (under 4.5 : 1, as WCAG asks of text)
// is mixed with white until it reads; the others stay as the font draws them.
uint32_t readable_on_black(uint32_t rgb) {
    for (int step = 0; step <= 32; ++step) {
        auto mix = [&](int shift) {
            const int c = static_cast<int>(rgb >> shift & 255);
            return static_cast<uint32_t>(c + (255 - c) * step / 32) << shift;
        };
        const uint32_t mixed = mix(16) | mix(8) | mix(0);
        if ((luminance(mixed) + 0.05) / 0.05 >= 4.5) return mixed;
    }
    return 0xFFFFFF;
}

// The CSS of the text: colour_number n is class cN (the font's brightest ink
// in that colour), style 2 (the thin face) class t, line code k class bK (the
// band the program draws behind the line, as a stripe through its middle).
std::string text_css(Edition& e) {
    int white = 1;  // the palette entry of the brightest ink
    for (int p = 1; p < 256; ++p) {
        const uint32_t c = e.font.colour_table[static_cast<std::size_t>(p * COLOUR_ROW + 1)];
        const uint32_t w = e.font.colour_table[static_cast<std::size_t>(white * COLOUR_ROW + 1)];
        if ((c >> 16 & 255) + (c >> 8 & 255) + (c & 255) > (w >> 16 & 255) + (w >> 8 & 255) + (w & 255)) white = p;
    }
    std::string css = ".text{background:#000;color:" +
                      hex(readable_on_black(e.font.colour_table[static_cast<std::size_t>(white * COLOUR_ROW + 1)])) +
                      ";font-weight:bold}.text .t{font-weight:normal}";
    for (int n = 1; n <= 31; ++n) {
        // Colour 31 reads word 0 of the next entry's row, which stays 0: black ink.
        const std::size_t at = static_cast<std::size_t>(white * COLOUR_ROW + n);
        css += ".text .c" + std::to_string(n) + "{color:" + hex(readable_on_black(e.font.colour_table[at])) + "}";
    }
    // Each band as the program draws it at the start of its animation clock:
    // three rows, sampled at nine places along the line.
    constexpr int CENTRE = 300, LEFT = 20, WIDTH = 750;
    for (int code = 1; code <= 8; ++code) {
        clear_framebuffer(e.fb, 0);
        draw_line_band(e.fb, 0.0, CENTRE, LEFT, WIDTH, code);
        std::string stops;
        for (int k = 0; k <= 8; ++k) stops += (k ? "," : "") + hex(pixel_at(e.fb, LEFT + WIDTH * k / 8, CENTRE));
        css += ".text .b" + std::to_string(code) +
               "{display:inline-block;min-width:100%;background:linear-gradient(to right," + stops +
               ") center/100% 25% no-repeat}";
    }
    return css;
}

std::string html_escaped(const std::string& s) {
    std::string out;
    for (char ch : s) {
        if (ch == '<') out += "&lt;";
        else if (ch == '>') out += "&gt;";
        else if (ch == '&') out += "&amp;";
        else if (ch == '"') out += "&quot;";
        else out += ch;
    }
    return out;
}

// The character a cell shows: an empty cell, a control byte or a cell
// without a style draws nothing and reads as a space.
std::string cell_text(const LoadedPage& p, int row, int column) {
    const std::size_t at = static_cast<std::size_t>(cell_index(row, column));
    const uint8_t g = p.glyph_cell[at];
    if (g < 32 || p.style_cell[at] == 0) return " ";
    return tool_io::utf8_encode(tool_io::cp437_shown(g));
}

std::string line_text(const LoadedPage& p, int row) {
    std::string s;
    for (int c = 1; c < PAGE_COLUMNS; ++c) s += cell_text(p, row, c);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// One line as HTML: a span per run of cells in one colour and style (spaces
// join the run they stand in), inside its band's span where it has one.
std::string line_html(const LoadedPage& p, int row) {
    int last = PAGE_COLUMNS - 1;
    while (last > 0 && cell_text(p, row, last) == " ") --last;
    std::string out, run;
    std::string run_class;
    auto flush = [&] {
        if (run.empty()) return;
        out += run_class.empty() ? run : "<span class=\"" + run_class + "\">" + run + "</span>";
        run.clear();
    };
    for (int c = 1; c <= last; ++c) {
        const std::string ch = cell_text(p, row, c);
        const std::size_t at = static_cast<std::size_t>(cell_index(row, c));
        if (ch != " ") {
            std::string cls = "c" + std::to_string(p.colour_cell[at]);
            if (p.style_cell[at] == 2) cls += " t";
            if (cls != run_class) {
                flush();
                run_class = cls;
            }
        }
        run += html_escaped(ch);
    }
    flush();
    const char code = p.row_line_code[static_cast<std::size_t>(row)];
    if (code >= '1' && code <= '8') out = std::string("<span class=\"b") + code + "\">" + out + "</span>";
    return out;
}

std::string json_string(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
        if (ch == '"' || ch == '\\') out += '\\';
        out += ch;
    }
    return out + "\"";
}

std::string description(const Edition& e) {
    std::string d = "The charts and articles of " + e.name + ":";
    for (std::size_t i = 0; i < e.slots.size(); ++i) d += (i ? ", " : " ") + e.titles[e.slots[i]];
    return d + ".";
}

std::string edition_html(Edition& e, const std::string& css) {
    std::string h =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        // No icon of its own, so the browser asks the server for none.
        "<link rel=\"icon\" href=\"data:,\">\n<title>" +
        html_escaped(e.name) + " as text</title>\n<meta name=\"description\" content=\"" +
        html_escaped(description(e)) +
        "\">\n<style>\n"
        "body{margin:0;background:#000;color:#c8c8c8;font:16px/1.5 monospace}\n"
        "main{padding:0 12px 24px}\na{color:#c8c8c8;display:inline-block;min-height:24px;padding:2px 0}\n"
        "nav li{margin:4px 0}\npre{margin:0;font:inherit;line-height:1.25;overflow-x:auto}\n" +
        css + "\n</style>\n</head>\n<body>\n<main>\n<h1>" + html_escaped(e.name) +
        "</h1>\n<nav aria-label=\"Pages\">\n<ul>\n";
    for (int slot : e.slots)
        h += "<li><a href=\"#page-" + std::to_string(slot) + "\">" + html_escaped(e.titles[slot]) + "</a></li>\n";
    h += "</ul>\n</nav>\n";
    for (int slot : e.slots) {
        load_page(e.page, e.content.tables, slot);
        const std::string n = std::to_string(slot);
        h += "<section id=\"page-" + n + "\" aria-labelledby=\"page-" + n + "-title\">\n<h2 id=\"page-" + n +
             "-title\">" + html_escaped(e.titles[slot]) + "</h2>\n<p><a href=\"../index.html#page=" + n + "\">Open " +
             html_escaped(e.titles[slot]) + " in the reader</a></p>\n<pre class=\"text\">";
        for (int row = 0; row < e.page.line_count; ++row) h += line_html(e.page, row) + "\n";
        h += "</pre>\n</section>\n";
    }
    return h + "</main>\n</body>\n</html>\n";
}

std::string edition_txt(Edition& e) {
    std::string t;
    for (int slot : e.slots) {
        load_page(e.page, e.content.tables, slot);
        t += e.titles[slot] + "\n";
        for (int row = 0; row < e.page.line_count; ++row) t += line_text(e.page, row) + "\n";
        t += "\n";
    }
    return t;
}

std::string page_json(const Edition& e, const std::string& css) {
    std::string j = "{\n  \"issue\": " + json_string(e.name) + ",\n  \"description\": " + json_string(description(e)) +
                    ",\n  \"titles\": {";
    for (std::size_t i = 0; i < e.slots.size(); ++i)
        j += (i ? ", " : "") + json_string(std::to_string(e.slots[i])) + ": " + json_string(e.titles[e.slots[i]]);
    j += "},\n  \"cp437\": [";
    for (int b = 0; b < 256; ++b)
        j += (b ? "," : "") + std::to_string(b < 32 ? 32 : tool_io::cp437_shown(static_cast<unsigned char>(b)));
    return j + "],\n  \"css\": " + json_string(css) + "\n}\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: veldrane_text_edition OUT_DIR\n");
        return 2;
    }
    const std::string out = argv[1];
    auto e = std::make_unique<Edition>();
    build_issue_content(e->content, issue_pages, music_credits);
    init_loaded_page(e->page);
    build_font(e->font, asset_font_image, asset_font_image_size, asset_font_palette, asset_font_palette_size);
    e->name = issue_name(e->content.menu.menu_title);
    for (int slot = 1; slot < PAGE_SLOTS; ++slot) {
        if (!readable(e->content.menu, slot)) continue;
        e->slots.push_back(slot);
        e->titles[slot] = title_of(e->content.menu, slot);
    }
    const std::string css = text_css(*e);
    try {
        if (std::string why = tool_io::make_folder(out + "/text"); !why.empty()) throw std::runtime_error(why);
        tool_io::write_file(out + "/text/index.html", edition_html(*e, css));
        tool_io::write_file(out + "/text/issue.txt", edition_txt(*e));
        tool_io::write_file(out + "/page-text.json", page_json(*e, css));
    } catch (const std::runtime_error& err) {
        std::fprintf(stderr, "veldrane_text_edition: %s\n", err.what());
        return 1;
    }
    return 0;
}
