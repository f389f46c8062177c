#pragma once
// The rows the next reader frame redraws. Each part of the reader picture
// (reader_parts.h) has a key, what it is drawn from; where a still part's key
// matches the last frame's, its rows keep their pixels. The moving parts are
// redrawn every frame. A redrawn row is redrawn whole, by every part in its
// order over the skin, so the picture is the one a frame drawn from nothing
// would show.
#include <cstdint>

#include "app/reader_parts.h"
#include "render/framebuffer.h"

struct Veldrane;

struct ReaderRows {
    uint8_t kept[SCREEN_HEIGHT] = {};  // 1: the row keeps the last frame's pixels
    PartKey drawn[READER_PARTS];       // what each part in the Framebuffer was drawn from
    long drawn_at = -2;                // Veldrane::frames_shown when it was drawn
};

// Decides rows.kept for the frame about to be drawn. Nothing is kept unless
// the Framebuffer holds the last reader frame, shown once since and not drawn
// over (a wipe or any other loop's frame in between shows more than once).
void plan_reader_rows(Veldrane& v);
