# The art: both skins and both fonts. tools/art/make_art makes them from the
# editable sources of the issue's art folder (glyph texts, skin parameters)
# with the issue's number and date in the skins' footers, here in every build.
# assets/art keeps what they make in assets/art/generated with their PNG
# previews: after editing a source, run `cmake --build BUILD --target art`;
# the art tests fail while the kept files differ from what the sources make.
set(VELDRANE_ART_DIR ${CMAKE_BINARY_DIR}/generated/art)
file(GLOB VELDRANE_ART_SOURCES CONFIGURE_DEPENDS ${VELDRANE_ISSUE_ART}/*.txt)
set(VELDRANE_ART_FILES skin_grunge.bin skin_carbon.bin font_image.bin font_palette.bin intro_font.bin
    intro_font_palette.bin)
list(TRANSFORM VELDRANE_ART_FILES PREPEND ${VELDRANE_ART_DIR}/)
add_custom_command(OUTPUT ${VELDRANE_ART_FILES}
  COMMAND make_art ${VELDRANE_ISSUE_ART} ${VELDRANE_ART_DIR} ${VELDRANE_ISSUE}/world/issue.txt
  DEPENDS make_art ${VELDRANE_ART_SOURCES} ${VELDRANE_ISSUE}/world/issue.txt
  COMMENT "Making the issue's art (${VELDRANE_ISSUE_ART})"
  VERBATIM)
veldrane_embed(asset_skin_grunge ${VELDRANE_ART_DIR}/skin_grunge.bin)
veldrane_embed(asset_skin_carbon ${VELDRANE_ART_DIR}/skin_carbon.bin)
veldrane_embed(asset_font_image ${VELDRANE_ART_DIR}/font_image.bin)
veldrane_embed(asset_font_palette ${VELDRANE_ART_DIR}/font_palette.bin)
veldrane_embed(asset_intro_font ${VELDRANE_ART_DIR}/intro_font.bin)
veldrane_embed(asset_intro_font_palette ${VELDRANE_ART_DIR}/intro_font_palette.bin)
