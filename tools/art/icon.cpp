/*
 * Reads an icon drawn as a square grid of letters and turns it into PNG files of several sizes.
 * parse_icon_source takes the colours and sizes up to the grid line, then the grid, and last
 * checks the sizes against the grid's width. scale_icon relies on that check when it enlarges the
 * pixels by a whole factor, and icon_files encodes one picture per size. Nothing is written to
 * disk here; the caller gets paths with their bytes.
 */
#include "icon.h"

#include <array>
#include <charconv>

#include "png_writer.h"
#include "source_text.h"

namespace art {
namespace {

constexpr std::size_t MAX_SOURCE_BYTES = 64 * 1024;
constexpr int MAX_GRID = 64;
constexpr int MAX_SIZE = 1024;

// The words of a line with their byte offsets.
struct Word {
    std::string text;
    std::size_t at = 0;
};
std::vector<Word> split_words(const std::string& line) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Blanks at the end of a line leave an empty stretch here, which is not a word.
        if (i > start) words.push_back({line.substr(start, i - start), start});
    }
    return words;
}

int number(const std::string& file, std::size_t index, const std::string& line, const Word& w, int lo, int hi) {
    int value = 0;
    const auto [end, ec] = std::from_chars(w.text.data(), w.text.data() + w.text.size(), value);
    // std::from_chars stops at the first character that does not fit, so the end is compared too:
    // "12px" is refused instead of read as 12. A value too large for int sets ec, and a leading
    // '+' is not accepted.
    if (ec != std::errc() || end != w.text.data() + w.text.size() || value < lo || value > hi)
        fail(place(file, index, line, w.at), "expected a whole number from " + std::to_string(lo) + " to " +
                                                 std::to_string(hi) + ", found " + quoted(w.text));
    return value;
}

}  // namespace

