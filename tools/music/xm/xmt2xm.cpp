// xmt2xm: turns a song written as .xmt text into an XM module.
//   xmt2xm SOURCE.xmt CREDITS.txt OUT.xm
// A bad source gives one message "FILE:LINE:COLUMN: what is wrong" and exit
// code 1; the output is written whole or not at all.
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "credits.h"
#include "music_io.h"
#include "tool_io.h"
#include "xm_write.h"
#include "xmt_parse.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: xmt2xm SOURCE.xmt CREDITS.txt OUT.xm\n");
        return 2;
    }
    try {
        if (const std::string clash = tool_io::input_clash(argv[3], {argv[1], argv[2]}); !clash.empty())
            throw std::runtime_error(clash);
        const xmt::Song song = xmt::parse_xmt(music_io::read_file(argv[1]), tool_io::base_name(argv[1]));
        const auto credits = music_io::parse_credits(music_io::read_file(argv[2]), tool_io::base_name(argv[2]));
        const auto bytes = xmt::write_xm(song, credits);
        tool_io::write_file(argv[3], std::string(bytes.begin(), bytes.end()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "xmt2xm: %s\n", e.what());
        return 1;
    }
    return 0;
}
