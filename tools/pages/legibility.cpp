/*
 * Judges whether a coloured character can be read on a page line's coloured band, and words the
 * message for when it cannot. A colour number becomes RGB, RGB becomes a luminance, and two
 * luminances give a contrast ratio. The lowest ratio found on the band is held against
 * MIN_BAND_CONTRAST. The style rule takes no account of colour but shares the same test of what
 * counts as a letter. The only state is the table of rainbow colours, filled on first use and then
 * just read.
 */
#include "legibility.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace pages {
namespace {

double channel_light(unsigned c) {
    const double v = c / 255.0;
    // Undoes the sRGB curve, which is a straight line near black and a power above it, so that the
    // weighted sum in luminance adds real amounts of light.
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double luminance(unsigned rgb) {
    return 0.2126 * channel_light((rgb >> 16) & 255) + 0.7152 * channel_light((rgb >> 8) & 255) +
           0.0722 * channel_light(rgb & 255);
}

// The order of a and b does not matter. The result runs from 1 for equal luminance to 21 for black
// on white (1.05 / 0.05), and the added 0.05 keeps black from dividing by zero.
double contrast(unsigned a, unsigned b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A product with 0.7 or 0.3 rounds to the nearest integer, an exact half down.
unsigned scaled(unsigned v, double f) { return static_cast<unsigned>(std::ceil(v * f - 0.5)); }

// Centre and edge colours of bands 1..7; band 8 is the rainbow.
const unsigned BAND_ROWS[8][2] = {{0, 0},
                                  {0xFFFFFF, 0x888888},
                                  {0xFF0000, 0x880000},
                                  {0x00FF00, 0x008800},
                                  {0x0000FF, 0x000088},
                                  {0xFFFF00, 0x888800},
                                  {0x00FFFF, 0x008888},
                                  {0xFF00FF, 0x880088}};

// The rainbow's colours along one band, sampled over far more than its
// repeat of about 628 units: each t gives a centre and an edge colour.
const std::vector<unsigned>& rainbow_colours() {
    static const std::vector<unsigned> colours = [] {
        std::vector<unsigned> c;
        for (int t = 0; t < 20000; t += 3) {
            const double s[3] = {std::sin(0.01 * t), std::sin(0.012 * t + 0.96), std::sin(0.013 * t + 2.47)};
            for (double amp : {124.0, 64.0}) {
                unsigned rgb = 0;
                // A sine of -1..1 lands in 1..249 for amplitude 124 and 1..129 for 64, so each
                // channel fits its eight bits and the shift cannot mix channels.
                for (double v : s) rgb = rgb << 8 | static_cast<unsigned>(std::lround(v * amp + amp + 1));
                c.push_back(rgb);
            }
        }
        return c;
    }();
    return colours;
}

// Three colour numbers share a name, so the index is (n - 1) / 3, in the same order as the cases
// in ink_colour.
const char* const COLOUR_NAMES[] = {"grey", "red",     "green",  "blue",     "yellow",
                                    "cyan", "magenta", "orange", "sky blue", "pale green"};
// Indexed by line code, with entry 0 as padding. The message functions index it without a range
// check, so they need a code of 1..8.
const char* const BAND_NAMES[] = {"", "white", "red", "green", "blue", "yellow", "cyan", "magenta", "rainbow"};

}  // namespace

// The remainder of n by 3 picks the brightness and (n - 1) / 3 the hue. For n = 23 the divisor is
// 1.5, giving 168, 169, 168; hue 7 then scales green to 118 and blue to 50, so the result is
// 0xA87632.
unsigned ink_colour(int n) {
    if (n < 1 || n > 30) return 0;  // 31 is black
    const double d = n % 3 == 1 ? 1.0 : n % 3 == 2 ? 1.5 : 2.0;
    const unsigned r = static_cast<unsigned>(std::floor(252 / d));
    const unsigned g = static_cast<unsigned>(std::floor(254 / d));
    const unsigned b = static_cast<unsigned>(std::floor(252 / d));
    unsigned c[3] = {r, g, b};
    switch ((n - 1) / 3) {
    case 1: c[1] = c[2] = 0; break;
    case 2: c[0] = c[2] = 0; break;
    case 3: c[0] = c[1] = 0; break;
    case 4: c[2] = 0; break;
    case 5: c[0] = 0; break;
    case 6: c[1] = 0; break;
    case 7: c[1] = scaled(g, 0.7), c[2] = scaled(b, 0.3); break;
    case 8: c[0] = scaled(r, 0.3), c[1] = scaled(g, 0.7); break;
    case 9: c[0] = scaled(r, 0.7), c[2] = scaled(b, 0.7); break;
    default: break;
    }
    return c[0] << 16 | c[1] << 8 | c[2];
}

// Takes the worst place on the band, since a letter may lie over its centre or its edge. Black
// (31) on band 1 has 21 against the white centre but about 5.9 against the grey edge, so 5.9 is
// returned.
double band_contrast(int line_code, int colour_number) {
    const unsigned ink = ink_colour(colour_number);
    if (line_code == 8) {
        double worst = 1e9;
        for (unsigned c : rainbow_colours()) worst = std::min(worst, contrast(ink, c));
        return worst;
    }
    // Without a band there is nothing to clash with, so the highest possible ratio is returned and
    // passes any limit up to 21.
    if (line_code < 1 || line_code > 7) return 21.0;
    return std::min(contrast(ink, BAND_ROWS[line_code][0]), contrast(ink, BAND_ROWS[line_code][1]));
}

// Picks the code page 437 box characters whose vertical stroke runs the full height of the cell.
// Corners and the tees that reach only up or down are left out.
bool is_box_vertical(unsigned char byte) {
    switch (byte) {
    case 179:
    case 180:
    case 181:
    case 182:
    case 185:
    case 186:
    case 195:
    case 197:
    case 198:
    case 199:
    case 204:
    case 206:
    case 215:
    case 216: return true;
    default: return false;
    }
}

// Spaces and the shade, box and block characters (176..223) are not letters.
bool is_letter_on_band(int line_code, unsigned char byte) {
    // Accented letters below 176 and the signs from 224 up count as letters too. Any line code
    // outside 1..8 gives false, which lets both checks below pass.
    return line_code >= 1 && line_code <= 8 && byte != ' ' && (byte < 176 || byte > 223);
}

bool style_holds_on_band(int line_code, unsigned char byte, int style_number) {
    return !is_letter_on_band(line_code, byte) || style_number == 1;
}

bool legible_on_band(int line_code, unsigned char byte, int colour_number) {
    if (!is_letter_on_band(line_code, byte)) return true;
    return band_contrast(line_code, colour_number) >= MIN_BAND_CONTRAST;
}

std::string band_clash_message(int line_code, int colour_number) {
    // Black is named apart because (31 - 1) / 3 = 10 lies past the ten entries of COLOUR_NAMES.
    const std::string name = colour_number == 31 ? "black" : COLOUR_NAMES[(colour_number - 1) / 3];
    char head[160];
    std::snprintf(head, sizeof head,
                  "colour %d (%s) vanishes into band %d (%s): contrast %.1f:1, at least %.0f:1 "
                  "is needed; ",
                  colour_number, name.c_str(), line_code, BAND_NAMES[line_code],
                  band_contrast(line_code, colour_number), MIN_BAND_CONTRAST);
    // Lists the colours by the same comparison as legible_on_band, so a suggested colour also
    // passes that check.
    std::string legible;
    for (int c = 1; c <= 31; ++c)
        if (band_contrast(line_code, c) >= MIN_BAND_CONTRAST)
            legible += (legible.empty() ? "" : ", ") + std::to_string(c);
    return head + (legible.empty()
                       ? "band " + std::to_string(line_code) + " carries no letters (put them on a line of their own)"
                       : "legible on band " + std::to_string(line_code) + ": colours " + legible);
}

std::string band_on_table_message(int line_code, const std::string& utf8_character) {
    return "band " + std::to_string(line_code) + " (" + BAND_NAMES[line_code] +
           ") runs through the column lines of a table row ('" + utf8_character +
           "') and strikes the row out; mark the row by its colours or a sign in it instead";
}

std::string thin_on_band_message(int line_code) {
    return "thin letters lose their strokes in band " + std::to_string(line_code) + " (" + BAND_NAMES[line_code] +
           "); a band line's letters are heavy (style 1)";
}

}  // namespace pages
