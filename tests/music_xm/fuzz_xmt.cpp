// libFuzzer entry for xmt2xm's reader and writer: any bytes must give a
// module or a runtime_error, never a crash, a hang or undefined behaviour.
// Sources with one or two instruments are also synthesised and written, so
// the wave settings that pass the reader are run through the synthesiser.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "xm_write.h"
#include "xmt_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const music_io::Credits credits{{"xm.1", "Title"}, {"composer", "Composer"}, {"composer_handle", "HANDLE"}};
    try {
        const xmt::Song song = xmt::parse_xmt(std::string(reinterpret_cast<const char*>(data), size), "fuzz.xmt");
        if (song.instruments.size() <= 2) xmt::write_xm(song, credits);
    } catch (const std::runtime_error&) {}
    return 0;
}
