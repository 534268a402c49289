/*
 * Checks that a picture's size is read from its first bytes alone and that sizes past a bound are
 * refused. craftedPng and jpegStart build headers in memory with no pixel data behind them, so a
 * size can only come from the header. The first test runs a table of good and damaged inputs; the
 * second asks for the refusal text, which is empty when a size is accepted.
 */
#include "engine/render/PictureSize.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/CraftedPng.h"

using namespace engine;

namespace {

/// A JPEG's first segments: start of image, an APP0 of `padding` bytes,
/// then the frame header `marker` of a width x height picture.
std::vector<unsigned char> jpegStart(unsigned char marker, unsigned width, unsigned height, size_t padding = 14) {
    std::vector<unsigned char> out = {0xff, 0xd8, 0xff, 0xe0};
    // A JPEG segment length counts its own two bytes and is stored high byte first: padding 3000
    // gives 3002, written as 0x0b 0xba.
    const size_t length = padding + 2;
    out.push_back(static_cast<unsigned char>(length >> 8));
    out.push_back(static_cast<unsigned char>(length & 0xff));
    out.insert(out.end(), padding, 0);
    // The length of 17 covers itself (2), the sample depth (1), height and width (4), the
    // component count (1) and three bytes for each of 3 components (9). Height comes before width.
    out.insert(out.end(), {0xff, marker, 0, 17, 8});
    out.insert(out.end(), {static_cast<unsigned char>(height >> 8), static_cast<unsigned char>(height & 0xff),
                           static_cast<unsigned char>(width >> 8), static_cast<unsigned char>(width & 0xff), 3});
    out.insert(out.end(), 9, 0);
    return out;
}

TEST(PictureSize, TheHeaderGivesTheSizeOfPngAndJpegPictures) {
    struct Row {
        const char* name;
        std::vector<unsigned char> bytes;
        bool read;
        int width, height;
    };
    std::vector<unsigned char> cut = craftedPng(20, 10);
    // Signature, chunk length and chunk type fill 16 bytes and the width four more, so 22 bytes
    // end halfway through the height.
    cut.resize(22);
    std::vector<unsigned char> cutJpeg = jpegStart(0xc0, 1, 1);
    cutJpeg.resize(10);
    std::vector<unsigned char> scanFirst = {0xff, 0xd8, 0xff, 0xda, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0};
    const Row rows[] = {
        {"a small PNG", craftedPng(20, 10), true, 20, 10},
        {"a PNG claiming 100000 a side", craftedPng(100000, 100000), true, 100000, 100000},
        {"a baseline JPEG after an APP0", jpegStart(0xc0, 640, 480), true, 640, 480},
        {"a progressive JPEG after a long APP0", jpegStart(0xc2, 40000, 3, 3000), true, 40000, 3},
        {"a PNG cut inside its header", cut, false, 0, 0},
        {"a JPEG whose scan comes before any frame", scanFirst, false, 0, 0},
        {"a JPEG cut inside its APP0", cutJpeg, false, 0, 0},
        {"a GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0}, false, 0, 0},
        {"nothing", {}, false, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int width = 0, height = 0;
        ASSERT_EQ(PictureSize::read(row.bytes.data(), row.bytes.size(), &width, &height), row.read);
        if (!row.read) continue;
        EXPECT_EQ(width, row.width);
        EXPECT_EQ(height, row.height);
    }
}

TEST(PictureSize, APictureLargerThanTheBoundOnEitherSideIsRefused) {
    EXPECT_EQ(PictureSize::refusal(PictureSize::MAX_SIDE, PictureSize::MAX_SIDE), "");
    EXPECT_EQ(PictureSize::refusal(100000, 100000), "it is 100000 x 100000 pixels, more than 8192 on a side");
    // One side over the bound is enough, even when the other is 1.
    EXPECT_NE(PictureSize::refusal(1, PictureSize::MAX_SIDE + 1), "");
    EXPECT_NE(PictureSize::refusal(4096, 16, 2048), "") << "a renderer's smaller limit";
    EXPECT_NE(PictureSize::refusal(0, 16), "");
}

}  // namespace
