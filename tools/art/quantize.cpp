/*
 * Reduces a canvas to a palette by working on its distinct colours rather than its pixels. A
 * histogram becomes one array of entries, and each box is a range of that array; splitting a box
 * reorders only its own range, so the other boxes stay valid. The averages of the final boxes form
 * the palette, and each distinct colour is matched to it once before the pixels are looked up.
 * Channel values must lie in 0..255, because colours are packed into one word as keys.
 */
#include "quantize.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace art {
namespace {

struct Entry {
    uint32_t rgb;
    uint32_t count;
};

// ch is 0 for red, 1 for green, 2 for blue: channel(0x123456, 1) is 0x34.
int channel(uint32_t rgb, int ch) { return static_cast<int>((rgb >> (16 - 8 * ch)) & 255); }

// Covers entries begin up to but not including end. The other fields hold only after measure() has
// run on the box.
struct Box {
    std::size_t begin, end;
    int longest_channel = 0;
    int spread = 0;
    uint64_t weight = 0;
};

void measure(Box& box, const std::vector<Entry>& e) {
    int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    box.weight = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) {
        for (int ch = 0; ch < 3; ++ch) {
            lo[ch] = std::min(lo[ch], channel(e[i].rgb, ch));
            hi[ch] = std::max(hi[ch], channel(e[i].rgb, ch));
        }
        box.weight += e[i].count;
    }
    // Starting below zero lets a box of one colour, spread 0, still get a channel; on a tie the
    // earlier channel stays.
    box.spread = -1;
    for (int ch = 0; ch < 3; ++ch)
        if (hi[ch] - lo[ch] > box.spread) {
            box.spread = hi[ch] - lo[ch];
            box.longest_channel = ch;
        }
}

// The box that gains most from a split: its spread weighted by a damped pixel count.
std::size_t pick_box(const std::vector<Box>& boxes) {
    // boxes.size() stands for "none found" and is returned when no box holds two colours.
    std::size_t best = boxes.size();
    uint64_t best_score = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i].end - boxes[i].begin < 2) continue;
        // The smallest root whose square reaches the weight. 10000 pixels with spread 20 score 100
        // * 20 = 2000, while 100 pixels with spread 250 score 10 * 250 = 2500 and are split first.
        uint64_t w = boxes[i].weight, root = 1;
        while (root * root < w) ++root;  // sqrt keeps small bright details from starving
        uint64_t score = static_cast<uint64_t>(boxes[i].spread) * root;
        if (best == boxes.size() || score > best_score) {
            best = i;
            best_score = score;
        }
    }
    return best;
}

}  // namespace

void quantize(const Canvas& canvas, IndexedImage& image, Palette& palette) {
    std::map<uint32_t, uint32_t> histogram;
    for (const Rgb& p : canvas.px) ++histogram[static_cast<uint32_t>(p.r << 16 | p.g << 8 | p.b)];
    std::vector<Entry> entries;
    for (const auto& [rgb, count] : histogram) entries.push_back({rgb, count});

    std::vector<Box> boxes(1, Box{0, entries.size()});
    measure(boxes[0], entries);
    while (boxes.size() < 255) {  // entry 0 is kept for pure black
        std::size_t i = pick_box(boxes);
        if (i == boxes.size()) break;
        Box box = boxes[i];
        int ch = box.longest_channel;
        std::sort(entries.begin() + static_cast<std::ptrdiff_t>(box.begin),
                  entries.begin() + static_cast<std::ptrdiff_t>(box.end), [ch](const Entry& a, const Entry& b) {
                      int ca = channel(a.rgb, ch), cb = channel(b.rgb, ch);
                      return ca != cb ? ca < cb : a.rgb < b.rgb;
                  });
        // Cuts where the running pixel count reaches half. Counts 5, 1, 1, 1 have half 4 and cut
        // after the first entry; counts 1, 1, 1, 5 cut after the third, because the loop stops
        // short of the last entry and so leaves neither side empty.
        uint64_t half = box.weight / 2, run = 0;
        std::size_t cut = box.begin + 1;
        for (std::size_t k = box.begin; k + 1 < box.end; ++k) {
            run += entries[k].count;
            cut = k + 1;
            if (run >= half) break;
        }
        Box a{box.begin, cut}, b{cut, box.end};
        measure(a, entries);
        measure(b, entries);
        boxes[i] = a;
        boxes.push_back(b);
    }

    std::vector<Rgb> colours;
    for (const Box& box : boxes) {
        // The mean is weighted by pixel count, and adding n / 2 rounds it to nearest: a sum of 7
        // over 2 pixels gives 4. The canvas needs at least one pixel, so that n is not zero.
        uint64_t sum[3] = {0, 0, 0}, n = 0;
        for (std::size_t k = box.begin; k < box.end; ++k) {
            for (int ch = 0; ch < 3; ++ch)
                sum[ch] += static_cast<uint64_t>(channel(entries[k].rgb, ch)) * entries[k].count;
            n += entries[k].count;
        }
        colours.push_back({static_cast<int>((sum[0] + n / 2) / n), static_cast<int>((sum[1] + n / 2) / n),
                           static_cast<int>((sum[2] + n / 2) / n)});
    }
    // Pure black first (panels under opaque text cells must match them
    // exactly), then darkest to brightest.
    std::sort(colours.begin(), colours.end(), [](const Rgb& a, const Rgb& b) {
        int la = 3 * a.r + 6 * a.g + a.b, lb = 3 * b.r + 6 * b.g + b.b;
        if (la != lb) return la < lb;
        return (a.r << 16 | a.g << 8 | a.b) < (b.r << 16 | b.g << 8 | b.b);
    });
    // An average that came out black is dropped before black is inserted, so black appears once,
    // and at most 255 averages plus black fit the 256 entries.
    colours.erase(std::remove_if(colours.begin(), colours.end(), [](const Rgb& c) { return c.r + c.g + c.b == 0; }),
                  colours.end());
    colours.insert(colours.begin(), Rgb{0, 0, 0});
    palette = Palette{};
    for (std::size_t i = 0; i < colours.size(); ++i) palette.entries[i] = colours[i];

    std::unordered_map<uint32_t, uint8_t> nearest;
    for (const auto& [rgb, count] : histogram) {
        int r = channel(rgb, 0), g = channel(rgb, 1), b = channel(rgb, 2);
        int best = 0, best_d = 1 << 30;
        for (std::size_t i = 0; i < colours.size(); ++i) {
            int dr = r - colours[i].r, dg = g - colours[i].g, db = b - colours[i].b;
            int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            // The strict comparison keeps the lowest index on a tie. A black pixel has distance 0
            // to entry 0 and so always maps there.
            if (d < best_d) {
                best_d = d;
                best = static_cast<int>(i);
            }
        }
        nearest[rgb] = static_cast<uint8_t>(best);
    }
    image = make_indexed(canvas.width, canvas.height);
    for (std::size_t k = 0; k < canvas.px.size(); ++k) {
        const Rgb& p = canvas.px[k];
        // The histogram was built from these same pixels, so each key is already in the map.
        image.pixels[k] = nearest[static_cast<uint32_t>(p.r << 16 | p.g << 8 | p.b)];
    }
}

}  // namespace art
