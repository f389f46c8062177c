#pragma once
// Whether text stays legible over its line band. The reader draws a band line's
// text as ink only over a three-row band through the glyphs' middle rows (rows
// 5, 6 and 7 of 12): a bright centre row between two dark rows. A letter whose
// ink is too close to either loses those rows and reads as struck out.
//
// The rule: the ink of a colour (the font's full ink, palette entry (252, 254,
// 252), through the reader font's colour table) needs a contrast ratio of at
// least 3:1 (relative luminance, as in WCAG) with the band's centre colour and
// with its edge colour; for the rainbow band with every colour it takes. Box
// drawing, shade and block characters (code page 437 bytes 176..223) are frames
// and art that a band may cross.
#include <string>

namespace pages {

constexpr double MIN_BAND_CONTRAST = 3.0;

// The ink of colour number 1..31 as 0x00RRGGBB, as the reader font draws it.
unsigned ink_colour(int colour_number);

// The smallest contrast of colour number 1..31 against band code 1..8.
double band_contrast(int line_code, int colour_number);

// True when a character of this byte and colour stays legible on the band; a
// line code 0 has no band and everything is legible on it.
bool legible_on_band(int line_code, unsigned char byte, int colour_number);

// True for the box-drawing characters whose vertical stroke runs the whole
// height of the cell (code page 437 │ ┤ ╡ ╢ ╣ ║ ├ ┼ ╞ ╟ ╠ ╬ ╫ ╪): the column
// lines of a table's rows. A band across them strikes the row out.
bool is_box_vertical(unsigned char byte);

// True when a character of this byte and style keeps its strokes on the band:
// the thin style's one-pixel strokes are lost in the band's three rows, so a
// band line's letters are heavy. Frames, blocks and spaces take any style.
bool style_holds_on_band(int line_code, unsigned char byte, int style_number);

// "colour 13 (yellow) vanishes into band 5 (yellow): contrast 1.0:1, at least
// 3:1 is needed; legible on band 5: colours 11, 12, 31"
std::string band_clash_message(int line_code, int colour_number);
// "band 4 (blue) runs through the column lines of a table row ('║') and ..."
std::string band_on_table_message(int line_code, const std::string& utf8_character);
// "thin letters lose their strokes in band 7 (magenta); ..."
std::string thin_on_band_message(int line_code);

}  // namespace pages
