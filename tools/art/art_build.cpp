#include "art_build.h"

#include "intro_font.h"
#include "png_writer.h"
#include "previews.h"
#include "reader_font.h"
#include "skins.h"

namespace art {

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
        Skin s = skin == 1 ? make_grunge(params, fonts) : make_carbon(params, fonts);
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
