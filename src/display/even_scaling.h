#pragma once
// The picture enlarged to its place in the window with every source pixel
// the same size on screen: each screen pixel takes the source pixels it
// covers, weighted by how much of it each covers. At a whole factor that is
// plain pixel doubling (tripling, ...); at 1.8 x every source pixel is 1.8
// screen pixels wide and an edge blends at most one screen pixel, where a
// nearest-neighbour picture would make pixels one or two screen pixels wide.
#include <cstdint>
#include <vector>

#include "display/row_converters.h"

// One screen column (or row): `weight`/256 of source pixel `first`, the rest
// of `second`. A screen pixel inside one source pixel has weight 256 and
// second == first.
struct ScaleTap {
    uint16_t first, second;
    uint16_t weight;  // 0..256
};

// The taps of `screen` pixels showing `source` pixels (screen >= source).
void scale_taps(int source, int screen, ScaleTap* taps);

struct PictureScaler {
    int source_w = 0, source_h = 0;
    int w = 0, h = 0;  // the picture's size on screen
    std::vector<ScaleTap> columns, rows;
    // The column taps split by kind, each as (first, screen column, weight):
    // copied pixels and blended ones, so neither loop tests which it is.
    std::vector<ScaleTap> whole, blended;
    // A screen column straddles at most one edge between two source pixels
    // and an edge lies in at most one column, so the blends of a row are its
    // edges: edge e mixes pixels e and e + 1 with the weights of the column
    // over it, all edges of a row at once.
    std::vector<uint8_t> edge_weights, edge_rests;  // per byte of an edge: weight of pixel e, of e + 1
    std::vector<uint32_t> edges;                    // source_w - 1
    // The same columns for the SSE2 path, four at a time, each as the two
    // neighbours `pair[X]`, `pair[X] + 1` it mixes (a whole column takes one
    // of them whole) and, per 16 bits of each of the four pixels, the weight
    // of the first and of the second.
    std::vector<uint32_t> pair;
    std::vector<uint16_t> pair_weights, pair_rests;  // 2 per column
    // At nine screen columns to every five source pixels (800 to 1440, the
    // picture on a 1080-line screen) the columns repeat p0, p0|p1, p1, p1|p2,
    // p2, p2|p3, p3, p3|p4, p4: the SSE2 path makes each nine from one mix of
    // four neighbours and two interleaves, with the four mixes' weights (of
    // the left pixel, then of the right) twice each, as `pair_weights` has them.
    bool nine_in_five = false;
    uint16_t five_weights[8] = {}, five_rests[8] = {};
    // A source row scaled across is made once a frame, where a screen row
    // shows it whole if the destination has the Framebuffer's format (its
    // "home"), otherwise in one of two lines; `scaled` says where it is.
    std::vector<int> home;                // by source row: its first whole screen row, or -1
    std::vector<const uint32_t*> scaled;  // by source row, this frame; nullptr when not made
    std::vector<uint32_t> line[2];        // two source rows scaled across, 0x00RRGGBB
    int line_row[2] = {-1, -1};           // which source row each holds
    std::vector<uint32_t> mixed;          // one screen row before its conversion
    // The picture as last written, and which of its rows the new one changes:
    // only screen rows made from a changed row are written again.
    std::vector<uint32_t> shown;       // unless the destination holds it itself
    std::vector<uint8_t> row_changed;  // by source row, 1 = differs
};

// Screen rows y0..y1 - 1 of the picture.
struct RowSpan {
    int y0, y1;
};

// When the picture's place changes; sized here, never per frame.
void prepare_scaler(PictureScaler& s, int source_w, int source_h, int w, int h);
// Whether a destination of this converter holds the picture's own pixels
// (1:1, the Framebuffer's format), and so is its own record of the last one.
bool holds_own_pixels(const PictureScaler& s, RowConverter convert);
// Compares the new picture with the one last written (or, with `all`, takes
// every row as changed); returns the number of changed rows. Rows marked 1 in
// `kept` (when given) are the last picture's and are not compared. The last
// one is read from `destination` (pitch bytes a row) where that holds its own
// pixels, else from a copy kept here.
int mark_changed_rows(PictureScaler& s, const uint32_t* pixels, bool all, const uint8_t* kept = nullptr,
                      const uint8_t* destination = nullptr, int pitch = 0);
// Writes the changed part of the picture: screen row Y at destination +
// Y * pitch, through the converter of the destination's format. At 1:1 the
// rows are converted as they are.
void scale_picture(PictureScaler& s, const uint32_t* pixels, uint8_t* destination, int pitch, RowConverter convert);
// The screen rows that scale_picture wrote, as at most `most` spans (close
// spans are joined); returns how many.
int changed_spans(const PictureScaler& s, RowSpan* spans, int most);