IconSource parse_icon_source(const std::string& text, const std::string& file) {
    const std::vector<std::string> lines = source_lines(text, file, MAX_SOURCE_BYTES);
    IconSource icon;
    // The added 1 lets 0 mean "not named": the first colour is stored as 1 and becomes pixel value
    // 0.
    std::array<int, 256> index_of{};  // palette index + 1 of each letter, 0 for none
    int colours = 0;
    std::size_t i = 0;
    bool have_sizes = false;
    bool have_grid = false;
    std::size_t sizes_line = 0;
    for (; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::vector<Word> words = split_words(line);
        // '#' starts a comment only above the grid. Inside the grid it is looked up as a colour
        // letter like any other character.
        if (words.empty() || words[0].text[0] == '#') continue;
        const std::string& key = words[0].text;
        if (key == "colour") {
            if (words.size() != 5) fail(place(file, i, line, words[0].at), "expected: colour LETTER RED GREEN BLUE");
            const Word& letter = words[1];
            // Together with the check for repeats this bounds the number of colours: each byte up
            // to 0x7e can be used once, so the 256 palette entries cannot run out.
            if (letter.text.size() != 1 || static_cast<unsigned char>(letter.text[0]) > 0x7e)
                fail(place(file, i, line, letter.at),
                     "a colour is named by one ASCII letter, not " + quoted(letter.text));
            const auto slot = static_cast<unsigned char>(letter.text[0]);
            if (index_of[slot] != 0)
                fail(place(file, i, line, letter.at), "colour " + quoted(letter.text) + " is given twice");
            // Braces evaluate from left to right, so the first bad channel is the one reported.
            Rgb rgb{number(file, i, line, words[2], 0, 255), number(file, i, line, words[3], 0, 255),
                    number(file, i, line, words[4], 0, 255)};
            icon.palette.entries[static_cast<std::size_t>(colours)] = rgb;
            index_of[slot] = ++colours;
        } else if (key == "sizes") {
            if (words.size() < 2) fail(place(file, i, line, words[0].at), "expected: sizes N...");
            for (std::size_t w = 1; w < words.size(); ++w) {
                const int size = number(file, i, line, words[w], 1, MAX_SIZE);
                // Holds across several sizes lines as well, since icon.sizes keeps growing.
                // Strictly rising sizes cannot repeat, so icon_files makes no path twice.
                if (!icon.sizes.empty() && size <= icon.sizes.back())
                    fail(place(file, i, line, words[w].at), "the sizes must rise, and " + words[w].text + " does not");
                icon.sizes.push_back(size);
            }
            have_sizes = true;
            // Kept for the check against the grid's width, which is not known until the grid has
            // been read.
            sizes_line = i;
        } else if (key == "grid") {
            if (words.size() != 1) fail(place(file, i, line, words[1].at), "nothing may follow grid on its line");
            // break skips the loop's own step, so i is moved here to the first row of the grid.
            ++i;
            have_grid = true;
            break;
        } else {
            fail(place(file, i, line, words[0].at), "expected colour, sizes or grid, found " + quoted(key));
        }
    }
    if (colours == 0) fail(end_place(file, lines.size()), "the source names no colour");
    if (!have_sizes) fail(end_place(file, lines.size()), "the source gives no sizes");
    if (!have_grid) fail(end_place(file, lines.size()), "the source has no grid");

    // The grid: square, every letter a colour, nothing after it.
    const std::size_t first = i;
    // The first row must follow the grid line directly; an empty line there counts as a grid
    // without rows.
    if (first >= lines.size() || lines[first].empty()) fail(end_place(file, first), "the grid has no rows");
    // The first row sets the width, and the height must equal it: 16 letters call for 16 rows.
    icon.grid = static_cast<int>(lines[first].size());
    if (icon.grid > MAX_GRID)
        fail(place(file, first, lines[first], 0), "the grid is at most " + std::to_string(MAX_GRID) + " letters wide");
    icon.pixels = make_indexed(icon.grid, icon.grid);
    for (int y = 0; y < icon.grid; ++y) {
        const std::size_t n = first + static_cast<std::size_t>(y);
        if (n >= lines.size())
            fail(end_place(file, lines.size()),
                 "the grid has " + std::to_string(y) + " rows, not " + std::to_string(icon.grid) + " as it is wide");
        const std::string& row = lines[n];
        for (std::size_t x = 0; x < row.size(); ++x) {
            const int index = index_of[static_cast<unsigned char>(row[x])];
            // Must come before the pixel is written, because at() checks no bounds and a long row
            // would spill into the next one.
            if (x >= static_cast<std::size_t>(icon.grid))
                fail(place(file, n, row, x), "the row is longer than the grid's first, " + std::to_string(icon.grid));
            if (index == 0) fail(place(file, n, row, x), quoted(row.substr(x, 1)) + " is not a colour of this source");
            // Takes off the 1 added in index_of to get the palette index.
            at(icon.pixels, static_cast<int>(x), y) = static_cast<uint8_t>(index - 1);
        }
        if (row.size() < static_cast<std::size_t>(icon.grid))
            fail(place(file, n, row, row.size()),
                 "the row is shorter than the grid's first, " + std::to_string(icon.grid));
    }
    // Only empty lines may follow, so a surplus row is reported instead of dropped.
    for (std::size_t n = first + static_cast<std::size_t>(icon.grid); n < lines.size(); ++n)
        if (!lines[n].empty()) fail(place(file, n, lines[n], 0), "nothing may follow the grid");
    for (const int size : icon.sizes)
        if (size % icon.grid != 0)
            fail(place(file, sizes_line, lines[sizes_line], 0),
                 "size " + std::to_string(size) + " is not a multiple of the grid's " + std::to_string(icon.grid));
    return icon;
}

IndexedImage scale_icon(const IconSource& icon, int size) {
    IndexedImage out = make_indexed(size, size);
    // size must be a multiple of the grid, as the parser ensures; a smaller one would make step 0
    // and the divisions below fail. From grid 16 to size 48 step is 3, so x = 47 reads column 15.
    const int step = size / icon.grid;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) at(out, x, y) = at(icon.pixels, x / step, y / step);
    return out;
}

std::vector<IconFile> icon_files(const IconSource& icon, const std::string& name) {
    std::vector<IconFile> files;
    for (const int size : icon.sizes) {
        // Size 48 gives the path "48x48/apps/" followed by the name and ".png".
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        files.push_back({folder + "/apps/" + name + ".png", encode_png(scale_icon(icon, size), icon.palette)});
    }
    return files;
}

}  // namespace art
