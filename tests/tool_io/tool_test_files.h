#pragma once
// What the asset tools' whole-program tests share: a file's bytes and a path
// quoted for the shell that runs a tool.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tool_test {

inline std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string q(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

}  // namespace tool_test
