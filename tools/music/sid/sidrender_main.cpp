// veldrane_sidrender: renders PSID files and prints their levels.
//   veldrane_sidrender [--seconds N] [--song N] [--wav DIR] FILE.sid...
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "build_tune.h"
#include "render.h"
#include "tool_io.h"

using namespace sid;

namespace {

// Drops the tune's folder and last extension: with folder out, tunes/a.sid becomes out/a.wav.
std::string wav_path(const std::string& dir, const std::string& tune) {
    return dir + "/" + std::filesystem::path(tune).stem().string() + ".wav";
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 60;
    int song = 1;
    std::string wav_dir;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option counts only when a value follows it; any other argument is taken as a file
        // name.
        if (a == "--seconds" && i + 1 < argc) seconds = std::strtod(argv[++i], nullptr);
        else if (a == "--song" && i + 1 < argc) song = std::atoi(argv[++i]);
        else if (a == "--wav" && i + 1 < argc) wav_dir = argv[++i];
        else files.push_back(a);
    }
    // Text that is not a number parses as 0 and fails these ranges. The seconds test is written as
    // a negated range so that NaN, which strtod can return, is refused too.
    if (files.empty() || !(seconds > 0 && seconds <= 3600) || song < 1 || song > 256) {
        std::fprintf(stderr, "usage: veldrane_sidrender [--seconds 0..3600] [--song 1..256] [--wav DIR] FILE.sid...\n");
        return 2;
    }
    try {
        // The WAV folder and files are checked before any tune is rendered.
        if (!wav_dir.empty() && !std::filesystem::is_directory(wav_dir))
            throw std::runtime_error(wav_dir + ": cannot write: no such folder");
        // Each WAV path is compared with all the input files, not just its own tune, because a
        // later input could be the one overwritten.
        for (const std::string& f : files)
            if (!wav_dir.empty())
                if (const std::string clash = tool_io::input_clash(wav_path(wav_dir, f), files); !clash.empty())
                    throw std::runtime_error(clash);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "veldrane_sidrender: %s\n", e.what());
        return 1;
    }
    tool_io::Outputs wavs;  // written only once every tune is rendered
    for (const std::string& f : files) {
        try {
            auto samples = render_psid(read_binary_file(f), seconds, song);
            SoundLevel l = measure_level(samples);
            std::printf("%s: peak %.1f dBFS, rms %.1f dBFS, clipped %d, longest silence %.2f s\n", f.c_str(), l.peak_db,
                        l.rms_db, l.clipped, l.longest_silence);
            // Without --wav nothing is staged, and the run only prints levels.
            if (!wav_dir.empty()) tool_io::stage(wavs, wav_path(wav_dir, f), wav_bytes(samples));
        } catch (const std::exception& e) {
            // Returning here skips the commit below. Tunes handled earlier have already printed
            // their levels, but their staged WAV files are not committed.
            std::fprintf(stderr, "veldrane_sidrender: %s\n", tool_io::about(f, e.what()).c_str());
            return 1;
        }
    }
    // Committing has its own handler because a failure here belongs to the outputs as a whole, so
    // the message is not tied to one tune's name as in the loop.
    try {
        tool_io::commit(wavs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "veldrane_sidrender: %s\n", e.what());
        return 1;
    }
    return 0;
}
