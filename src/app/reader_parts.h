#pragma once
// One table of the reader screen's parts, in the order they are drawn over
// each other. The frame (reader_frame.h) walks it to draw, and the row plan
// (reader_rows.h) walks it to decide which rows keep their pixels.
#include <cstdint>

struct Veldrane;

// What a part's picture is drawn from, as words compared one by one between
// frames. Unused words stay 0.
constexpr int PART_KEY_WORDS = 48;
struct PartKey {
    int32_t word[PART_KEY_WORDS] = {};
};
bool same_key(const PartKey& a, const PartKey& b);

// The rows a part marks for redrawing.
struct RowPlan {
    uint8_t* kept;
    void redraw(int first, int last) const;  // rows outside the screen are left out
};

// One part of the reader screen. A frame runs, part by part in table order,
// prepare, draw and update; the draw steps write pixels only, every change of
// state is in prepare (what the draw shows: the bars' push and sink) or update
// (what the frame changes after drawing the part: glows, the cursor shape,
// the scroller's advance, the scroll bar's drag).
struct ReaderPart {
    bool moves;     // its picture changes every frame, whatever its key
    bool in_wipes;  // drawn by redraw_screen, the picture under the wipes
    void (*key)(const Veldrane& v, PartKey& key);
    // Marks the rows to redraw: called when the key differs from the one last
    // drawn, and every frame for a part that moves.
    void (*rows)(const Veldrane& v, const PartKey& now, const PartKey& last, const RowPlan& plan);
    void (*prepare)(Veldrane& v);  // may be null
    void (*draw)(Veldrane& v);
    void (*update)(Veldrane& v);  // may be null
};

constexpr int READER_PARTS = 9;
// Skin, buttons, menu, line bands, page text, note bars, song scroller,
// scroll bar, cursor.
extern const ReaderPart reader_parts[READER_PARTS];
