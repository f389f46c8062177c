// veldrane_sidtune: builds PSID files from tune sources.
//   veldrane_sidtune --player player.asm --credits credits.txt [--acme PATH]
//                    [--work DIR] SOURCE.txt OUT.sid [SOURCE.txt OUT.sid ...]
// Prints each tune's addresses, size and song lengths. A bad source gives one
// message "FILE:LINE:COLUMN: what is wrong" and exit code 1; every output is
// written whole or not at all.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "build_tune.h"
#include "credits.h"
#include "music_io.h"
#include "tool_io.h"

namespace {

void report(const std::string& out, const BuiltTune& b) {
    std::printf("%s: load $%04x init $%04x play $%04x end $%04x, %zu bytes, %zu song(s)\n", out.c_str(), b.tune.load,
                b.init, b.play, b.end, b.psid.size(), b.tune.songs.size());
    for (std::size_t s = 0; s < b.tune.songs.size(); ++s)
        std::printf("  song %zu: %.1f s, loop %.1f s\n", s + 1, song_seconds(b.tune.songs[s]),
                    loop_seconds(b.tune.songs[s]));
}

int run(int argc, char** argv) {
    TuneBuild how;
    std::string credits_path;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--player" || a == "--credits" || a == "--acme" || a == "--work") && i + 1 < argc) {
            std::string v = argv[++i];
            if (a == "--player") how.player_asm = std::filesystem::absolute(v).string();
            else if (a == "--credits") credits_path = v;
            else if (a == "--acme") how.acme = v;
            else how.work_dir = v;
        } else {
            files.push_back(a);
        }
    }
    if (how.player_asm.empty() || credits_path.empty() || files.empty() || files.size() % 2) {
        std::fprintf(stderr,
                     "usage: veldrane_sidtune --player player.asm --credits credits.txt "
                     "[--acme PATH] [--work DIR] SOURCE OUT [SOURCE OUT ...]\n");
        return 2;
    }
    if (how.work_dir.empty()) how.work_dir = (std::filesystem::temp_directory_path() / "veldrane_sidtune").string();
    if (const std::string why = tool_io::make_folder(how.work_dir); !why.empty()) throw std::runtime_error(why);
    how.work_dir = std::filesystem::absolute(how.work_dir).string();
    const auto credits = music_io::parse_credits(music_io::read_file(credits_path), tool_io::base_name(credits_path));
    for (std::size_t i = 0; i < files.size(); i += 2) {
        BuiltTune b = build_tune(how, music_io::read_file(files[i]), tool_io::base_name(files[i]), credits);
        tool_io::write_file(files[i + 1], std::string(b.psid.begin(), b.psid.end()));
        report(files[i + 1], b);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "veldrane_sidtune: %s\n", e.what());
        return 1;
    }
}
