// make_art SOURCE_DIR OUT_DIR [ISSUE_TXT]
// Makes the skins, fonts and their PNG previews from the sources in
// SOURCE_DIR (an issue folder's art/) and writes them to OUT_DIR. The skins'
// footers take the number and date from ISSUE_TXT, by default the
// world/issue.txt beside SOURCE_DIR. A file whose bytes are
// already there is left untouched, so its time stamp does not change.
#include <cstdio>

#include "art_build.h"
#include "art_image.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: make_art SOURCE_DIR OUT_DIR [ISSUE_TXT]\n");
        return 2;
    }
    art::ArtFiles files;
    try {
        files = art::generate_art(argv[1], argc == 4 ? argv[3] : "");
    } catch (const art::SourceError& e) {
        std::fprintf(stderr, "make_art: %s\n", e.what());  // file:line:column: what is wrong
        return 1;
    }
    if (std::string e = art::write_art_files(argv[2], files, argv[1]); !e.empty()) {
        std::fprintf(stderr, "make_art: %s\n", e.c_str());
        return 1;
    }
    return 0;
}
