#include "display/even_scaling.h"

#include <algorithm>
#include <cstring>

void scale_taps(int source, int screen, ScaleTap* taps) {
    // In units of 1/screen of a source pixel, screen pixel X covers
    // [X * source, (X + 1) * source) and source pixel s is
    // [s * screen, (s + 1) * screen).
    for (int X = 0; X < screen; ++X) {
        const long long begin = static_cast<long long>(X) * source;
        const int s = static_cast<int>(begin / screen);
        const long long boundary = static_cast<long long>(s + 1) * screen;
        ScaleTap& t = taps[X];
        t.first = t.second = static_cast<uint16_t>(s);
        t.weight = 256;
        if (begin + source <= boundary || s + 1 >= source) continue;
        const long long share = ((boundary - begin) * 512 + source) / (2 * source);  // 256ths, rounded
        if (share == 0) t.first = t.second = static_cast<uint16_t>(s + 1);
        else if (share < 256) {
            t.second = static_cast<uint16_t>(s + 1);
            t.weight = static_cast<uint16_t>(share);
        }
    }
}

void prepare_scaler(PictureScaler& s, int source_w, int source_h, int w, int h) {
    s.source_w = source_w;
    s.source_h = source_h;
    s.w = w;
    s.h = h;
    s.columns.resize(static_cast<std::size_t>(w));
    s.rows.resize(static_cast<std::size_t>(h));
    scale_taps(source_w, w, s.columns.data());
    scale_taps(source_h, h, s.rows.data());
    s.whole.clear();
    s.blended.clear();
    for (int X = 0; X < w; ++X) {
        const ScaleTap& t = s.columns[static_cast<std::size_t>(X)];
        (t.weight == 256 ? s.whole : s.blended).push_back({t.first, static_cast<uint16_t>(X), t.weight});
    }
    const auto edges = static_cast<std::size_t>(std::max(source_w - 1, 0));
    s.edge_weights.assign(4 * edges, 128);  // edges no column straddles: any weight, never used
    s.edge_rests.assign(4 * edges, 128);
    for (const ScaleTap& t : s.blended) {
        std::fill_n(&s.edge_weights[4 * std::size_t{t.first}], 4, static_cast<uint8_t>(t.weight));
        std::fill_n(&s.edge_rests[4 * std::size_t{t.first}], 4, static_cast<uint8_t>(256 - t.weight));
    }
    s.edges.assign(edges, 0);
    s.home.assign(static_cast<std::size_t>(source_h), -1);
    for (int Y = h - 1; Y >= 0; --Y) {
        const ScaleTap& t = s.rows[static_cast<std::size_t>(Y)];
        if (t.weight == 256) s.home[t.first] = Y;
    }
    s.scaled.assign(static_cast<std::size_t>(source_h), nullptr);
    for (auto& line : s.line) line.assign(static_cast<std::size_t>(w), 0);
    s.line_row[0] = s.line_row[1] = -1;
    s.mixed.assign(static_cast<std::size_t>(w), 0);
    s.shown.clear();  // made on first use: a destination that holds the picture's own pixels needs none
    s.row_changed.assign(static_cast<std::size_t>(source_h), 1);
}

bool holds_own_pixels(const PictureScaler& s, RowConverter convert) {
    return convert == convert_copy32 && s.w == s.source_w && s.h == s.source_h;
}

int mark_changed_rows(PictureScaler& s, const uint32_t* pixels, bool all, const uint8_t* kept,
                      const uint8_t* destination, int pitch) {
    const auto width = static_cast<std::size_t>(s.source_w);
    const auto row_bytes = width * sizeof(uint32_t);
    const bool own = destination != nullptr;
    if (!own && s.shown.empty()) s.shown.assign(width * static_cast<std::size_t>(s.source_h), 0);
    int changed = 0;
    for (int r = 0; r < s.source_h; ++r) {
        if (!all && kept && kept[r]) {
            s.row_changed[static_cast<std::size_t>(r)] = 0;
            continue;
        }
        const std::size_t at = static_cast<std::size_t>(r) * width;
        const void* last = own ? static_cast<const void*>(destination + static_cast<std::ptrdiff_t>(r) * pitch)
                               : static_cast<const void*>(&s.shown[at]);
        const bool differs = all || std::memcmp(last, pixels + at, row_bytes) != 0;
        if (differs && !own) std::memcpy(&s.shown[at], pixels + at, row_bytes);
        s.row_changed[static_cast<std::size_t>(r)] = differs ? 1 : 0;
        changed += differs ? 1 : 0;
    }
    return changed;
}

namespace {

bool screen_row_changed(const PictureScaler& s, int Y) {
    const ScaleTap& t = s.rows[static_cast<std::size_t>(Y)];
    return s.row_changed[t.first] || s.row_changed[t.second];
}

}  // namespace

int changed_spans(const PictureScaler& s, RowSpan* spans, int most) {
    constexpr int JOIN = 16;  // rows between two spans that are sent rather than split
    int n = 0;
    for (int Y = 0; Y < s.h; ++Y) {
        if (!screen_row_changed(s, Y)) continue;
        if (n > 0 && Y - spans[n - 1].y1 <= JOIN) {
            spans[n - 1].y1 = Y + 1;
        } else if (n < most) {
            spans[n++] = {Y, Y + 1};
        } else {
            spans[n - 1].y1 = Y + 1;  // out of spans: the last one grows
        }
    }
    return n;
}

