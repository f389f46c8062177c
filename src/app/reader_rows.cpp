/*
 * Starts with all rows kept or none, lets each changed or moving part clear the rows it marks,
 * then stores the keys for the next comparison.
 */
#include "app/reader_rows.h"

#include <algorithm>

#include "app/veldrane.h"

void RowPlan::redraw(int first, int last) const {
    first = std::max(first, 0);
    last = std::min(last, SCREEN_HEIGHT - 1);
    if (first <= last) std::fill(kept + first, kept + last + 1, uint8_t{0});
}

void plan_reader_rows(Veldrane& v) {
    ReaderRows& rows = v.reader_rows;
    PartKey now[READER_PARTS];
    for (int i = 0; i < READER_PARTS; ++i) reader_parts[i].key(v, now[i]);
    // The initial drawn_at of -2 gives -1 here, which a count from 0 does not equal, so the first
    // frame is redrawn whole.
    const bool whole = v.frames_shown != rows.drawn_at + 1;
    std::fill_n(rows.kept, SCREEN_HEIGHT, static_cast<uint8_t>(whole ? 0 : 1));
    if (!whole) {
        const RowPlan plan{rows.kept};
        for (int i = 0; i < READER_PARTS; ++i) {
            const ReaderPart& part = reader_parts[i];
            if (part.moves || !same_key(now[i], rows.drawn[i])) part.rows(v, now[i], rows.drawn[i], plan);
        }
    }
    std::copy_n(now, READER_PARTS, rows.drawn);
    rows.drawn_at = v.frames_shown;
}
