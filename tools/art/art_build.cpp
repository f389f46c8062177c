/*
 * Builds the fonts, skins and preview sheets from text sources and writes them to a folder, in two
 * separate steps. generate_art does all loading, checking and painting in memory and returns the
 * finished bytes keyed by file name, so a bad source stops it before any output is touched.
 * write_art_files takes that map, checks the targets and replaces only files whose bytes differ.
 * Source errors leave generate_art as exceptions, while write_art_files reports a problem as a
 * returned string, empty on success.
 */
#include "art_build.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include "intro_font.h"
#include "png_writer.h"
#include "previews.h"
#include "reader_font.h"
#include "skins.h"
#include "tool_io.h"

namespace art {
namespace {

namespace fs = std::filesystem;

// The new size serves as the read limit, so a longer old file is refused without a compare. A
// missing or unreadable file also counts as different and gets written. The cast matters where
// char is signed: byte 0xFF would otherwise compare as -1 against 255.
bool same_bytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::string old;
    return tool_io::read_file(path.string(), bytes.size(), old).empty() &&
           std::equal(old.begin(), old.end(), bytes.begin(), bytes.end(),
                      [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
}

// The files generate_art reads: the folder itself also holds the generated
// folder, whose files are outputs.
std::vector<std::string> art_sources(const std::string& source_dir) {
    // These names match the files generate_art loads from source_dir; one added there belongs here
    // too, or input_clash will not compare outputs with it.
    std::vector<std::string> files;
    for (const char* name : {"reader_font.txt", "intro_font.txt", "mini_font.txt", "label_font.txt", "skins.txt"})
        files.push_back(source_dir + "/" + name);
    return files;
}

}  // namespace

std::string write_art_files(const std::string& out_dir, const ArtFiles& files, const std::string& source_dir) {
    // The folder comes first, since the checks and the staged files below need it to exist.
    if (std::string e = tool_io::make_folder(out_dir); !e.empty()) return e;
    // every target is checked before any is written
    for (const auto& [name, bytes] : files) {
        const std::string path = (fs::path(out_dir) / name).string();
        if (std::string e = tool_io::target_problem(path); !e.empty()) return e;
        if (std::string e = tool_io::input_clash(path, art_sources(source_dir)); !e.empty()) return e;
    }
    // all written beside their targets first, then renamed together
    try {
        tool_io::Outputs outputs;
        for (const auto& [name, bytes] : files) {
            fs::path path = fs::path(out_dir) / name;
            // An unchanged file is not staged, so it keeps its modification time and a build that
            // depends on it sees no change.
            if (same_bytes(path, bytes)) continue;
            tool_io::stage(outputs, path.string(),
                           std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        }
        tool_io::commit(outputs);
    } catch (const std::runtime_error& e) {
        // Turns a failure in stage or commit into the same kind of returned message as the checks
        // above.
        return e.what();
    }
    return "";
}

namespace {

// The number and release date of the issue, from its issue.txt.
void fill_footers(SkinParams& params, const std::string& issue_file) {
    std::ifstream in(issue_file, std::ios::binary);
    if (!in) throw SourceError(issue_file + ":1:1: cannot read the issue's number and release date for the footers");
    std::map<std::string, std::string> keys;
    for (std::string line; std::getline(in, line);) {
        // Splits at the first '=', so a value may itself contain one. A line is a comment only if
        // '#' is its very first character, and a line without '=' is skipped.
        const std::size_t eq = line.find('=');
        if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
        auto trim = [](std::string t) {
            const std::size_t a = t.find_first_not_of(" \t\r"), b = t.find_last_not_of(" \t\r");
            return a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
        };
        // When a key appears twice, the later line wins.
        keys[trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
    }
    // Indexing the map gives an empty string for an absent key, so a missing key and a blank value
    // raise the same error.
    for (const char* key : {"number", "release_date"})
        if (keys[key].empty()) throw SourceError(issue_file + ":1:1: needs '" + key + " = ...' for the skins' footers");
    for (const char* footer : {"grunge.footer", "carbon.footer"}) {
        std::string& text = params.values[footer].text;
        for (const char* key : {"number", "release_date"}) {
            const std::string mark = std::string("{") + key + "}";
            for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
                text.replace(at, mark.size(), keys[key]);
        }
    }
}

}  // namespace

ArtFiles generate_art(const std::string& source_dir, const std::string& issue_file) {
    ArtFiles files;
    ReaderFont reader = build_reader_font(load_glyph_source(source_dir + "/reader_font.txt", CELL_W, CELL_H));
    IntroFont intro = build_intro_font(load_glyph_source(source_dir + "/intro_font.txt", INTRO_DESIGN, INTRO_DESIGN));
    GlyphSource mini_src = load_glyph_source(source_dir + "/mini_font.txt", MINI_W, MINI_H);
    GlyphSource label_src = load_glyph_source(source_dir + "/label_font.txt", LABEL_W, LABEL_H);
    check_caption_font(mini_src, "mini");
    check_caption_font(label_src, "label");
    SkinParams params = load_skin_params(source_dir + "/skins.txt");
    // Must run before the painters below, which read the footer texts from params.
    fill_footers(params, issue_file.empty() ? source_dir + "/../world/issue.txt" : issue_file);

    files["font_image.bin"] = reader.image.pixels;
    files["font_palette.bin"] = palette_bytes(reader.palette);
    files["intro_font.bin"] = intro.image.pixels;
    files["intro_font_palette.bin"] = palette_bytes(intro.palette);

    // Holds pointers to the locals above, which outlive the loop that uses them.
    SkinFonts fonts{&reader, &intro, &mini_src, &label_src};
    // SKIN_PAINTERS and SKIN_NAMES are read by the same index, so their order must agree.
    for (std::size_t k = 0; k < std::size(SKIN_PAINTERS); ++k) {
        Skin s = reduce_skin(SKIN_PAINTERS[k](params, fonts));
        // A skin's .bin is its palette followed at once by its pixels, unlike the fonts, whose
        // palettes go into files of their own.
        std::vector<uint8_t> bytes = palette_bytes(s.palette);
        bytes.insert(bytes.end(), s.image.pixels.begin(), s.image.pixels.end());
        std::string name = std::string("skin_") + SKIN_NAMES[k];
        files[name + ".bin"] = bytes;
        files[name + ".png"] = encode_png(s.image, s.palette);
    }

    // Both font sheets reuse this image and palette, so each must be encoded before the next call
    // fills them again.
    IndexedImage sheet;
    Palette sheet_palette;
    font_sheet(reader, sheet, sheet_palette);
    files["font_sheet.png"] = encode_png(sheet, sheet_palette);
    intro_font_sheet(intro, sheet, sheet_palette);
    files["intro_font_sheet.png"] = encode_png(sheet, sheet_palette);
    return files;
}

}  // namespace art
