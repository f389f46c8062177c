/*
 * Loads and builds the art from its sources on first use, keeping each result in a function-local
 * static that later calls return by reference. Tests in one program therefore share the same
 * objects and must treat them as read-only. If a build throws, its static stays unset and the next
 * call tries again.
 */
#include "art_fixture.h"

#include "glyph_source.h"

namespace art_test {

const art::ReaderFont& reader_font() {
    static const art::ReaderFont font =
        art::build_reader_font(art::load_glyph_source(source_dir() + "/reader_font.txt", art::CELL_W, art::CELL_H));
    return font;
}
const art::IntroFont& intro_font() {
    static const art::IntroFont font = art::build_intro_font(
        art::load_glyph_source(source_dir() + "/intro_font.txt", art::INTRO_DESIGN, art::INTRO_DESIGN));
    return font;
}
const art::SkinParams& skin_params() {
    static const art::SkinParams p = art::load_skin_params(source_dir() + "/skins.txt");
    return p;
}
const art::GlyphSource& mini_font() {
    static const art::GlyphSource font =
        art::load_glyph_source(source_dir() + "/mini_font.txt", art::MINI_W, art::MINI_H);
    return font;
}
const art::GlyphSource& label_font() {
    static const art::GlyphSource font =
        art::load_glyph_source(source_dir() + "/label_font.txt", art::LABEL_W, art::LABEL_H);
    return font;
}

// Made anew each call, but it points into the statics above.
art::SkinFonts skin_fonts() { return art::SkinFonts{&reader_font(), &intro_font(), &mini_font(), &label_font()}; }
const art::ArtFiles& generated() {
    static const art::ArtFiles files = art::generate_art(source_dir());
    return files;
}

}  // namespace art_test
