/*
 * Translates between characters in UTF-8 and their code page 437 codes. Printable ASCII maps to
 * itself, and the other codes go through one table in which position i stands for code 127 + i, so
 * its order must not change.
 */
#include "cp437.h"

#include <array>

namespace art {
namespace {

// Codes 127..255.
constexpr std::array<const char*, 129> HIGH = {
    "⌂", "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å", "É", "æ",     "Æ", "ô", "ö",
    "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ", "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º",     "¿", "⌐", "¬",
    "½", "¼", "¡", "«", "»", "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜",     "╛", "┐", "└",
    "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧", "╨", "╤", "╥", "╙",     "╘", "╒", "╓",
    "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀", "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ",     "Ω", "δ", "∞",
    "φ", "ε", "∩", "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", "\u00A0"};

}  // namespace

int cp437_code(const std::string& utf8_char) {
    if (utf8_char.size() == 1) {
        unsigned char c = static_cast<unsigned char>(utf8_char[0]);
        return (c >= 32 && c < 127) ? c : -1;
    }
    // Compares whole strings, so an empty text or several characters match nothing and give -1.
    // "Ç" is found at position 1 and gives 128.
    for (std::size_t i = 0; i < HIGH.size(); ++i)
        if (utf8_char == HIGH[i]) return static_cast<int>(127 + i);
    return -1;
}

std::string cp437_utf8(int code) {
    if (code >= 32 && code < 127) return std::string(1, static_cast<char>(code));
    if (code >= 127 && code <= 255) return HIGH[static_cast<std::size_t>(code - 127)];
    return "";
}

}  // namespace art
