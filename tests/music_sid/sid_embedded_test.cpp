// The program carries the committed tunes, F1..F12 in order, byte for byte.
#include <gtest/gtest.h>

#include "base/assets.h"
#include "sid_test_support.h"

namespace sid {
namespace {

TEST(SidEmbedded, ProgramCarriesTheTwelveTunesInOrder) {
    struct Embedded {
        const unsigned char* data;
        std::size_t size;
    };
    // Position carries the meaning here: entry n - 1 must be the asset for sid_path(n). A missing
    // entry would still compile as a null pointer with size 0, giving an empty vector that cannot
    // equal a non-empty file.
    const Embedded tunes[TUNE_COUNT] = {
        {asset_sid_1, asset_sid_1_size},   {asset_sid_2, asset_sid_2_size},   {asset_sid_3, asset_sid_3_size},
        {asset_sid_4, asset_sid_4_size},   {asset_sid_5, asset_sid_5_size},   {asset_sid_6, asset_sid_6_size},
        {asset_sid_7, asset_sid_7_size},   {asset_sid_8, asset_sid_8_size},   {asset_sid_9, asset_sid_9_size},
        {asset_sid_10, asset_sid_10_size}, {asset_sid_11, asset_sid_11_size}, {asset_sid_12, asset_sid_12_size},
    };
    for (int n = 1; n <= TUNE_COUNT; ++n) {
        const Embedded& e = tunes[n - 1];
        std::vector<uint8_t> embedded(e.data, e.data + e.size);
        // Comparing inside EXPECT_TRUE keeps the vectors' contents out of the failure message.
        EXPECT_TRUE(embedded == read_binary_file(sid_path(n))) << "tune " << n;
    }
}

}  // namespace

}  // namespace sid
