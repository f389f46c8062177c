#include "art_build.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

#include "intro_font.h"
#include "png_writer.h"
#include "previews.h"
#include "reader_font.h"
#include "skins.h"

namespace art {
namespace {

namespace fs = std::filesystem;

bool same_bytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return old == bytes;
}

// Writes bytes to a file of a fresh name next to target, then renames it
// over the target.
std::string replace_file(const fs::path& target, const std::vector<uint8_t>& bytes) {
    std::random_device entropy;
    for (int attempt = 0; attempt < 16; ++attempt) {
        fs::path tmp = target;
        tmp += ".tmp" + std::to_string(entropy() % 1000000u);
        std::FILE* f = std::fopen(tmp.string().c_str(), "wbx");  // x: fails if the name is taken
        if (!f) {
            std::error_code ec;
            if (fs::exists(fs::symlink_status(tmp, ec))) continue;
            return "cannot create " + tmp.string();
        }
        bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        ok = std::fflush(f) == 0 && ok;
        ok = std::fclose(f) == 0 && ok;
        std::error_code ec;
        if (ok) fs::rename(tmp, target, ec);
        if (ok && !ec) return "";
        fs::remove(tmp, ec);
        return "cannot write " + target.string();
    }
    return "cannot find a free temporary name beside " + target.string();
}

}  // namespace

std::string write_art_files(const std::string& out_dir, const ArtFiles& files) {
    std::error_code ec;
    fs::create_directories(out_dir, ec);
    if (ec || !fs::is_directory(out_dir)) return "cannot make the folder " + out_dir;
    // every target is checked before any is written
    for (const auto& [name, bytes] : files) {
        fs::path path = fs::path(out_dir) / name;
        fs::file_status st = fs::symlink_status(path, ec);
        if (fs::exists(st) && !fs::is_regular_file(st)) return path.string() + " exists and is not a regular file";
    }
    for (const auto& [name, bytes] : files) {
        fs::path path = fs::path(out_dir) / name;
        if (same_bytes(path, bytes)) continue;
        if (std::string e = replace_file(path, bytes); !e.empty()) return e;
    }
    return "";
}


ArtFiles generate_art(const std::string& source_dir) {
    ArtFiles files;
    ReaderFont reader = build_reader_font(load_glyph_source(source_dir + "/reader_font.txt", CELL_W, CELL_H));
    IntroFont intro = build_intro_font(load_glyph_source(source_dir + "/intro_font.txt", INTRO_DESIGN, INTRO_DESIGN));
    GlyphSource mini_src = load_glyph_source(source_dir + "/mini_font.txt", MINI_W, MINI_H);
    SkinParams params = load_skin_params(source_dir + "/skins.txt");

    files["font_image.bin"] = reader.image.pixels;
    files["font_palette.bin"] = palette_bytes(reader.palette);
    files["intro_font.bin"] = intro.image.pixels;
    files["intro_font_palette.bin"] = palette_bytes(intro.palette);

    SkinFonts fonts{&reader, &intro, &mini_src};
    for (int skin = 1; skin <= 2; ++skin) {
        Skin s = reduce_skin(skin == 1 ? paint_grunge(params, fonts) : paint_carbon(params, fonts));
        std::vector<uint8_t> bytes = palette_bytes(s.palette);
        bytes.insert(bytes.end(), s.image.pixels.begin(), s.image.pixels.end());
        std::string name = skin == 1 ? "skin_grunge" : "skin_carbon";
        files[name + ".bin"] = bytes;
        files[name + ".png"] = encode_png(s.image, s.palette);
    }

    IndexedImage sheet;
    Palette sheet_palette;
    font_sheet(reader, sheet, sheet_palette);
    files["font_sheet.png"] = encode_png(sheet, sheet_palette);
    intro_font_sheet(intro, sheet, sheet_palette);
    files["intro_font_sheet.png"] = encode_png(sheet, sheet_palette);
    return files;
}

}  // namespace art
