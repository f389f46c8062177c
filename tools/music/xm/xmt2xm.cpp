// xmt2xm: turns a song written as .xmt text into an XM module.
//   xmt2xm SOURCE.xmt CREDITS.txt OUT.xm
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>

#include "credits.h"
#include "xm_write.h"
#include "xmt_parse.h"

namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string base_name(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: xmt2xm SOURCE.xmt CREDITS.txt OUT.xm\n");
    return 2;
  }
  try {
    const xmt::Song song = xmt::parse_xmt(read_file(argv[1]), base_name(argv[1]));
    const auto bytes = xmt::write_xm(song, xmt::parse_credits(read_file(argv[2])));
    std::ofstream out(argv[3], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[3]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "xmt2xm: %s\n", e.what());
    return 1;
  }
  return 0;
}
