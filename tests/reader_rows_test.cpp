// The reader frame redraws only the rows whose picture changed. Two readers
// go through the same changes frame for frame: one shows every frame and so
// keeps rows, the other is never shown and so draws every frame from
// nothing. Their pictures must be the same at every frame.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "app/veldrane.h"
#include "render/transitions.h"
#include "support/dice.h"
#include "support/scripted_platform.h"

namespace {

// As the run shows a frame: presented and counted.
void show(Veldrane& v, const uint8_t* kept_rows = nullptr) {
    scripted::present_frame(v.fb.pixels, kept_rows);
    ++v.frames_shown;
}

std::unique_ptr<Veldrane> reader() {
    auto v = std::make_unique<Veldrane>();
    start_up(*v);
    convert_skin_region(v->skins, 0, 0, 799, 599, 0, 0);
    v->buttons.button_selected[7] = 1;  // MUSIC 1 lit, as the reader opens
    return v;
}

// One change of what the reader shows, the same for both: a change of one
// part's key as the table gives it, a wipe shown in between, or a frame in
// which only the animation moves. Returns the part (or "wipe", "still").
std::string change(Dice& dice, Veldrane& v) {
    const int pick = dice.in(0, READER_PARTS + 5);
    const auto roll = static_cast<uint32_t>(dice.next());
    if (pick < READER_PARTS) {
        reader_parts[pick].change_key(v, roll);
        return reader_parts[pick].name;
    }
    if (pick == READER_PARTS) return "wipe";
    v.timing.anim_clock += roll % 9;
    return "still";
}

bool same_picture(const Veldrane& a, const Veldrane& b, int& first_row) {
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        if (std::memcmp(&a.fb.pixels[y * SCREEN_WIDTH], &b.fb.pixels[y * SCREEN_WIDTH], SCREEN_WIDTH * 4) != 0) {
            first_row = y;
            return false;
        }
    }
    return true;
}

TEST(ReaderRows, AFrameThatKeepsRowsShowsWhatAFrameFromNothingShows) {
    scripted::reset();
    auto shown = reader();
    auto unshown = reader();
    Dice dice{41};
    long kept_rows = 0, still_frames = 0;
    std::map<std::string, int> changes;
    for (int frame = 1; frame <= 1500; ++frame) {
        Dice twin = dice;
        const std::string what = change(dice, *shown);
        change(twin, *unshown);
        ++changes[what];
        if (what == "wipe") {
            // A wipe's frame is shown in between: the next frame keeps nothing.
            for (Veldrane* v : {shown.get(), unshown.get()}) {
                redraw_screen(*v);
                draw_wipe_stripes(v->fb, 300, v->input.active_skin);
            }
            show(*shown);
        }
        draw_reader_frame(*shown);
        show(*shown, shown->reader_rows.kept);
        draw_reader_frame(*unshown);
        int row = -1;
        ASSERT_TRUE(same_picture(*shown, *unshown, row)) << "frame " << frame << " after " << what << ": row " << row;
        if (what == "still") {
            ++still_frames;
            for (const uint8_t k : shown->reader_rows.kept) kept_rows += k;
        }
    }
    EXPECT_EQ(scripted::false_kept_rows(), 0);
    for (const ReaderPart& part : reader_parts) EXPECT_GT(changes[part.name], 20) << part.name;
    // Still frames redraw the moving parts only: most rows are kept.
    ASSERT_GT(still_frames, 0);
    EXPECT_GT(kept_rows / still_frames, SCREEN_HEIGHT / 2);
}

}  // namespace
