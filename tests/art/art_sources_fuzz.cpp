// libFuzzer entry point for the art tool's parsers: every input is tried as
// a reader-font source, an intro-font source and a skin parameter file. Each
// must be taken or refused with a SourceError; anything else (another
// exception, a sanitizer report, a hang) is a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "art_image.h"
#include "glyph_source.h"
#include "intro_font.h"
#include "reader_font.h"
#include "skin_params.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        art::build_reader_font(art::parse_glyph_source(text, "fuzz", art::CELL_W, art::CELL_H));
    } catch (const art::SourceError&) {}
    try {
        art::build_intro_font(art::parse_glyph_source(text, "fuzz", art::INTRO_DESIGN, art::INTRO_DESIGN));
    } catch (const art::SourceError&) {}
    try {
        art::skin_buttons(art::parse_skin_params(text, "fuzz"), "grunge");
    } catch (const art::SourceError&) {}
    return 0;
}
