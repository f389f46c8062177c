#pragma once
// Shared by the art tests: the art made once from the sources in assets/art.
#include <string>

#include "art_build.h"
#include "intro_font.h"
#include "reader_font.h"
#include "skins.h"

namespace art_test {

inline std::string source_dir() { return VELDRANE_ART_SOURCES; }

// Built once per test run.
const art::ReaderFont& reader_font();
const art::IntroFont& intro_font();
const art::SkinParams& skin_params();
const art::GlyphSource& mini_font();
const art::GlyphSource& label_font();
art::SkinFonts skin_fonts();
const art::ArtFiles& generated();

}  // namespace art_test
