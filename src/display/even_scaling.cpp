#include "display/even_scaling.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

// Whether the columns' taps are the nine-in-five pattern (see the header),
// the same four mixes in every five source pixels; notes their weights.
bool repeats_nine_in_five(PictureScaler& s) {
    if (s.source_w < 5 || s.source_w % 5 != 0 || s.w != s.source_w / 5 * 9) return false;
    for (int X = 0; X < s.w; ++X) {
        const ScaleTap& t = s.columns[static_cast<std::size_t>(X)];
        const ScaleTap& model = s.columns[static_cast<std::size_t>(X % 9)];
        const int pixel = X / 9 * 5 + X % 9 / 2;
        const bool whole = X % 9 % 2 == 0;
        if (t.first != pixel || t.second != pixel + (whole ? 0 : 1) ||
            (whole ? t.weight != 256 : t.weight != model.weight))
            return false;
    }
    for (int k = 0; k < 4; ++k) {
        const uint16_t weight = s.columns[static_cast<std::size_t>(2 * k + 1)].weight;
        s.five_weights[2 * k] = s.five_weights[2 * k + 1] = weight;
        s.five_rests[2 * k] = s.five_rests[2 * k + 1] = static_cast<uint16_t>(256 - weight);
    }
    return true;
}

}  // namespace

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
    s.pair.clear();
    s.pair_weights.clear();
    s.pair_rests.clear();
    if (source_w >= 2) {  // a pair needs two pixels; one pixel across is copied
        for (const ScaleTap& t : s.columns) {
            const int at = std::min<int>(t.first, source_w - 2);
            const auto weight = static_cast<uint16_t>(t.weight == 256 ? (at == t.first ? 256 : 0) : t.weight);
            s.pair.push_back(static_cast<uint32_t>(at));
            s.pair_weights.insert(s.pair_weights.end(), 2, weight);
            s.pair_rests.insert(s.pair_rests.end(), 2, static_cast<uint16_t>(256 - weight));
        }
    }
    s.nine_in_five = repeats_nine_in_five(s);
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

namespace {

// The first pixel of the first block of 256 in which rows a and b differ;
// width when they are the same. A changed row is copied into the record of
// the last picture from there on: the part before it is the same already.
std::size_t first_difference(const uint32_t* a, const uint32_t* b, std::size_t width) {
    constexpr std::size_t BLOCK = 256;
    for (std::size_t at = 0; at < width; at += BLOCK)
        if (std::memcmp(a + at, b + at, std::min(BLOCK, width - at) * sizeof(uint32_t)) != 0) return at;
    return width;
}

}  // namespace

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
        bool differs = true;
        if (own) {
            const uint8_t* last = destination + static_cast<std::ptrdiff_t>(r) * pitch;
            differs = all || std::memcmp(last, pixels + at, row_bytes) != 0;
        } else {
            const std::size_t from = all ? 0 : first_difference(&s.shown[at], pixels + at, width);
            differs = from < width;
            if (differs) std::memcpy(&s.shown[at + from], pixels + at + from, (width - from) * sizeof(uint32_t));
        }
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

#if defined(__SSE2__)

// weight/256 of a and the rest of b, byte by byte (the top byte as well).
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t weight) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= ((a >> shift & 0xFFu) * weight + (b >> shift & 0xFFu) * (256 - weight)) >> 8 << shift;
    return out;
}

// The same mix of four pixels, with each pixel's weights in both of its
// 16-bit halves: blue and red in the low bytes of the halves, green and the
// top byte in the high ones, so no byte is unpacked. A sum is at most
// 255 * 256 and fits 16 bits.
inline __m128i mix4(__m128i a, __m128i b, __m128i weight, __m128i rest) {
    const __m128i low = _mm_set1_epi32(0x00FF00FF);
    const __m128i rb =
        _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(a, low), weight), _mm_mullo_epi16(_mm_and_si128(b, low), rest));
    const __m128i ga =
        _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(a, 8), weight), _mm_mullo_epi16(_mm_srli_epi16(b, 8), rest));
    return _mm_or_si128(_mm_srli_epi16(rb, 8), _mm_andnot_si128(low, ga));
}

inline __m128i load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }

void mix_rows(const uint32_t* a, const uint32_t* b, uint32_t weight, uint32_t* out, int count) {
    const __m128i wa = _mm_set1_epi16(static_cast<short>(weight));
    const __m128i wb = _mm_set1_epi16(static_cast<short>(256 - weight));
    int i = 0;
    for (; i + 4 <= count; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), mix4(load(a + i), load(b + i), wa, wb));
    for (; i < count; ++i) out[i] = mix(a[i], b[i], weight);
}

// Nine columns from five pixels p0..p4: p0..p3 mixed with p1..p4 make the
// four blends, and interleaved with p0..p3 they are the first eight columns.
void scale_nine_in_five(const PictureScaler& s, const uint32_t* row, uint32_t* out) {
    const __m128i weight = load(s.five_weights), rest = load(s.five_rests);
    const int width = s.source_w;  // read once: the stores could alias it
    for (int x = 0; x < width; x += 5, out += 9) {
        const __m128i pixels = load(row + x);
        const __m128i blends = mix4(pixels, load(row + x + 1), weight, rest);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi32(pixels, blends));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpackhi_epi32(pixels, blends));
        out[8] = row[x + 4];
    }
}

// Four columns at a time: each column's two neighbours in one 8-byte load,
// the four firsts and the four seconds gathered by two shuffles.
void scale_across(PictureScaler& s, const uint32_t* row, uint32_t* out) {
    if (s.nine_in_five) {
        scale_nine_in_five(s, row, out);
        return;
    }
    const int blocks = s.pair.empty() ? 0 : s.w & ~3;
    const uint32_t* pair = s.pair.data();
    const uint16_t* weight = s.pair_weights.data();
    const uint16_t* rest = s.pair_rests.data();
    for (int X = 0; X < blocks; X += 4) {
        const auto at = [&](int k) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + pair[X + k])); };
        const __m128 p01 = _mm_castsi128_ps(_mm_unpacklo_epi64(at(0), at(1)));
        const __m128 p23 = _mm_castsi128_ps(_mm_unpacklo_epi64(at(2), at(3)));
        const __m128i firsts = _mm_castps_si128(_mm_shuffle_ps(p01, p23, _MM_SHUFFLE(2, 0, 2, 0)));
        const __m128i seconds = _mm_castps_si128(_mm_shuffle_ps(p01, p23, _MM_SHUFFLE(3, 1, 3, 1)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + X),
                         mix4(firsts, seconds, load(weight + 2 * X), load(rest + 2 * X)));
    }
    for (int X = blocks; X < s.w; ++X) {
        const ScaleTap& t = s.columns[static_cast<std::size_t>(X)];
        out[X] = mix(row[t.first], row[t.second], t.weight);
    }
}

#else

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

#endif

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
