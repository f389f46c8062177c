// libFuzzer entry for the tune compiler: any bytes must give a compiled tune
// or a runtime_error, never a crash, a hang or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "tune_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        sid::compile_tune(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt");
    } catch (const std::runtime_error&) {}
    return 0;
}
