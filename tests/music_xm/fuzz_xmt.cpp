// libFuzzer entry for the .xmt reader: any bytes must give a Song or a
// runtime_error, never a crash, a hang or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "xmt_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    xmt::parse_xmt(std::string(reinterpret_cast<const char*>(data), size), "fuzz.xmt");
  } catch (const std::runtime_error&) {
  }
  return 0;
}
