#include "app/reader_frame.h"

#include <algorithm>

#include "app/reader_parts.h"
#include "app/reader_rows.h"
#include "app/veldrane.h"

static void run_part(Veldrane& v, const ReaderPart& part) {
    if (part.prepare) part.prepare(v);
    part.draw(v);
    if (part.update) part.update(v);
}

void redraw_screen(Veldrane& v) {
    for (const ReaderPart& part : reader_parts)
        if (part.in_wipes) run_part(v, part);
}

// Only the rows whose picture changed are drawn (see reader_rows.h).
void draw_reader_frame(Veldrane& v) {
    plan_reader_rows(v);
    std::copy_n(v.reader_rows.kept, SCREEN_HEIGHT, v.fb.row_kept);
    for (const ReaderPart& part : reader_parts) run_part(v, part);
    std::fill_n(v.fb.row_kept, SCREEN_HEIGHT, uint8_t{0});  // every other picture is drawn whole
}