namespace {

// weight/256 of a and the rest of b, red and blue in one word, green in another.
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t weight) {
    const uint32_t rest = 256 - weight;
    const uint32_t rb = ((a & 0xFF00FFu) * weight + (b & 0xFF00FFu) * rest) >> 8 & 0xFF00FFu;
    const uint32_t g = ((a & 0x00FF00u) * weight + (b & 0x00FF00u) * rest) >> 8 & 0x00FF00u;
    return rb | g;
}

// The same mix over two whole rows, byte by byte (the top byte stays 0),
// which the compiler turns into wide operations.
void mix_rows(const uint32_t* a, const uint32_t* b, uint32_t weight, uint32_t* out, int count) {
    const auto* pa = reinterpret_cast<const uint8_t*>(a);
    const auto* pb = reinterpret_cast<const uint8_t*>(b);
    auto* po = reinterpret_cast<uint8_t*>(out);
    const auto wa = static_cast<uint16_t>(weight), wb = static_cast<uint16_t>(256 - weight);
    for (int i = 0; i < 4 * count; ++i) po[i] = static_cast<uint8_t>((pa[i] * wa + pb[i] * wb) >> 8);
}

void scale_across(PictureScaler& s, const uint32_t* row, uint32_t* out) {
    for (const ScaleTap& t : s.whole) out[t.second] = row[t.first];
    if (s.blended.empty()) return;
    // The edges byte by byte, pixel e's bytes against pixel e + 1's in 16-bit
    // sums (weights 1..255 adding up to 256), which the compiler does many
    // at a time.
    const uint8_t* __restrict left = reinterpret_cast<const uint8_t*>(row);
    const uint8_t* __restrict right = left + 4;
    const uint8_t* __restrict weight = s.edge_weights.data();
    const uint8_t* __restrict rest = s.edge_rests.data();
    uint8_t* __restrict edge = reinterpret_cast<uint8_t*>(s.edges.data());
    const std::size_t bytes = s.edge_weights.size();
    for (std::size_t i = 0; i < bytes; ++i) {
        const auto sum = static_cast<uint16_t>(static_cast<uint16_t>(left[i] * weight[i]) +
                                               static_cast<uint16_t>(right[i] * rest[i]));
        edge[i] = static_cast<uint8_t>(sum >> 8);
    }
    for (const ScaleTap& t : s.blended) out[t.second] = s.edges[t.first];
}

// Source row r scaled across: at its home in `destination` (the picture's
// top-left, 32-bit, pitch bytes a row) when that is given and to be written
// this frame, else in the older of the two lines (rows are asked for top to
// bottom).
const uint32_t* scaled_row(PictureScaler& s, const uint32_t* pixels, int r, uint8_t* destination, int pitch) {
    const uint32_t*& at = s.scaled[static_cast<std::size_t>(r)];
    if (at) return at;
    uint32_t* out = nullptr;
    const int home = s.home[static_cast<std::size_t>(r)];
    if (destination && home >= 0 && screen_row_changed(s, home)) {  // only changed rows are written
        out = reinterpret_cast<uint32_t*>(destination + static_cast<std::ptrdiff_t>(home) * pitch);
    } else {
        const int k = s.line_row[0] < s.line_row[1] ? 0 : 1;
        if (s.line_row[k] >= 0) s.scaled[static_cast<std::size_t>(s.line_row[k])] = nullptr;
        s.line_row[k] = r;
        out = s.line[k].data();
    }
    scale_across(s, pixels + static_cast<std::size_t>(r) * static_cast<std::size_t>(s.source_w), out);
    return at = out;
}

}  // namespace

void scale_picture(PictureScaler& s, const uint32_t* pixels, uint8_t* destination, int pitch, RowConverter convert) {
    s.line_row[0] = s.line_row[1] = -1;  // a new frame
    std::fill(s.scaled.begin(), s.scaled.end(), nullptr);
    const bool one_to_one = s.w == s.source_w && s.h == s.source_h;
    // The 32-bit format of the Framebuffer itself is written in place.
    const bool in_place = convert == convert_copy32;
    uint8_t* homes = in_place ? destination : nullptr;
    for (int Y = 0; Y < s.h; ++Y, destination += pitch) {
        if (!screen_row_changed(s, Y)) continue;
        if (one_to_one) {
            convert(pixels + static_cast<std::size_t>(Y) * static_cast<std::size_t>(s.source_w), destination, s.w);
            continue;
        }
        const ScaleTap& t = s.rows[static_cast<std::size_t>(Y)];
        const uint32_t* a = scaled_row(s, pixels, t.first, homes, pitch);
        if (t.weight == 256) {
            if (a != reinterpret_cast<const uint32_t*>(destination)) convert(a, destination, s.w);
            continue;
        }
        const uint32_t* b = scaled_row(s, pixels, t.second, homes, pitch);
        uint32_t* out = in_place ? reinterpret_cast<uint32_t*>(destination) : s.mixed.data();
        mix_rows(a, b, t.weight, out, s.w);
        if (!in_place) convert(out, destination, s.w);
    }
}
