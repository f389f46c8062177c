/*
 * Flattens a palette into bytes in entry order, and gives the art tools one way to throw a source
 * fault: place first, then message.
 */
#include "art_image.h"

namespace art {

std::vector<uint8_t> palette_bytes(const Palette& palette) {
    std::vector<uint8_t> out;
    out.reserve(768);
    for (const Rgb& c : palette.entries) {
        out.push_back(static_cast<uint8_t>(c.r));
        out.push_back(static_cast<uint8_t>(c.g));
        out.push_back(static_cast<uint8_t>(c.b));
    }
    return out;
}

void fail(const std::string& where, const std::string& message) { throw SourceError(where + ": " + message); }

}  // namespace art
