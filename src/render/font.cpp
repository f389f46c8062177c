#include "render/font.h"

// Stand-ins until the reader font lands.
void build_font(Font& font, const uint8_t*, std::size_t, const uint8_t*, std::size_t) {
    font.glyph_sheet.assign(FONT_WIDTH * FONT_HEIGHT, 0);
    font.colour_table.assign(256 * 31 + 1, 0);
}
void draw_glyph(Framebuffer&, const Font&, std::string_view, int, int, int, int, int, int, int, int) {}
void draw_glyph_opaque(Framebuffer&, const Font&, std::string_view, int, int, int, int) {}
void draw_text(Framebuffer&, const Font&, std::string_view, int, int, int, int, int, int, int, int) {}
