// veldrane_screenshots: the README's pictures of the reader, drawn by the
// program's own core as its first reader frame would be, one PNG per skin.
//
//   veldrane_screenshots OUT_DIR [--slot N] [--top LINE]
//
// writes OUT_DIR/reader_grunge.png, OUT_DIR/reader_carbon.png and
// OUT_DIR/intro.png (the intro as the scroller stops on its welcome); --slot and
// --top show another page or a later part of one (for looking at a page at
// 1 x), with the name reader_SKIN_slotNN_LINE.png.
#include <cctype>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "app/veldrane.h"
#include "base/assets.h"
#include "png_writer.h"
#include "tool_io.h"

namespace {

struct Shot {
    int slot = 11;  // the page the reader opens on
    int top = 0;
    bool named = false;
};

bool parse(int argc, char** argv, std::string& dir, Shot& shot) {
    if (argc < 2) return false;
    dir = argv[1];
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (key == "--slot" && value >= 1 && value <= 20) shot.slot = value;
        else if (key == "--top" && value >= 0) shot.top = value;
        else return false;
        shot.named = true;
    }
    return argc % 2 == 0;
}

// The reader as it stands after the intro: skins converted, the page loaded,
// MUSIC 1 lit, the mouse resting over the text where it lights nothing.
void prepare(Veldrane& v, const Shot& shot) {
    start_up(v);
    convert_skin_region(v.skins, 0, 0, 799, 599, 0, 0);
    v.buttons.button_selected[BUTTON_MUSIC_1] = 1;
    if (shot.slot != 11) {
        v.content.menu.menu_selected[11] = 0;
        v.content.menu.menu_selected[shot.slot] = 1;
        load_page(v.page, v.content.tables, shot.slot);
    }
    v.page.top_line = std::max(0, std::min(shot.top, v.page.line_count - VISIBLE_LINES));
    v.input.mouse_x = 700;
    v.input.mouse_y = 330;
}

std::string file_name(const std::string& skin, const Shot& shot) {
    if (!shot.named) return "reader_" + skin + ".png";
    char tail[32];
    std::snprintf(tail, sizeof tail, "_slot%02d_%d.png", shot.slot, shot.top);
    return "reader_" + skin + tail;
}

void write_png(tool_io::Outputs& shots, const std::string& path, const Framebuffer& fb) {
    const std::vector<uint8_t> png = art::encode_png_rgb(SCREEN_WIDTH, SCREEN_HEIGHT, fb.pixels);
    tool_io::stage(shots, path, {reinterpret_cast<const char*>(png.data()), png.size()});
    std::printf("%s\n", path.c_str());
}

// An intro frame 2 s in, drawn in the intro frame's order, with the scroller
// standing at its first pause marker, where "** WELCOME **" stands centred.
void shoot_intro(tool_io::Outputs& shots, const std::string& dir) {
    auto v = std::make_unique<Veldrane>();
    start_up(*v);
    prepare_intro_font(v->intro.font, asset_intro_font, asset_intro_font_size, asset_intro_font_palette,
                       asset_intro_font_palette_size);
    init_star_field(v->intro.stars, v->random);
    const std::string& text = v->content.texts.intro_scroll_text;
    v->intro.scroller.scroll_index = static_cast<int>(text.find('a')) + 1;
    v->intro.scroller.scroll_pause_until = 1.0;  // the clock stands at 0: the scroller holds still
    const double phase = 2 * 50.0;
    draw_intro_bars(v->fb, phase, false);
    update_intro_tables(v->intro.tables, phase);
    draw_star_field(v->fb, v->intro.stars, 0.0);
    draw_intro_info(v->fb, v->intro, v->content.texts.intro_info_lines);
    draw_intro_scroller(v->fb, v->intro, text, 0.0, 0.0);
    write_png(shots, dir + "/intro.png", v->fb);
}

void shoot(tool_io::Outputs& shots, const std::string& dir, const Shot& shot) {
    for (int k = 0; k < SKIN_COUNT; ++k) {
        std::string name = skin_looks[k].name;  // "Grunge" shoots reader_grunge.png
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        auto v = std::make_unique<Veldrane>();
        prepare(*v, shot);
        v->input.active_skin = k + 1;
        draw_reader_frame(*v);
        draw_reader_frame(*v);  // a short page rests 5 pixels down from the second frame on
        write_png(shots, dir + "/" + file_name(name, shot), v->fb);
    }
    if (!shot.named) shoot_intro(shots, dir);
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir;
    Shot shot;
    if (!parse(argc, argv, dir, shot)) {
        std::fprintf(stderr, "usage: veldrane_screenshots OUT_DIR [--slot 1..20] [--top LINE]\n");
        return 2;
    }
    try {
        tool_io::Outputs shots;  // renamed into place together once all are drawn
        shoot(shots, dir, shot);
        tool_io::commit(shots);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "veldrane_screenshots: %s\n", e.what());
        return 1;
    }
    return 0;
}
