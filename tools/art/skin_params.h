#pragma once
// The skin parameters (assets/art/skins.txt): "key = value" lines, '#'
// starts a comment. Every key is one the painters know, every value is
// checked against its kind and range as it is read, and each keeps its
// place in the file for the messages of later checks.
#include <cstddef>
#include <string>
#include <vector>
#include <map>

#include "art_image.h"

namespace art {

// The skins in the reader's order: each name prefixes the skin's parameters
// ("grunge.seed") and names its files (skin_grunge.bin); its painter is in
// SKIN_PAINTERS (skins.h).
constexpr const char* SKIN_NAMES[] = {"grunge", "carbon"};

constexpr std::size_t MAX_SKIN_SOURCE_BYTES = 64 * 1024;

struct SkinParam {
    std::string where;               // "file:line:column" of the value
    int number = 0;                  // an integer
    Rgb colour;                      // a colour
    std::string text;                // a text, or a button's caption
    int x = 0, y = 0, w = 0, h = 0;  // a button's rectangle
};

struct SkinParams {
    std::map<std::string, SkinParam> values;  // every known key, each once
};

// Throws SourceError "file:line:column: what is wrong" for an unknown key,
// a key given twice or missing, or a value of the wrong kind or range.
SkinParams parse_skin_params(const std::string& text, const std::string& file);
SkinParams load_skin_params(const std::string& path);

int param_int(const SkinParams& p, const std::string& key);
Rgb param_rgb(const SkinParams& p, const std::string& key);
const std::string& param_text(const SkinParams& p, const std::string& key);

// One button face: its caption and its rectangle, inclusive of x + w and y + h.
struct ButtonFace {
    std::string caption;
    int x = 0, y = 0, w = 0, h = 0;
    std::string where;  // the place of its parameter's value
};
// Buttons 1..10 of a skin, by its name in SKIN_NAMES ("grunge").
std::vector<ButtonFace> skin_buttons(const SkinParams& p, const std::string& skin);

}  // namespace art
