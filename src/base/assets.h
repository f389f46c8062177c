#pragma once
// The embedded assets. Each is made at build time from the sources under
// assets/ by the tools under tools/ and embedded by tools/embed_asset.
#include <cstddef>

#define VELDRANE_ASSET(name)           \
    extern const unsigned char name[]; \
    extern const std::size_t name##_size;

// Skins: 256 RGB palette triples, then 800 x 600 palette indices.
VELDRANE_ASSET(asset_skin_grunge)
VELDRANE_ASSET(asset_skin_carbon)
// Reader font: 2048 x 28 palette indices, and its 256-entry RGB palette.
VELDRANE_ASSET(asset_font_image)
VELDRANE_ASSET(asset_font_palette)
// Intro font: 1888 x 32 pixels (0 or 255), and its 256-entry RGB palette.
VELDRANE_ASSET(asset_intro_font)
VELDRANE_ASSET(asset_intro_font_palette)
// The four reader tunes (XM modules), MUSIC 1..4.
VELDRANE_ASSET(asset_xm_1)
VELDRANE_ASSET(asset_xm_2)
VELDRANE_ASSET(asset_xm_3)
VELDRANE_ASSET(asset_xm_4)
// The twelve intro tunes (PSID files), F1..F12.
VELDRANE_ASSET(asset_sid_1)
VELDRANE_ASSET(asset_sid_2)
VELDRANE_ASSET(asset_sid_3)
VELDRANE_ASSET(asset_sid_4)
VELDRANE_ASSET(asset_sid_5)
VELDRANE_ASSET(asset_sid_6)
VELDRANE_ASSET(asset_sid_7)
VELDRANE_ASSET(asset_sid_8)
VELDRANE_ASSET(asset_sid_9)
VELDRANE_ASSET(asset_sid_10)
VELDRANE_ASSET(asset_sid_11)
VELDRANE_ASSET(asset_sid_12)

#undef VELDRANE_ASSET
