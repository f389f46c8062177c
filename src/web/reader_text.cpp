// The page's side of the reader's text (web_host.js draws it): after each
// step the view the text area shows, the loaded page's grids and the slot,
// told to the page only when one of them changed. The address: the slot of
// index.html#page=N opens in place of the editorial, and the page's history
// steps (Back, Forward) run the page change a menu entry or HELP or RULES
// runs, with the menu and the buttons as that change leaves them.
#include "web/reader_text.h"

#include <emscripten.h>

#include <algorithm>

#include "app/veldrane.h"

namespace {

constexpr int BUTTON_CHARTS = 2, BUTTON_ARTICLES = 3, BUTTON_RULES = 4, BUTTON_HELP = 5;

struct TextView {
    int shown = -1;  // 1 while the reader shows its text (no wipe running)
    int slot = 0;    // 0 until the reader opens: then the opening page
    int top_line = -1;
    int scroll_offset = -1;
    int clip_bottom = 0;
    uint32_t revision = 0;
    int started = 0;      // the address's page is in place
    int asked_slot = 0;   // a history step waiting for the reader
    int host_change = 0;  // the change running is the page's, not the reader's
};

TextView view;

EM_JS(int, web_address_slot, (), { return Module.veldraneAddressSlot(); });
EM_JS(void, web_text_view,
      (int shown, int slot, int top_line, int scroll_offset, int line_count, int clip_bottom, const uint8_t* glyphs,
       const uint8_t* colours, const uint8_t* styles, const char* line_codes, int page_changed, int by_reader),
      {
          Module.veldraneTextView(shown, slot, top_line, scroll_offset, line_count, clip_bottom, glyphs, colours,
                                  styles, line_codes, page_changed, by_reader);
      });

// The pages a reader can open: the menu's enabled entries, HELP's and RULES'.
bool readable(const Veldrane& v, int slot) {
    return slot == HELP_SLOT || slot == RULES_SLOT ||
           (slot >= 1 && slot < PAGE_SLOTS && slot < MENU_ENTRIES && v.content.menu.menu_entry_enabled[slot] == 1);
}

// The menu and the buttons as a page change to the slot leaves them: its
// entry selected (none for HELP or RULES, whose button is lit instead), the
// charts menu for the charts' pages, else the articles menu, and its button lit.
void select_for(Veldrane& v, int slot) {
    int* selected = v.buttons.button_selected;
    clear_menu_selection(v);
    std::fill(selected + 1, selected + BUTTON_HELP + 1, 0);
    if (slot == HELP_SLOT) selected[BUTTON_HELP] = 1;
    else if (slot == RULES_SLOT) selected[BUTTON_RULES] = 1;
    else v.content.menu.menu_selected[slot] = 1;
    v.input.menu_set = slot <= 9 ? 1 : 2;
    selected[v.input.menu_set == 1 ? BUTTON_CHARTS : BUTTON_ARTICLES] = 1;
}

// The reader between two of its frames, with no page change asked or running.
bool reader_idle(const Veldrane& v) { return v.run.phase == Phase::reader && v.run.part == 0 && !v.page_change.asked; }

void take_address(Veldrane& v) {
    if (view.started || v.run.phase == Phase::start_up) return;
    view.started = 1;
    view.host_change = 1;  // the first page is the address's, not a step to write
    const int slot = web_address_slot();
    if (!readable(v, slot) || slot == v.content.menu.opening_slot) return;
    select_for(v, slot);
    load_page(v.page, v.content.tables, slot);
    v.page_change.slot = slot;
}

void take_history_step(Veldrane& v) {
    if (!view.asked_slot || !reader_idle(v)) return;
    const int slot = view.asked_slot > 0 ? view.asked_slot : v.content.menu.opening_slot;
    view.asked_slot = 0;
    if (slot == view.slot) return;
    select_for(v, slot);
    change_page(v, slot);
    view.host_change = 1;
}

}  // namespace

// A step of the page's history: the page the address now names, or 0.
// 0 (an address without a page) is the opening page, as the first
// frame showed it.
extern "C" EMSCRIPTEN_KEEPALIVE void web_history_step(int slot) { view.asked_slot = slot > 0 ? slot : -1; }

void web_text_after_step(Veldrane& v) {
    if (view.slot == 0) view.slot = v.content.menu.opening_slot;
    take_address(v);
    take_history_step(v);
    const LoadedPage& p = v.page;
    const int shown = v.run.phase == Phase::reader ? 1 : 0;
    const int clip_bottom = skin_look(v.input.active_skin).text_panel_bottom;  // where the text area's clip ends
    const bool page_changed = p.revision != view.revision;
    if (!page_changed && shown == view.shown && p.top_line == view.top_line && p.scroll_offset == view.scroll_offset &&
        clip_bottom == view.clip_bottom)
        return;
    int by_reader = 0;
    if (page_changed) {
        view.revision = p.revision;
        if (v.page_change.slot != 0) view.slot = v.page_change.slot;
        by_reader = view.started && !view.host_change ? 1 : 0;
        view.host_change = 0;
    }
    view.shown = shown;
    view.top_line = p.top_line;
    view.scroll_offset = p.scroll_offset;
    view.clip_bottom = clip_bottom;
    web_text_view(shown, view.slot, p.top_line, p.scroll_offset, p.line_count, clip_bottom, p.glyph_cell.data(),
                  p.colour_cell.data(), p.style_cell.data(), p.row_line_code.data(), page_changed ? 1 : 0, by_reader);
}
