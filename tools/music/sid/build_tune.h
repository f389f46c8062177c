#pragma once
// Turns one tune source into a PSID file: compile the notation, assemble the
// driver with the data by acme, wrap the program. Used by veldrane_sidtune
// and the regeneration test.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "credits.h"
#include "tune_source.h"

namespace sid {
struct TuneBuild {
    std::string acme = "acme";  // the assembler to run
    std::string player_asm;     // path of player.asm
    std::string work_dir;       // scratch directory for the assembler's files
};

// The files build_tune makes in the work folder.
extern const char* const WORK_FILES[6];

struct BuiltTune {
    CompiledTune tune;
    std::vector<uint8_t> psid;
    uint16_t init = 0, play = 0, end = 0;  // play 0 for an interrupt-driven tune
};

// Throws std::runtime_error "NAME:LINE:COLUMN: ..." on a bad source, a
// failed assembly or a missing credit.
BuiltTune build_tune(const TuneBuild& how, const std::string& source_text, const std::string& source_name,
                     const music_io::Credits& credits);

std::vector<uint8_t> read_binary_file(const std::string& path);

}  // namespace sid
