/*
 * Checks StringCompresser in both directions: text survives packing and unpacking, the packed form
 * is an ordinary zlib stream, and bad input or a bad level ends in std::runtime_error.
 * largeGridText supplies repeatable data that stays larger than one internal buffer when packed,
 * so the round trip and damage tests both work on streams that do not fit a single buffer.
 */
#include "framework/data/StringCompresser.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <stdexcept>
#include <string>

namespace {

std::string largeGridText() {
    // Above one 32768-byte buffer even after compression: varied costs.
    std::string text;
    // A fixed seed and unsigned wrap-around give the same text on each run. Values 0 to 999 carry
    // about 10 bits each, so 120000 of them cannot be expected to shrink much below 150000 bytes.
    unsigned int seed = 12345;
    for (int i = 0; i < 120000; ++i) {
        seed = seed * 1103515245u + 12345u;
        text += std::to_string((seed >> 16) % 1000);
        text += (i % 400 == 399) ? '\n' : ',';
    }
    return text;
}

TEST(StringCompresser, RoundTripsAnyBytes) {
    StringCompresser codec;
    // The explicit 17 keeps the zero bytes inside that literal. The 100000 zeros pack small but
    // unpack to more than three 32768-byte buffers.
    const std::string inputs[] = {
        "", "1,1,1\n-1,1,1", std::string("zero\0bytes\0inside", 17), std::string(100000, '\0'), largeGridText(),
    };
    for (const std::string& input : inputs) {
        const std::string packed = codec.compress_string(input, 9);
        EXPECT_EQ(codec.decompress_string(packed), input) << "size " << input.size();
    }
    EXPECT_GT(codec.compress_string(largeGridText(), 9).size(), StringCompresser::BUFFER_SIZE);
}

TEST(StringCompresser, WritesAStandardZlibStream) {
    StringCompresser codec;
    const std::string input = "0,1,1,-1\n1,1,1,1";
    const std::string packed = codec.compress_string(input, 9);
    ASSERT_GE(packed.size(), 6u);
    const unsigned char cmf = packed[0];
    const unsigned char flg = packed[1];
    EXPECT_EQ(cmf & 0x0f, 8);  // deflate
    EXPECT_LE(cmf >> 4, 7);    // window of at most 32 KiB
    // For example, the header 78 DA gives 0x78 * 256 + 0xDA = 30938 = 31 * 998.
    EXPECT_EQ((cmf * 256 + flg) % 31, 0);
    EXPECT_EQ(flg & 0x20, 0);  // no preset dictionary
    EXPECT_EQ(flg >> 6, 3);    // level 9 reports the maximum compression

    // zlib's own one-shot reader accepts it.
    std::string out(input.size(), '\0');
    uLongf outSize = out.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &outSize, reinterpret_cast<const Bytef*>(packed.data()),
                         packed.size()),
              Z_OK);
    EXPECT_EQ(out, input);
}

TEST(StringCompresser, BadStreamsThrowRuntimeErrors) {
    StringCompresser codec;
    const std::string packed = codec.compress_string(largeGridText(), 9);
    std::string corrupt = packed;
    corrupt[corrupt.size() / 2] ^= 0x55;
    corrupt[corrupt.size() / 2 + 1] ^= 0x55;
    // Dropping only the last byte cuts into the Adler-32 trailer, so the data itself is complete
    // but the stream never reaches its end.
    const std::string inputs[] = {
        "not a zlib stream", "", packed.substr(0, packed.size() / 2), packed.substr(0, packed.size() - 1), corrupt,
    };
    for (const std::string& input : inputs) {
        try {
            codec.decompress_string(input);
            ADD_FAILURE() << "no error for input of size " << input.size();
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Exception during zlib decompression: (", 0), 0u) << e.what();
            // zlib's error codes are negative, so the number in the brackets starts with a minus.
            EXPECT_NE(std::string(e.what()).find("(-"), std::string::npos) << e.what();
        }
    }
}

TEST(StringCompresser, BadLevelThrows) {
    StringCompresser codec;
    try {
        codec.compress_string("abc", 42);
        ADD_FAILURE() << "level 42 accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "deflateInit failed while compressing.");
    }
}

}  // namespace
