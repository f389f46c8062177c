# The art: skins and fonts. Placeholder until the art tools land.
foreach(sym asset_skin_grunge asset_skin_carbon asset_font_image asset_font_palette
            asset_intro_font asset_intro_font_palette)
  veldrane_embed(${sym} ${CMAKE_CURRENT_SOURCE_DIR}/placeholder/empty.bin)
endforeach()
