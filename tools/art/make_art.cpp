// make_art SOURCE_DIR OUT_DIR
// Makes the skins, fonts and their PNG previews from the sources in
// SOURCE_DIR (assets/art) and writes them to OUT_DIR. A file whose bytes are
// already there is left untouched, so its time stamp does not change.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "art_build.h"
#include "art_image.h"

namespace {

bool same_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return old == bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_art SOURCE_DIR OUT_DIR\n");
        return 2;
    }
    art::ArtFiles files;
    try {
        files = art::generate_art(argv[1]);
    } catch (const art::SourceError& e) {
        std::fprintf(stderr, "make_art: %s\n", e.what());
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(argv[2], ec);
    for (const auto& [name, bytes] : files) {
        std::string path = std::string(argv[2]) + "/" + name;
        if (same_bytes(path, bytes)) continue;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "make_art: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
