// veldrane_sidtune: builds PSID files from tune sources.
//   veldrane_sidtune --player player.asm --credits credits.txt [--acme PATH]
//                    [--work DIR] SOURCE.txt OUT.sid [SOURCE.txt OUT.sid ...]
// Prints each tune's addresses, size and song lengths. A bad source gives one
// message "FILE:LINE:COLUMN: what is wrong" and exit code 1; every output is
// written whole or not at all.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <stdlib.h>

#include "build_tune.h"
#include "credits.h"
#include "music_io.h"
#include "tool_io.h"

using namespace sid;

namespace {

void report(const std::string& out, const BuiltTune& b) {
    std::printf("%s: load $%04x init $%04x play $%04x end $%04x, %zu bytes, %zu song(s)\n", out.c_str(), b.tune.load,
                b.init, b.play, b.end, b.psid.size(), b.tune.songs.size());
    for (std::size_t s = 0; s < b.tune.songs.size(); ++s)
        std::printf("  song %zu: %.1f s, loop %.1f s\n", s + 1, song_seconds(b.tune.songs[s]),
                    loop_seconds(b.tune.songs[s]));
}

// A folder only this run can write into, made with mkdtemp in the shared
// temporary directory: the assembler never writes through links someone else
// planted in a folder of a fixed name. Removed again by run().
std::string make_private_folder() {
    std::string name = (std::filesystem::temp_directory_path() / "veldrane_sidtune.XXXXXX").string();
    if (!::mkdtemp(name.data())) throw std::runtime_error(name + ": cannot make the folder: " + std::strerror(errno));
    return name;
}

// Every tune built, then all written together: one bad source leaves every
// output as it was.
void build_all(const TuneBuild& how, const std::vector<std::string>& files, const music_io::Credits& credits) {
    tool_io::Outputs outputs;
    std::vector<BuiltTune> built;
    for (std::size_t i = 0; i < files.size(); i += 2) {
        built.push_back(build_tune(how, music_io::read_file(files[i]), tool_io::base_name(files[i]), credits));
        tool_io::stage(outputs, files[i + 1], std::string(built.back().psid.begin(), built.back().psid.end()));
    }
    tool_io::commit(outputs);
    for (std::size_t i = 0; i < built.size(); ++i) report(files[2 * i + 1], built[i]);
}

int run(int argc, char** argv) {
    TuneBuild how;
    std::string credits_path;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--player" || a == "--credits" || a == "--acme" || a == "--work") && i + 1 < argc) {
            std::string v = argv[++i];
            if (a == "--player") how.player_asm = v;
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
    // No output may be one of the inputs, checked before any tune is written.
    std::vector<std::string> inputs = {how.player_asm, credits_path};
    for (std::size_t i = 0; i < files.size(); i += 2) inputs.push_back(files[i]);
    for (std::size_t i = 1; i < files.size(); i += 2)
        if (const std::string clash = tool_io::input_clash(files[i], inputs); !clash.empty())
            throw std::runtime_error(clash);
    const auto credits = music_io::parse_credits(music_io::read_file(credits_path), tool_io::base_name(credits_path));
    if (!how.work_dir.empty()) {
        if (const std::string why = tool_io::make_folder(how.work_dir); !why.empty()) throw std::runtime_error(why);
        how.work_dir = std::filesystem::absolute(how.work_dir).string();
        build_all(how, files, credits);
        return 0;
    }
    how.work_dir = make_private_folder();
    // The folder and what the build makes in it go however the run ends.
    tool_io::remove_at_exit(how.work_dir);
    for (const char* name : WORK_FILES) tool_io::remove_at_exit(how.work_dir + "/" + name);
    std::error_code ec;
    try {
        build_all(how, files, credits);
    } catch (...) {
        std::filesystem::remove_all(how.work_dir, ec);
        throw;
    }
    std::filesystem::remove_all(how.work_dir, ec);
    return 0;
}

}  // namespace

// Turns an exception from any stage into one line on stderr and exit code 1, which keeps it apart
// from the 2 of a usage error.
int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "veldrane_sidtune: %s\n", e.what());
        return 1;
    }
}
