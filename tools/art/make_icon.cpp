// make_icon SOURCE OUT_DIR
// Draws the program's icon from SOURCE (assets/art/icon/veldrane.txt) at each
// size it lists into OUT_DIR in the hicolor theme's layout,
// OUT_DIR/NxN/apps/veldrane.png. The PNGs carry no time, so every build
// makes the same bytes.
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "icon.h"
#include "source_text.h"
#include "tool_io.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icon SOURCE OUT_DIR\n");
        return 2;
    }
    std::vector<art::IconFile> files;
    try {
        const std::string text = art::read_source_file(argv[1], 64 * 1024);
        files = art::icon_files(art::parse_icon_source(text, argv[1]), "veldrane");
    } catch (const art::SourceError& e) {
        std::fprintf(stderr, "%s\n", e.what());  // file:line:column: what is wrong
        return 1;
    }
    try {
        tool_io::Outputs outputs;  // every size written before any replaces its file
        for (const art::IconFile& f : files) {
            const std::filesystem::path path = std::filesystem::path(argv[2]) / f.path;
            if (std::string e = tool_io::make_folder(path.parent_path().string()); !e.empty())
                throw std::runtime_error(e);
            tool_io::stage(outputs, path.string(),
                           std::string_view(reinterpret_cast<const char*>(f.bytes.data()), f.bytes.size()));
        }
        tool_io::commit(outputs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_icon: %s\n", e.what());
        return 1;
    }
    return 0;
}
