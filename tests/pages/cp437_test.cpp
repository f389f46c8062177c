// The converter's code page 437 table against one built independently: the
// table iconv gives (kept in fixtures/cp437_iconv.txt, and asked of iconv itself
// when it is installed).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "text_codes.h"

namespace {

// Checks the converter's table in both directions, byte to character and character to byte. The
// stored file supplies rows of a decimal byte and a hexadecimal code point; the live check writes
// bytes 32 to 255 to a scratch file, lets iconv turn them into UTF-32 and compares the words in
// order. A last test takes characters that must have no byte.
TEST(Cp437, AgreesWithTheIconvTableFile) {
    std::ifstream in(PAGES_FIXTURES "/cp437_iconv.txt");
    ASSERT_TRUE(in) << "fixtures/cp437_iconv.txt missing";
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        int byte = 0;
        std::string hex;
        s >> byte >> hex;
        const auto u = static_cast<char32_t>(std::stoul(hex, nullptr, 16));
        EXPECT_EQ(tool_io::cp437_to_unicode(static_cast<unsigned char>(byte)), u) << "byte " << byte;
        EXPECT_EQ(tool_io::cp437_byte_for(u), byte) << "byte " << byte;
        ++checked;
    }
    // 256 - 32 = 224 rows. Without this count an empty or shortened table file would pass.
    EXPECT_EQ(checked, 224);
}

TEST(Cp437, AgreesWithIconvItself) {
    // Converting empty input prints nothing, so "ok" appears only if iconv exists and knows both
    // encodings.
    FILE* probe = popen("iconv -f CP437 -t UTF-32BE </dev/null 2>/dev/null && echo ok", "r");
    char buf[8] = {};
    const bool have_iconv = probe && std::fgets(buf, sizeof buf, probe) && std::string(buf) == "ok\n";
    if (probe) pclose(probe);
    if (!have_iconv) GTEST_SKIP() << "iconv not installed";

    char path[] = "/tmp/pages_cp437_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    for (int b = 32; b <= 255; ++b) {
        const auto c = static_cast<unsigned char>(b);
        ASSERT_EQ(write(fd, &c, 1), 1);
    }
    close(fd);
    const std::string command = std::string("iconv -f CP437 -t UTF-32BE ") + path;
    FILE* p = popen(command.c_str(), "r");
    ASSERT_TRUE(p);
    unsigned char word[4];
    int b = 32;
    while (std::fread(word, 1, 4, p) == 4) {
        // The bytes come highest first: byte 179 arrives as 00 00 25 02, which makes 0x2502.
        const char32_t u =
            (char32_t{word[0]} << 24) | (char32_t{word[1]} << 16) | (char32_t{word[2]} << 8) | char32_t{word[3]};
        EXPECT_EQ(tool_io::cp437_to_unicode(static_cast<unsigned char>(b)), u) << "byte " << b;
        ++b;
    }
    pclose(p);
    std::remove(path);
    // Short output from iconv would end the loop early; 256 means that every byte was compared.
    EXPECT_EQ(b, 256);
}

TEST(Cp437, HasNoByteForCharactersOutsideIt) {
    EXPECT_EQ(tool_io::cp437_byte_for(0x2014), -1);  // em dash
    EXPECT_EQ(tool_io::cp437_byte_for(0x20AC), -1);  // euro sign
    EXPECT_EQ(tool_io::cp437_byte_for(U'\t'), -1);
    EXPECT_EQ(tool_io::cp437_byte_for(0x263A), -1);   // the smiley of byte 1: below 32, not drawn
    EXPECT_EQ(tool_io::cp437_byte_for(0x2302), 127);  // the house glyph, an alias of byte 127
}

}  // namespace
