#include "png_writer.h"

#include <array>
#include <string>

namespace art {
namespace {

struct BitWriter {
    std::vector<uint8_t> out;
    uint32_t acc = 0;
    int count = 0;
    // Deflate packs values least significant bit first.
    void put(uint32_t value, int bits) {
        for (int i = 0; i < bits; ++i) {
            acc |= ((value >> i) & 1u) << count;
            if (++count == 8) {
                out.push_back(static_cast<uint8_t>(acc));
                acc = 0;
                count = 0;
            }
        }
    }
    // Huffman codes go most significant bit first.
    void put_code(uint32_t code, int bits) {
        for (int i = bits - 1; i >= 0; --i) put((code >> i) & 1u, 1);
    }
    void flush() {
        if (count > 0) out.push_back(static_cast<uint8_t>(acc));
        acc = 0;
        count = 0;
    }
};

void put_literal(BitWriter& w, int v) {
    if (v < 144) w.put_code(0x30 + v, 8);
    else if (v < 256) w.put_code(0x190 + (v - 144), 9);
    else if (v < 280) w.put_code(v - 256, 7);
    else w.put_code(0xC0 + (v - 280), 8);
}

constexpr std::array<int, 29> LEN_BASE = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                          31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> LEN_EXTRA = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> DIST_BASE = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                           33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                           1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> DIST_EXTRA = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void put_match(BitWriter& w, int length, int distance) {
    int li = 28;
    while (LEN_BASE[li] > length) --li;
    put_literal(w, 257 + li);
    w.put(static_cast<uint32_t>(length - LEN_BASE[li]), LEN_EXTRA[li]);
    int di = 29;
    while (DIST_BASE[di] > distance) --di;
    w.put_code(static_cast<uint32_t>(di), 5);
    w.put(static_cast<uint32_t>(distance - DIST_BASE[di]), DIST_EXTRA[di]);
}

// One final block with fixed codes; greedy matches over a hash chain.
std::vector<uint8_t> deflate_fixed(const std::vector<uint8_t>& data) {
    constexpr int WINDOW = 32768, MAX_CHAIN = 48, MIN_MATCH = 3, MAX_MATCH = 258, HASH_SIZE = 1 << 15;
    const int n = static_cast<int>(data.size());
    std::vector<int> head(HASH_SIZE, -1), prev(static_cast<std::size_t>(n), -1);
    auto hash_at = [&](int i) {
        return ((data[i] << 10) ^ (data[i + 1] << 5) ^ data[i + 2]) & (HASH_SIZE - 1);
    };
    auto insert = [&](int i) {
        if (i + MIN_MATCH > n) return;
        int h = hash_at(i);
        prev[i] = head[h];
        head[h] = i;
    };
    BitWriter w;
    w.put(1, 1);  // final block
    w.put(1, 2);  // fixed Huffman codes
    int i = 0;
    while (i < n) {
        int best_len = 0, best_dist = 0;
        if (i + MIN_MATCH <= n) {
            int candidate = head[hash_at(i)];
            for (int chain = 0; candidate >= 0 && i - candidate <= WINDOW && chain < MAX_CHAIN; ++chain) {
                int len = 0;
                while (len < MAX_MATCH && i + len < n && data[candidate + len] == data[i + len]) ++len;
                if (len > best_len) {
                    best_len = len;
                    best_dist = i - candidate;
                }
                candidate = prev[candidate];
            }
        }
        if (best_len >= MIN_MATCH) {
            put_match(w, best_len, best_dist);
            for (int k = 0; k < best_len; ++k) insert(i + k);
            i += best_len;
        } else {
            put_literal(w, data[i]);
            insert(i);
            ++i;
        }
    }
    put_literal(w, 256);
    w.flush();
    return w.out;
}

uint32_t crc32(const uint8_t* p, std::size_t n, uint32_t crc = 0) {
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void put_be32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

void put_chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& body) {
    put_be32(png, static_cast<uint32_t>(body.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    png.insert(png.end(), typed.begin(), typed.end());
    put_be32(png, crc32(typed.data(), typed.size()));
}

}  // namespace

std::vector<uint8_t> zlib_compress(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out = {0x78, 0x01};
    std::vector<uint8_t> body = deflate_fixed(data);
    out.insert(out.end(), body.begin(), body.end());
    uint32_t a = 1, b = 0;
    for (uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put_be32(out, (b << 16) | a);
    return out;
}

std::vector<uint8_t> encode_png(const IndexedImage& image, const Palette& palette) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    put_be32(ihdr, static_cast<uint32_t>(image.width));
    put_be32(ihdr, static_cast<uint32_t>(image.height));
    ihdr.insert(ihdr.end(), {8, 3, 0, 0, 0});  // 8-bit palette indices
    put_chunk(png, "IHDR", ihdr);
    put_chunk(png, "PLTE", palette_bytes(palette));
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(image.width + 1) * image.height);
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < image.width; ++x) raw.push_back(at(image, x, y));
    }
    put_chunk(png, "IDAT", zlib_compress(raw));
    put_chunk(png, "IEND", {});
    return png;
}

}  // namespace art
