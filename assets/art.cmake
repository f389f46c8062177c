# The art: both skins and both fonts. tools/art/make_art makes them from the
# editable sources in assets/art (glyph texts, skin parameters) and they are
# kept in assets/art/generated with their PNG previews. After editing a
# source, run `cmake --build BUILD --target art`; the art tests fail while
# the kept files differ from what the sources make.
set(VELDRANE_ART_DIR ${CMAKE_CURRENT_SOURCE_DIR}/art/generated)
veldrane_embed(asset_skin_grunge ${VELDRANE_ART_DIR}/skin_grunge.bin)
veldrane_embed(asset_skin_carbon ${VELDRANE_ART_DIR}/skin_carbon.bin)
veldrane_embed(asset_font_image ${VELDRANE_ART_DIR}/font_image.bin)
veldrane_embed(asset_font_palette ${VELDRANE_ART_DIR}/font_palette.bin)
veldrane_embed(asset_intro_font ${VELDRANE_ART_DIR}/intro_font.bin)
veldrane_embed(asset_intro_font_palette ${VELDRANE_ART_DIR}/intro_font_palette.bin)
