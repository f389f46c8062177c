// music_facts: writes the facts about the music that the music article may
// state, from the XM and SID sources and renders of the committed files.
//   music_facts XM_DIR SID_DIR CREDITS.txt OUT.txt
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "facts.h"
#include "tool_io.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: music_facts XM_DIR SID_DIR CREDITS.txt OUT.txt\n");
        return 2;
    }
    try {
        if (const std::string clash = tool_io::input_clash(argv[4], {argv[1], argv[2], argv[3]}); !clash.empty())
            throw std::runtime_error(clash);
        // The renders take a while: a place the file cannot go is found first.
        if (const std::string problem = tool_io::output_problem(argv[4]); !problem.empty())
            throw std::runtime_error(problem);
        tool_io::write_file(argv[4], music_facts::facts_file({argv[1], argv[2], argv[3]}));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "music_facts: %s\n", e.what());
        return 1;
    }
    return 0;
}
