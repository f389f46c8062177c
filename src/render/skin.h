#pragma once
// The screen skins: complete 800 x 600 pictures of the reader's frame, and one
// row per skin of everything else that differs between them. Drawing, hit
// tests and the row plan ask the active skin's row, never which skin it is.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/program.h"
#include "render/framebuffer.h"
#include "render/reader_geometry.h"

// A solid colour blended at alpha 0..125 (blend_rect); a glow takes its alpha
// from its animation and uses only the colour.
struct Blend {
    int alpha, red, green, blue;
};

constexpr int BAR_RAMP_TOP = 133;  // the first row of the note bars' colour ramp
constexpr int BAR_RAMP_ROWS = 16;  // rows 133..148; the top two are black

// Everything that differs between skins. active_skin n (1-based) shows row
// n - 1; any value without a row shows Carbon's (skin_index).
struct SkinLook {
    const char* name;
    const unsigned char* asset;  // the SkinAsset (src/base/assets.h)
    const std::size_t* asset_size;
    int f_key;          // picks the skin in the reader
    int button_layout;  // which of the built-in stream's rectangle sets: 0 or 1 (Buttons)
    Blend button_selected;
    Blend button_glow;  // alpha from button_glow
    // The scroll bar: the thumb covers columns thumb_x .. thumb_x + thumb_w;
    // the drag zone lies scroll_zone_shift columns right of 775..791.
    int thumb_x, thumb_w;
    Blend thumb;
    Blend thumb_glow;  // alpha from scroll_glow
    int scroll_zone_shift;
    int bar_shift;             // rows the note bars are drawn below their own rows
    const uint32_t* bar_ramp;  // BAR_RAMP_ROWS colours of bar rows 133..148, 0x00RRGGBB
    int song_scroller_top;     // the scroller's glyph top row
    int text_panel_bottom;     // the page text's last row and the wipes' stripes' last row
};

constexpr int SKIN_COUNT = 2;
constexpr int SKIN_FALLBACK = 2;  // the active_skin shown for a value that has no row: Carbon
extern const SkinLook skin_looks[SKIN_COUNT];

// The row of active_skin: 1 Grunge, 2 Carbon, any other value Carbon.
constexpr int skin_index(int active_skin) {
    return (active_skin >= 1 && active_skin <= SKIN_COUNT ? active_skin : SKIN_FALLBACK) - 1;
}
const SkinLook& skin_look(int active_skin);
// The lowest text panel and the deepest bar shift of any skin: the rows the
// row plan redraws whatever the skin.
int lowest_text_panel_bottom();
int deepest_bar_shift();

// A SkinAsset is 256 RGB triples followed by 800 x 600 palette indices.
struct SkinAssetView {
    const uint8_t* bytes;
    std::size_t size;
};

struct Skins {
    int width = 800;  // the skin dimension settings, used by every loop over a skin
    int height = 600;
    uint32_t skin_palette[SKIN_COUNT][256] = {};
    std::vector<int32_t> skin_indices[SKIN_COUNT];  // width x height, sized at start-up
    std::vector<uint32_t> skin_image[SKIN_COUNT];   // the SkinImage: 800 x 600 words after palette lookup
};

// Start-up, before the display opens: palettes and indices of every skin from
// its row's asset, or from `assets`, one per row of skin_looks. An asset
// shorter than a whole skin leaves the missing part black.
void prepare_skins(Skins& skins);
void prepare_skins(Skins& skins, const SkinAssetView (&assets)[SKIN_COUNT]);
// Fills the inclusive source rectangle of every SkinImage through the palettes.
void convert_skin_region(Skins& skins, int src_x, int src_y, int w, int h, int dst_x, int dst_y);
// Copies the active skin's image over the Framebuffer's drawn rows.
void blit_skin(Framebuffer& fb, const Skins& skins, int active_skin);
