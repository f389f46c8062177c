#pragma once
// The rows the next reader frame redraws. Each still part of the reader
// picture is drawn from a few inputs; where they match the last frame's, the
// part's rows keep their pixels. The moving parts (the menu's rainbow rules,
// the song scroller, the note bars while they show, the rainbow bands and the
// cursor) are redrawn every frame. A redrawn row is redrawn whole, by every
// step in its order over the skin, so the picture is the one a frame drawn
// from nothing would show.
#include <cstdint>

#include "content/issue_content.h"
#include "render/framebuffer.h"

struct Veldrane;

// What the still parts were drawn from. The menu's title and labels, the
// skins and the font never change after start-up; the page's grids change
// only with its revision.
struct PictureInputs {
    int skin = 0;
    // Before the frame's fall and rise: the glow drawn follows from it.
    int button_glow[BUTTON_COUNT + 1] = {};
    int button_selected[BUTTON_COUNT + 1] = {};
    int menu_set = 0;
    int menu_hover = 0;  // hovered_menu_bar
    int menu_selected[MENU_ENTRIES + 1] = {};
    int menu_enabled[MENU_ENTRIES + 1] = {};
    uint32_t page_revision = 0;
    int top_line = 0, scroll_offset = 0, line_count = 0;
    int thumb_top = -1, scroll_glow = 0;
    int cursor_y = -1;
    bool bars_shown = false;
};

struct ReaderRows {
    uint8_t kept[SCREEN_HEIGHT] = {};  // 1: the row keeps the last frame's pixels
    PictureInputs drawn;               // what the picture in the Framebuffer was drawn from
    long drawn_at = -2;                // Veldrane::frames_shown when it was drawn
};

// Decides rows.kept for the frame about to be drawn. Nothing is kept unless
// the Framebuffer holds the last reader frame, shown once since and not drawn
// over (a wipe or any other loop's frame in between shows more than once).
void plan_reader_rows(Veldrane& v);
