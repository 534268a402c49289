/*
 * Draws scenes through the SDL backend into an off-screen picture and compares single pixels with
 * the colours expected there. A test writes its pictures and maps into folder_ first, because
 * show() runs the scene builder, which loads them, before it installs the backend and steps the
 * frames. Positions are design points with y up; at() turns them into pixels and holds only for a
 * 960 x 540 window, so tests with other window sizes call pixelAt with pixel rows counted down
 * from the top. Colours match within a few steps per channel and alpha is not compared. The tests
 * that count log lines read the one Log instance the whole process shares.
 */
#include "engine/desktop/SdlBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

#include "engine/base/Log.h"
#include "engine/desktop/SdlResources.h"
#include "engine/draw/ClippingNode.h"
#include "engine/draw/ClippingRectangleNode.h"
#include "engine/draw/DrawNode.h"
#include "engine/draw/RenderTexture.h"
#include "engine/input/InputQueue.h"
#include "engine/label/Label.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/spine/SkeletonDataCache.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "engine/ui/Button.h"
#include "murvel/SourceDir.h"
#include "tests/engine/desktop/DesktopFixture.h"
#include "tests/engine/render/CraftedPng.h"

using namespace engine;
using engine::desktop::OffscreenBackend;

namespace desktop_test {
namespace {

using SdlBackendTest = DesktopTest;

/// The small scene: a colour layer, a sprite, a label, a tile map and a
/// sprite whose picture is missing.
void buildSmallScene(Scene* scene) {
    scene->addChild(LayerColor::create(Color4B(0, 0, 64, 255)));
    auto* sprite = Sprite::create("red.png");
    sprite->setPosition(100, 100);
    // Scaling works about the centre, so the 20 x 10 picture covers x 80 to 120 and y 90 to 110.
    sprite->setScale(2);
    scene->addChild(sprite);
    // The resource folder holds no such font, so the text has to be drawn with the machine's
    // fallback font.
    auto* label = Label::createWithTTF("HH", "fonts/none.ttf", 40);
    label->setPosition(400, 400);
    scene->addChild(label);
    auto* map = TMXTiledMap::create("map.tmx");
    // The map's lower-left corner goes here: 4 x 2 tiles of 16 cover x 600 to 664 and y 50 to 82.
    map->setPosition(600, 50);
    scene->addChild(map);
    auto* missing = Sprite::create("nothere.png");
    // With no picture to take a size from, the box is given one by hand, and the test looks for
    // its outline at that size.
    missing->setContentSize(Size(40, 40));
    missing->setPosition(300, 300);
    scene->addChild(missing);
}

TEST_F(SdlBackendTest, SmallSceneShowsEachNodeWhereItIs) {
    OffscreenBackend* picture = show(buildSmallScene);
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->isReady());
    EXPECT_EQ(picture->getWidth(), 960);
    EXPECT_EQ(picture->getHeight(), 540);
    EXPECT_EQ(picture->getFramesDrawn(), 1u);

    EXPECT_COLOR(at(picture, 10, 10), kBackground);
    // The sprite: 20 x 10 scaled by 2 around (100, 100).
    EXPECT_COLOR(at(picture, 100, 100), kRed);
    // Two points just inside opposite corners, (120, 110) and (80, 90), and then two points 5
    // beyond the right and top edges pin down both the position and the scale.
    EXPECT_COLOR(at(picture, 118, 108), kRed);
    EXPECT_COLOR(at(picture, 82, 92), kRed);
    EXPECT_COLOR(at(picture, 125, 100), kBackground);
    EXPECT_COLOR(at(picture, 100, 115), kBackground);

    // Tiles: row 0 (the top, y 66..82) holds gid 1 at column 0 and gid 2 at
    // column 3; row 1 (y 50..66) gid 1 at columns 0 and 1.
    EXPECT_COLOR(at(picture, 608, 74), kGreen);
    // Column 3 starts at 600 + 3 x 16 = 648, so its centre is x 656; row 0 is centred on y 74.
    EXPECT_COLOR(at(picture, 656, 74), kBlue);
    // Column 1 of the top row has gid 0, which draws nothing.
    EXPECT_COLOR(at(picture, 624, 74), kBackground);
    EXPECT_COLOR(at(picture, 624, 58), kGreen);
    // Column 2 of the bottom row is empty too, so the green tiles end at x 632.
    EXPECT_COLOR(at(picture, 640, 58), kBackground);

    // The missing picture: an outlined box 280..320 with a diagonal, empty
    // off the lines.
    bool edge = false;
    // The outline is thin and may land on a pixel to either side of x 280, so one hit among five
    // neighbouring pixels is enough.
    for (int x = 278; x <= 282; ++x) edge = edge || near(picture->pixelAt(x, 540 - 300), Color4B(255, 64, 160, 255));
    EXPECT_TRUE(edge);
    // This point lies on the line from the box's upper-left to its lower-right corner, so it stays
    // background only because the one diagonal drawn runs the other way.
    EXPECT_COLOR(at(picture, 310, 290), kBackground);
}

// The gid in the layer is firstgid plus the tile id, not the tile's place in the list: with
// firstgid 1 and ids 0 and 3, the data uses 1 and 4. The ids between them have no picture.
TEST_F(SdlBackendTest, ImageCollectionTilesDrawTheirOwnPicturesFromTheCellCorner) {
    // Tile 0 is 16 x 16 red, tile 3 a 32 x 48 green picture standing on its
    // cell; the layer's cells are 16 x 16.
    std::ofstream(folder_ + "collection.tmx") << R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.0" orientation="orthogonal" width="4" height="1" tilewidth="16" tileheight="16">
 <tileset firstgid="1" name="props" tilewidth="32" tileheight="48" tilecount="2" columns="0">
  <tile id="0"><image width="16" height="16" source="square.png"/></tile>
  <tile id="3"><image width="32" height="48" source="tall.png"/></tile>
 </tileset>
 <layer name="props" width="4" height="1">
  <data encoding="csv">1,0,4,0</data>
 </layer>
</map>
)";
    // The map file only names these pictures, so they may be written after it, but they must be
    // there before show() loads the map.
    ASSERT_TRUE(writePicture(folder_ + "square.png", 16, 16, [](int, int) { return kRed; }));
    ASSERT_TRUE(writePicture(folder_ + "tall.png", 32, 48, [](int, int) { return kGreen; }));
    OffscreenBackend* picture = show([](Scene* scene) {
        scene->addChild(LayerColor::create(Color4B(0, 0, 64, 255)));
        auto* map = TMXTiledMap::create("collection.tmx");
        map->setPosition(100, 100);
        scene->addChild(map);
    });
    ASSERT_NE(picture, nullptr);
    EXPECT_COLOR(at(picture, 108, 108), kRed);
    // Column 1 covers x 116 to 132 and has gid 0.
    EXPECT_COLOR(at(picture, 124, 108), kBackground);
    // Column 2 starts at x 132; the picture rises 48 above the cell's foot.
    EXPECT_COLOR(at(picture, 134, 102), kGreen);
    // The tall picture covers x 132 to 164 and y 100 to 148, spilling over column 3 and above the
    // map's single row. This point is just inside its far corner; the next two lie 2 points above
    // and 2 points to the right of it.
    EXPECT_COLOR(at(picture, 162, 145), kGreen);
    EXPECT_COLOR(at(picture, 150, 150), kBackground);
    EXPECT_COLOR(at(picture, 166, 120), kBackground);
}

/// A map of `columns` tiles of 16 in one row, all gid 1, of one tileset
/// whose picture is `picture`, said to be w x h pixels.
std::string oneRowMap(int columns, const std::string& picture, int w, int h) {
    // The comma goes before each gid but the first, so 3 columns give "1,1,1" with no empty entry
    // at either end. The picture name is put into the XML as it stands, so it must not contain
    // quotes or markup characters.
    std::string row;
    for (int i = 0; i < columns; ++i) row += i ? ",1" : "1";
    return "<map version=\"1.0\" orientation=\"orthogonal\" width=\"" + std::to_string(columns) +
           "\" height=\"1\" tilewidth=\"16\" tileheight=\"16\">\n"
           " <tileset firstgid=\"1\" name=\"t\" tilewidth=\"16\" tileheight=\"16\">\n"
           "  <image source=\"" + picture + "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\"/>\n </tileset>\n <layer name=\"t\" width=\"" + std::to_string(columns) +
           "\" height=\"1\"><data encoding=\"csv\">" + row + "</data></layer>\n</map>\n";
}

// Puts a refused tileset picture and a loadable one into the same scene, so that a refusal is seen
// to affect its own map and not the one beside it.
TEST_F(SdlBackendTest, ATilesetPictureClaimingTooManyPixelsIsNeverDecodedAndItsTilesShowAsCells) {
    // A few dozen bytes whose header says 100000 x 100000: decoded, 40 GB.
    ASSERT_TRUE(writeCraftedPng(folder_ + "huge.png", 100000, 100000));
    // The map states the same size as the picture's header, so the two agree and the size itself
    // is the reason for the refusal.
    std::ofstream(folder_ + "huge.tmx") << oneRowMap(2, "huge.png", 100000, 100000);
    // A JPEG tileset is sized from its own header and still draws.
    SDL_Surface* green = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(green, nullptr);
    // The colour is mapped through the surface's own format, since SDL_FillRect takes a raw pixel
    // value.
    SDL_FillRect(green, nullptr, SDL_MapRGBA(green->format, 0, 255, 0, 255));
    ASSERT_EQ(IMG_SaveJPG(green, (folder_ + "green.jpg").c_str(), 95), 0) << IMG_GetError();
    SDL_FreeSurface(green);
    std::ofstream(folder_ + "jpeg.tmx") << oneRowMap(1, "green.jpg", 16, 16);

    OffscreenBackend* picture = show([](Scene* scene) {
        scene->addChild(LayerColor::create(Color4B(0, 0, 64, 255)));
        auto* huge = TMXTiledMap::create("huge.tmx");
        huge->setPosition(100, 100);
        scene->addChild(huge);
        auto* jpeg = TMXTiledMap::create("jpeg.tmx");
        jpeg->setPosition(300, 100);
        scene->addChild(jpeg);
    });
    ASSERT_NE(picture, nullptr);
    // Together with the frame from show(), the two tiles are now drawn over three frames, six
    // requests for the same picture, which the count of one log line below relies on.
    driver_->step(2);
    // The refused picture's tiles are shaded cells, so the layer still reads.
    EXPECT_FALSE(near(at(picture, 108, 108), kBackground)) << describe(at(picture, 108, 108));
    // The second tile covers x 116 to 132. Both are checked, so a refusal that shades just the
    // first tile would be noticed.
    EXPECT_FALSE(near(at(picture, 124, 108), kBackground));
    // JPEG is lossy, so the green may come back slightly changed; the tolerance is 24 here instead
    // of the usual 8.
    EXPECT_TRUE(near(at(picture, 308, 108), kGreen, 24)) << describe(at(picture, 308, 108));
    const auto& lines = Log::getInstance()->lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                // The name and the reason must stand on the same line, so
                                // unrelated messages about either one are not counted.
                                return line.find("huge.png") != std::string::npos &&
                                       line.find("100000 x 100000 pixels, more than 8192 on a side") !=
                                           std::string::npos;
                            }),
              1)
        << "one line for the picture, however many tiles and frames draw it";
}

// Both ways a picture is loaded, in its colours and in greys (a disabled
// button's), check the header's size first: an oversized picture is
// refused with one line however often it is asked for, and never decoded.
struct LoadCase {
    // Becomes the last part of the test's name, so it must be unique in the list and made of
    // letters, digits and underscores.
    const char* name;
    // Chooses the loader: greyImage when true, image when false.
    bool grey;
    // For a refused case this is just what the header claims; for a loading case the picture
    // really has this size.
    int width, height;
    const char* refusal;  ///< "" for a picture that loads
};

// Takes the fresh resource folder from DesktopTest and one LoadCase per run. It calls SdlResources
// directly instead of show(), so no scene or driver is involved.
class PictureLoadTest : public DesktopTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(PictureLoadTest, AnOversizedHeaderIsRefusedWithOneLineOnEitherPath) {
    const LoadCase& c = GetParam();
    const std::string path = folder_ + "picture.png";
    // The refusal text decides both halves of the test: with a text, a header without real pixels
    // is written and refusal is expected; without one, a true picture is written and must load.
    if (c.refusal[0] != '\0') {
        ASSERT_TRUE(engine::writeCraftedPng(path, static_cast<uint32_t>(c.width), static_cast<uint32_t>(c.height)));
    } else {
        ASSERT_TRUE(writePicture(path, c.width, c.height, [](int, int) { return kRed; }));
    }
    // Textures need a renderer to belong to, and a software renderer needs a surface to draw on.
    // Nothing is drawn into this one, so its small size does not matter.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    // The log outlives a single test, so its lines and its once-only marks are cleared before
    // counting. The checks from here to setEcho(true) are EXPECTs, which do not leave the test on
    // a failure, so the echo is switched back on.
    Log::getInstance()->setEcho(false);
    Log::getInstance()->clear();
    Log::getInstance()->resetOnce();
    {
        // The inner scope destroys the resources while the renderer still exists: SDL textures
        // belong to their renderer and are freed along with it.
        desktop::SdlResources resources(renderer);
        for (int ask = 0; ask < 3; ++ask) {
            SDL_Texture* texture = c.grey ? resources.greyImage(path) : resources.image(path);
            // The answer has to be the same for all three asks, so a refusal must not turn into a
            // texture later, nor a loaded picture into null.
            EXPECT_EQ(texture != nullptr, c.refusal[0] == '\0') << "ask " << ask;
        }
    }
    const auto& lines = Log::getInstance()->lines();
    // The path includes this test's own temporary folder, so a line about a picture of the same
    // name elsewhere cannot be counted.
    const auto about = std::count_if(lines.begin(), lines.end(),
                                     [&](const std::string& line) { return line.find(path) != std::string::npos; });
    if (c.refusal[0] == '\0') {
        // A picture that loads is not mentioned in the log at all.
        EXPECT_EQ(about, 0);
    } else {
        EXPECT_EQ(about, 1) << "one line for the picture, however often it is asked for";
        // The line must also give the reason with the header's size in it; a general failure
        // message would not be enough.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& line) { return line.find(c.refusal) != std::string::npos; }),
                  1);
    }
    Log::getInstance()->setEcho(true);
    // The renderer goes before the surface it draws on.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

// Pairs both loaders with three sizes. The 8193 x 1 cases hold few pixels but are one over the
// limit on one side, so they show that the limit applies to a side and not to the area.
INSTANTIATE_TEST_SUITE_P(
    BothPaths, PictureLoadTest,
    ::testing::Values(LoadCase{"colour_huge", false, 100000, 100000,
                               "100000 x 100000 pixels, more than 8192 on a side"},
                      LoadCase{"grey_huge", true, 100000, 100000, "100000 x 100000 pixels, more than 8192 on a side"},
                      LoadCase{"colour_one_side_over", false, 8193, 1, "8193 x 1 pixels, more than 8192 on a side"},
                      LoadCase{"grey_one_side_over", true, 8193, 1, "8193 x 1 pixels, more than 8192 on a side"},
                      LoadCase{"colour_small", false, 20, 10, ""}, LoadCase{"grey_small", true, 20, 10, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlBackendTest, LabelDrawsGlyphsInItsBox) {
    // Which font stands in depends on the machine, and without one there are no glyphs to look
    // for, so the test is skipped instead of failing.
    if (desktop::SdlResources::fallbackFontPath().empty()) GTEST_SKIP() << "no font on this machine";
    OffscreenBackend* picture = show(buildSmallScene);
    ASSERT_NE(picture, nullptr);
    // "HH" at 40 points: 40 x 48 points around (400, 400).
    int bright = 0;
    // Design y 376 to 424 becomes pixel rows 116 to 163, since rows count down from the top. The
    // wide tolerance of 40 also accepts glyph pixels that are slightly softened at the edge.
    for (int y = 540 - 424; y < 540 - 376; ++y)
        for (int x = 380; x < 420; ++x) bright += near(picture->pixelAt(x, y), Color4B(255, 255, 255, 255), 40);
    // Kept low on purpose for the 1920 pixels searched: the stroke width differs from font to
    // font, and the test needs to know only that glyphs appear.
    EXPECT_GT(bright, 40);
    int outside = 0;
    // One pixel row through the middle of the text, starting 20 points right of the box.
    for (int x = 440; x < 480; ++x) outside += near(picture->pixelAt(x, 540 - 400), Color4B(255, 255, 255, 255), 40);
    EXPECT_EQ(outside, 0);
    // The missing font and its stand-in are named once, however often the text is drawn.
    driver_->step(3);
    // Three more frames have drawn the same text again. The line looked for must name both the
    // font that was asked for and the one used in its place.
    const std::string standIn = desktop::SdlResources::fallbackFontPath();
    const auto& lines = Log::getInstance()->lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&standIn](const std::string& line) {
                                return line.find("\"fonts/none.ttf\"") != std::string::npos &&
                                       line.find(standIn) != std::string::npos;
                            }),
              1);
}

TEST_F(SdlBackendTest, ALineTheFontDrawsWiderThanItsLabelShrinksIntoTheLabel) {
    // The overflow can be seen only with a real font, so this needs one as well.
    if (desktop::SdlResources::fallbackFontPath().empty()) GTEST_SKIP() << "no font on this machine";
    // Wide capitals: the font's line is about twice the label's measured 160 x 48 points.
    OffscreenBackend* picture = show([](Scene* scene) {
        auto* label = Label::createWithTTF("WWWWWWWW", "fonts/none.ttf", 40);
        label->setPosition(480, 270);
        scene->addChild(label);
    });
    ASSERT_NE(picture, nullptr);
    int inside = 0, outside = 0;
    // Rows 246 to 293 are the 48 points around y 270. The columns reach 100 points past the
    // label's box on both sides, far enough to catch a line that was not shrunk.
    for (int y = 540 - 294; y < 540 - 246; ++y) {
        for (int x = 300; x < 660; ++x) {
            // A white pixel counts as inside for x 400 to 559, the 160 points centred on 480, and
            // as outside elsewhere in the strip.
            const bool ink = near(picture->pixelAt(x, y), Color4B(255, 255, 255, 255), 40);
            (x >= 400 && x < 560 ? inside : outside) += ink;
        }
    }
    // Without this an empty picture would pass, because it has no ink outside the box either.
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0) << "glyphs drawn beyond the label's box";
}

// A label's box comes from the fixed metrics; the font may draw the line
// narrower. The drawn line then stands where a box as wide as it would: its
// left edge, centre or right edge on the position, by the anchor.
TEST_F(SdlBackendTest, ALineNarrowerThanItsLabelStandsOnTheAnchorLikeItsBox) {
    if (desktop::SdlResources::fallbackFontPath().empty()) GTEST_SKIP() << "no font on this machine";
    // Left edge, centre and right edge on the position; the vertical anchor stays in the middle
    // for all three labels.
    const float anchors[] = {0, 0.5f, 1};
    OffscreenBackend* picture = show([&anchors](Scene* scene) {
        for (int i = 0; i < 3; ++i) {
            auto* label = Label::createWithTTF("iiiiii", "fonts/none.ttf", 40);
            label->setAnchorPoint(Vec2(anchors[i], 0.5f));
            // The labels stand at y 100, 250 and 400, so the bands of 48 rows searched below do
            // not overlap and each holds one label.
            label->setPosition(480, 100 + 150 * i);
            scene->addChild(label);
        }
    });
    ASSERT_NE(picture, nullptr);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(anchors[i]);
        // The leftmost and rightmost white columns of the band; -1 means that none has been found
        // yet.
        int first = -1, last = -1;
        for (int y = 540 - (100 + 150 * i) - 24; y < 540 - (100 + 150 * i) + 24; ++y) {
            for (int x = 0; x < 960; ++x) {
                if (!near(picture->pixelAt(x, y), Color4B(255, 255, 255, 255), 40)) continue;
                first = first < 0 ? x : std::min(first, x);
                last = std::max(last, x);
            }
        }
        ASSERT_GE(first, 0) << "no line drawn";
        // Both end columns belong to the line, hence the 1: ink from 440 to 519 is 80 wide.
        const float drawnWidth = static_cast<float>(last - first + 1);
        ASSERT_LT(drawnWidth, 6 * 0.6f * 40) << "the font draws this line as wide as its box";
        const float expectedFirst = 480 - anchors[i] * drawnWidth;
        EXPECT_NEAR(first, expectedFirst, 4) << "drawn from " << first << " to " << last;
    }
}

// A disabled button without a disabled picture shows its normal one in
// greys, so it does not look pressable; with its own disabled picture it
// shows that one as drawn.
TEST_F(SdlBackendTest, ADisabledButtonGreysItsNormalPictureUnlessItHasADisabledOne) {
    // Four buttons, three of which share red.png in two states within one frame, so the grey
    // version must not replace the coloured one for the others.
    OffscreenBackend* picture = show([](Scene* scene) {
        scene->addChild(LayerColor::create(Color4B(0, 0, 64, 255)));
        auto* enabled = ui::Button::create("red.png");
        enabled->setPosition(Vec2(100, 100));
        scene->addChild(enabled);
        auto* greyed = ui::Button::create("red.png");
        greyed->setPosition(Vec2(200, 100));
        greyed->setEnabled(false);
        scene->addChild(greyed);
        auto* own = ui::Button::create("red.png", "", "halves.png");
        own->setPosition(Vec2(300, 100));
        own->setEnabled(false);
        scene->addChild(own);
        // Disabled and then enabled again before it is drawn: the grey must follow the current
        // state and not stick to the button.
        auto* again = ui::Button::create("red.png");
        again->setPosition(Vec2(400, 100));
        again->setEnabled(false);
        again->setEnabled(true);
        scene->addChild(again);
    });
    ASSERT_NE(picture, nullptr);
    EXPECT_COLOR(at(picture, 100, 100), kRed);
    // Red's luma: 0.299 x 255.
    EXPECT_COLOR(at(picture, 200, 100), Color4B(76, 76, 76, 255));
    // The button covers x 290 to 310 with the colour change at 300. Pure red and green 5 points to
    // either side show that its own disabled picture is not greyed on top.
    EXPECT_COLOR(at(picture, 295, 100), kRed);
    EXPECT_COLOR(at(picture, 305, 100), kGreen);
    EXPECT_COLOR(at(picture, 400, 100), kRed);
}

// One way to show the red and green halves picture, with the colours expected on the two sides of
// the screen.
struct FrameCase {
    const char* name;
    // halves.png holds the picture upright; turned.png holds the same picture a quarter turn
    // clockwise.
    const char* file;
    // Tells the frame that its file area is stored turned, so it has to be turned back when drawn.
    bool rotated;
    bool flipX;
    float scaleX;  ///< negative mirrors the sprite
    // Expected 30 points left and right of the sprite's centre.
    Color4B left, right;
};

class SpriteFrameTest : public DesktopTest, public ::testing::WithParamInterface<FrameCase> {};

// A flip and a negative scale each swap the halves, so together they cancel out. The rotated cases
// must give the same colours as the upright ones although their file holds the halves one above
// the other.
TEST_P(SpriteFrameTest, RotatedFramesAndFlipsShowThePictureUpright) {
    const FrameCase& c = GetParam();
    OffscreenBackend* picture = show([&c](Scene* scene) {
        scene->addChild(LayerColor::create(Color4B(0, 0, 64, 255)));
        // The rectangle gives the upright size, 20 x 10, for rotated frames too, although the area
        // they take in turned.png is 10 wide and 20 high.
        auto* sprite = Sprite::createWithSpriteFrame(SpriteFrame::create(c.file, Rect(0, 0, 20, 10), c.rotated,
                                                                         Vec2(), Size(20, 10)));
        sprite->setFlippedX(c.flipX);
        sprite->setPosition(200, 200);
        sprite->setScale(4 * c.scaleX, 4);
        scene->addChild(sprite);
    });
    ASSERT_NE(picture, nullptr);
    // 80 x 40 points around (200, 200).
    EXPECT_COLOR(at(picture, 170, 200), c.left);
    // The halves cover x 160 to 200 and 200 to 240, so both sample points are well away from the
    // seam and the edges.
    EXPECT_COLOR(at(picture, 230, 200), c.right);
}

// "mirroredFlipped" swaps twice and expects red on the left again; the cases with a single swap
// expect green there.
INSTANTIATE_TEST_SUITE_P(Frames, SpriteFrameTest,
                         ::testing::Values(FrameCase{"plain", "halves.png", false, false, 1, kRed, kGreen},
                                           FrameCase{"flipped", "halves.png", false, true, 1, kGreen, kRed},
                                           FrameCase{"mirrored", "halves.png", false, false, -1, kGreen, kRed},
                                           FrameCase{"mirroredFlipped", "halves.png", false, true, -1, kRed, kGreen},
                                           FrameCase{"rotated", "turned.png", true, false, 1, kRed, kGreen},
                                           FrameCase{"rotatedFlipped", "turned.png", true, true, 1, kGreen, kRed},
                                           FrameCase{"rotatedMirrored", "turned.png", true, false, -1, kGreen, kRed}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlBackendTest, NineSliceKeepsItsBordersAndStretchesTheCentre) {
    OffscreenBackend* picture = show([](Scene* scene) {
        scene->addChild(LayerColor::create(Color4B(0, 0, 64, 255)));
        // The centre, 4 x 4 at (4, 4) in a 12 x 12 picture, leaves borders of 4 on the four sides.
        // At 100 x 60 the centre is stretched to 92 x 52 while the borders keep their 4 points.
        auto* panel = Scale9Sprite::create("frame9.png", Rect(), Rect(4, 4, 4, 4));
        panel->setContentSize(Size(100, 60));
        panel->setAnchorPoint(Vec2(0, 0));
        panel->setPosition(100, 100);
        scene->addChild(panel);
    });
    ASSERT_NE(picture, nullptr);
    EXPECT_COLOR(at(picture, 102, 130), kRed);    // left border, 4 points wide
    // This point tells slicing from plain stretching: with the whole picture stretched to 100, the
    // red border would be about 33 points wide and x 110 would still be red.
    EXPECT_COLOR(at(picture, 110, 130), kGreen);  // the stretched centre
    EXPECT_COLOR(at(picture, 150, 158), kRed);    // top border
    EXPECT_COLOR(at(picture, 150, 130), kGreen);
    EXPECT_COLOR(at(picture, 198, 102), kRed);  // a corner
    // The panel ends at x 200, so nothing may be drawn here.
    EXPECT_COLOR(at(picture, 205, 130), kBackground);
}

/// Counts the pixels of the box [x0, x1) x [y0, y1) (pixels, y down) that
/// are near none of `allowed`.
int strayPixels(OffscreenBackend* picture, int x0, int y0, int x1, int y1, std::initializer_list<Color4B> allowed) {
    // A pixel counts once, whatever the number of allowed colours. The upper bounds are exclusive,
    // and a box without width or height gives 0, so a result of 0 proves something only for a box
    // that has a size.
    int stray = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            bool ok = false;
            for (const Color4B& c : allowed) ok = ok || near(picture->pixelAt(x, y), c);
            stray += !ok;
        }
    }
    return stray;
}

TEST_F(SdlBackendTest, TileRowsAndNineSlicesLeaveNoGapsAtFractionalScales) {
    // A row of twenty green tiles (their blue neighbour in the tileset must
    // not bleed in) and a stretched nine-slice, at scales and places that
    // put their edges between pixels; the window is 1100 x 619 for the
    // 960 x 540 design, about 1.146 pixels per point.
    std::ofstream(folder_ + "row.tmx") << R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.0" orientation="orthogonal" width="20" height="1" tilewidth="16" tileheight="16">
 <tileset firstgid="1" name="ground" tilewidth="16" tileheight="16">
  <image source="tiles.png" width="32" height="16"/>
 </tileset>
 <layer name="ground" width="20" height="1">
  <data encoding="csv">1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1</data>
 </layer>
</map>
)";
    // The scale and the position in design points, shared by the map and the nine-slice above it.
    const struct {
        float scale;
        Vec2 at;
    } rows[] = {{1, Vec2(100.3f, 50.7f)}, {1.3f, Vec2(40.45f, 60.15f)}, {2.07f, Vec2(10.9f, 20.5f)}};
    for (const auto& row : rows) {
        // show() builds the new driver before the old one is released by the assignment. Resetting
        // first keeps two drivers from existing at once around the shared Director.
        driver_.reset();
        OffscreenBackend* picture = show(
            [&row](Scene* scene) {
                scene->addChild(LayerColor::create(Color4B(0, 0, 64, 255)));
                auto* map = TMXTiledMap::create("row.tmx");
                map->setPosition(row.at);
                map->setScale(row.scale);
                map->setAnchorPoint(Vec2(0, 0));
                scene->addChild(map);
                auto* button = Scale9Sprite::create("frame9.png", Rect(), Rect(4, 4, 4, 4));
                button->setContentSize(Size(137.3f, 61.7f));
                button->setAnchorPoint(Vec2(0, 0));
                // Raised by 200.6 points so that it stays clear of the tile row, whose height is
                // at most 16 x 2.07, about 33 points.
                button->setPosition(row.at + Vec2(0.35f, 200.6f));
                button->setScale(row.scale);
                scene->addChild(button);
            },
            Size(1100, 619));
        ASSERT_NE(picture, nullptr);
        // SHOW_ALL fits the design by the smaller ratio: 1100/960 is 1.1458 and 619/540 is 1.1463,
        // so the width decides. The quarter of a pixel left over in height is covered by the
        // margin of the boxes below.
        const float k = 1100.0f / 960;
        // Pixel boxes one pixel inside each node's edges.
        auto box = [&](const Rect& design, std::initializer_list<Color4B> allowed) {
            // Rounds inwards and then steps in one more pixel, so partly covered edge pixels are
            // not judged. For the first tile row, x 100.3 to 420.3 becomes 114.9 to 481.6 in
            // pixels, and columns 116 to 479 are checked. The vertical bounds swap, because the
            // highest design y is the smallest pixel row.
            const int x0 = static_cast<int>(std::ceil(design.getMinX() * k)) + 1;
            const int x1 = static_cast<int>(std::floor(design.getMaxX() * k)) - 1;
            const int y0 = static_cast<int>(std::ceil(619 - design.getMaxY() * k)) + 1;
            const int y1 = static_cast<int>(std::floor(619 - design.getMinY() * k)) - 1;
            return strayPixels(picture, x0, y0, x1, y1, allowed);
        };
        // Green alone is allowed: a background pixel would be a gap between tiles, and a blue one
        // the neighbouring tile of the tileset bleeding in.
        EXPECT_EQ(box(Rect(row.at.x, row.at.y, 320 * row.scale, 16 * row.scale), {kGreen}), 0) << row.scale;
        // Red and green are both accepted, so this looks for gaps between the slices and leaves
        // their arrangement to the test of the nine-slice itself.
        EXPECT_EQ(box(Rect(row.at.x + 0.35f, row.at.y + 200.6f, 137.3f * row.scale, 61.7f * row.scale),
                      {kRed, kGreen}),
                  0)
            << row.scale;
    }
}

TEST_F(SdlBackendTest, UprightPicturesShowEveryColumnOnceWhereverTheyAreCut) {
    // A picture of 50 columns of different colours, drawn whole and as a
    // nine-slice of thirds (cut between texels), plain and mirrored, at 1 and
    // 3 pixels per column: each column lands on its own pixels, none is
    // doubled or lost.
    constexpr int kColumns = 50;
    // Red climbs and green falls by 5 per column, from (0, 255, 128) at column 0 to (245, 10, 128)
    // at column 49, so the values stay within a byte.
    auto column = [](int x) { return Color4B(static_cast<uint8_t>(x * 5), static_cast<uint8_t>(255 - x * 5), 128, 255); };
    ASSERT_TRUE(writePicture(folder_ + "columns.png", kColumns, 6, [&](int x, int) { return column(x); }));
    const struct {
        const char* name;
        bool nineSlice;
        float scaleX;
    } rows[] = {{"plain", false, 1}, {"mirrored", false, -1}, {"wide", false, 3}, {"wideMirrored", false, -3},
                {"nineSlice", true, 1}, {"nineSliceMirrored", true, -1}, {"nineSliceWide", true, 3}};
    for (const auto& row : rows) {
        // The previous scene's driver is released first, for the next show() builds its own.
        driver_.reset();
        OffscreenBackend* picture = show([&row](Scene* scene) {
            scene->addChild(LayerColor::create(Color4B(0, 0, 64, 255)));
            // The two branches have different pointer types, so one is cast to the common base for
            // the conditional to compile. Without a centre rectangle the nine-slice is left to
            // choose its own cuts.
            Sprite* sprite = row.nineSlice ? static_cast<Sprite*>(Scale9Sprite::create("columns.png"))
                                           : Sprite::create("columns.png");
            sprite->setAnchorPoint(Vec2(0, 0));
            // The anchor is the left edge of the picture, so a negative scale spreads it
            // leftwards: at -3 it covers x 350 to 500, at 3 it covers x 300 to 450.
            sprite->setPosition(row.scaleX < 0 ? 500 : 300, 200);
            // The height takes the scale without its sign, so the picture is mirrored sideways but
            // not turned upside down.
            sprite->setScale(row.scaleX, std::fabs(row.scaleX));
            scene->addChild(sprite);
        });
        ASSERT_NE(picture, nullptr);
        // Screen pixels per picture column, 1 or 3.
        const int step = static_cast<int>(std::fabs(row.scaleX));
        for (int x = 0; x < kColumns; ++x) {
            // Picks the middle pixel of a column. At scale 3, column 2 covers pixels 306 to 308
            // and gives 307. At -3 it covers 491 to 493 and gives 500 - 6 - 1 - 1 = 492; the last
            // 1 is there because the first pixel left of the edge at 500 is 499.
            const int pixel = row.scaleX > 0 ? 300 + x * step + step / 2 : 500 - x * step - step / 2 - 1;
            // Pixel row 334 lies between design y 205 and 206, inside the picture at both scales.
            EXPECT_COLOR(picture->pixelAt(pixel, 540 - 206), column(x)) << row.name << " column " << x;
        }
    }
}

// A rotation and the colours expected above, below, left and right of the sprite's centre.
struct TurnCase {
    const char* name;
    float rotation;  ///< degrees, clockwise
    Color4B top, bottom, left, right;
};

// Runs the turn test once for each row of the table, on the generated pictures of DesktopTest.
class TurnedSpriteTest : public DesktopTest, public ::testing::WithParamInterface<TurnCase> {};

// The upright sprite is 80 wide and 40 high. The samples lie about 30 points from the centre:
// inside along the long axis, which reaches 40, and outside along the short one, which reaches 20.
// Which pair shows background therefore tells how far the sprite is turned, and the order of red
// and green tells the direction.
TEST_P(TurnedSpriteTest, TurnedSpritesKeepTheirTurn) {
    // The halves picture (red left, green right) at 4 times its size.
    const TurnCase& c = GetParam();
    OffscreenBackend* picture = show([&c](Scene* scene) {
        scene->addChild(LayerColor::create(Color4B(0, 0, 64, 255)));
        auto* sprite = Sprite::create("halves.png");
        // A fractional place, so the corners fall between pixels and a turned sprite cannot rely
        // on whole coordinates.
        sprite->setPosition(300.4f, 250.6f);
        sprite->setScale(4);
        sprite->setRotation(c.rotation);
        scene->addChild(sprite);
    });
    ASSERT_NE(picture, nullptr);
    EXPECT_COLOR(at(picture, 300, 280), c.top);
    EXPECT_COLOR(at(picture, 300, 220), c.bottom);
    EXPECT_COLOR(at(picture, 270, 250), c.left);
    EXPECT_COLOR(at(picture, 330, 250), c.right);
}

// A clockwise quarter turn carries the red left half to the top. 270 degrees must look just like
// -90, and a half turn stays lying but swaps the colours.
INSTANTIATE_TEST_SUITE_P(
    Turns, TurnedSpriteTest,
    ::testing::Values(TurnCase{"upright", 0, kBackground, kBackground, kRed, kGreen},
                      TurnCase{"clockwise", 90, kRed, kGreen, kBackground, kBackground},
                      TurnCase{"anticlockwise", -90, kGreen, kRed, kBackground, kBackground},
                      TurnCase{"halfTurn", 180, kBackground, kBackground, kGreen, kRed},
                      TurnCase{"threeQuarters", 270, kGreen, kRed, kBackground, kBackground}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SdlBackendTest, ClippingRectangleCutsItsChildren) {
    OffscreenBackend* picture = show([](Scene* scene) {
        scene->addChild(LayerColor::create(Color4B(0, 0, 64, 255)));
        // The rectangle is in the node's own space, so with the node at (200, 200) it lets through
        // x and y from 200 to 250. The child is 200 x 200 and would reach 400 without it.
        auto* clip = ClippingRectangleNode::create(Rect(0, 0, 50, 50));
        clip->setPosition(200, 200);
        clip->addChild(LayerColor::create(Color4B(255, 255, 0, 255), 200, 200));
        scene->addChild(clip);
        // Drawn after the clipped subtree: not clipped.
        scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 20, 20));
    });
    ASSERT_NE(picture, nullptr);
    EXPECT_COLOR(at(picture, 225, 225), Color4B(255, 255, 0, 255));
    // 10 points right of the rectangle and, on the next line, 10 above it, both still inside the
    // child.
    EXPECT_COLOR(at(picture, 260, 225), kBackground);
    EXPECT_COLOR(at(picture, 225, 260), kBackground);
    EXPECT_COLOR(at(picture, 10, 10), kRed);
}

// A clipping node whose stencil is a plain rectangle (a sprite without a
// texture) cuts its children to that rectangle.
TEST_F(SdlBackendTest, ARectangleStencilCutsItsChildren) {
    OffscreenBackend* picture = show([](Scene* scene) {
        scene->addChild(LayerColor::create(Color4B(0, 0, 64, 255)));
        auto* stencil = Sprite::create();
        // With no texture, this rectangle is what gives the stencil its size of 40 x 60.
        stencil->setTextureRect(Rect(0, 0, 40, 60));
        // Centred here, the stencil covers x 10 to 50 and y 10 to 70 in the clipping node, which
        // itself stands at (300, 200).
        stencil->setPosition(30, 40);
        auto* clip = ClippingNode::create(stencil);
        clip->setPosition(300, 200);
        clip->addChild(LayerColor::create(Color4B(255, 255, 0, 255), 200, 200));
        scene->addChild(clip);
    });
    ASSERT_NE(picture, nullptr);
    // The stencil covers (310..350, 210..270) in the scene.
    EXPECT_COLOR(at(picture, 330, 240), Color4B(255, 255, 0, 255));
    // This point and the two after it lie right of, above and left of the stencil but inside the
    // yellow child, so they would be yellow without the clipping.
    EXPECT_COLOR(at(picture, 360, 240), kBackground);
    EXPECT_COLOR(at(picture, 330, 280), kBackground);
    EXPECT_COLOR(at(picture, 305, 240), kBackground);
}

TEST_F(SdlBackendTest, RenderTextureShowsItsLastPassUpright) {
    OffscreenBackend* picture = show([](Scene* scene) {
        scene->addChild(LayerColor::create(Color4B(0, 0, 64, 255)));
        auto* canvas = RenderTexture::create(64, 64);
        canvas->setPosition(500, 300);
        // The pass is made while the scene is being built, before show() has installed the
        // backend, so what was drawn has to be kept until the first frame.
        canvas->beginWithClear(1, 0, 0, 1);
        auto* square = LayerColor::create(Color4B(0, 255, 0, 255), 32, 32);
        // The square is drawn through the canvas and is not added to the scene, so it shows up
        // nowhere but in the texture.
        canvas->visitSubtree(square);
        canvas->end();
        scene->addChild(canvas);
    });
    ASSERT_NE(picture, nullptr);
    // The texture's pixel space has y up like the design: the square sits
    // in its lower-left quarter.
    EXPECT_COLOR(at(picture, 484, 284), kGreen);
    // The canvas covers x 468 to 532 and y 268 to 332. The upper-right quarter shows the clear
    // colour, and so must the upper-left one on the next line, which would be green if the texture
    // were shown upside down.
    EXPECT_COLOR(at(picture, 516, 316), kRed);
    EXPECT_COLOR(at(picture, 484, 316), kRed);
}

TEST_F(SdlBackendTest, ErasingSpritesCutHolesIntoARenderTextureByTheirAlpha) {
    // White below; over it a texture of opaque black with two pictures drawn
    // in as erasers: an opaque one leaves a clear hole, a half-transparent
    // one removes half the darkness, and the darkness stays elsewhere.
    ASSERT_TRUE(writePicture(folder_ + "half.png", 20, 10, [](int, int) { return Color4B(255, 255, 255, 128); }));
    OffscreenBackend* picture = show([](Scene* scene) {
        scene->addChild(LayerColor::create(Color4B(255, 255, 255, 255)));
        auto* dark = RenderTexture::create(200, 100);
        dark->setPosition(480, 270);
        dark->beginWithClear(0, 0, 0, 1);
        for (const char* file : {"red.png", "half.png"}) {
            auto* eraser = Sprite::create(file);
            // The result is what was there times one minus the eraser's alpha; the eraser's own
            // colour is multiplied by zero. So the red picture clears fully with alpha 255, and
            // the white one with alpha 128 leaves about half.
            eraser->setBlendFunc(BlendFunc{BlendFactor::ZERO, BlendFactor::ONE_MINUS_SRC_ALPHA});
            eraser->setScale(4);
            // In the texture's own space. Its lower-left corner is at (380, 220) in the scene, so
            // the erasers, 80 x 40 after scaling, are centred on (430, 270) and (530, 270).
            eraser->setPosition(std::string(file) == "red.png" ? 50 : 150, 50);
            dark->visitSubtree(eraser);
        }
        dark->end();
        scene->addChild(dark);
    });
    ASSERT_NE(picture, nullptr);
    // The hole is fully clear, so the white layer below shows and not the red of the eraser.
    EXPECT_COLOR(at(picture, 430, 270), Color4B(255, 255, 255, 255));
    const Color4B half = at(picture, 530, 270);
    // Black at about half opacity over white: 255 x 128/255 is 128. The wider tolerance allows for
    // rounding in the two blending steps.
    EXPECT_NEAR(half.r, 128, 12) << describe(half);
    // Above the gap between the erasers; the next point is 10 above the first hole, which ends at
    // y 290. Both must still be opaque black.
    EXPECT_COLOR(at(picture, 480, 310), Color4B(0, 0, 0, 255));
    EXPECT_COLOR(at(picture, 430, 300), Color4B(0, 0, 0, 255));
    // Outside the texture the white is untouched.
    EXPECT_COLOR(at(picture, 300, 270), Color4B(255, 255, 255, 255));
}

TEST_F(SdlBackendTest, DrawNodeShapesAndEffectsDraw) {
    OffscreenBackend* picture = show(
        [](Scene* scene) {
            scene->addChild(LayerColor::create(Color4B(0, 0, 64, 255)));
            auto* shapes = DrawNode::create();
            shapes->drawSolidRect(Vec2(10, 10), Vec2(60, 40), Color4F(1, 1, 0, 1));
            shapes->drawDot(Vec2(100, 25), 10, Color4F(0, 1, 1, 1));
            shapes->drawSegment(Vec2(150, 25), Vec2(250, 25), 5, Color4F(1, 0, 1, 1));
            shapes->drawRect(Vec2(300, 10), Vec2(350, 40), Color4F(1, 1, 1, 1));
            // The circle here and the closed outline over the triangle are drawn without a pixel
            // of their own being checked; the samples below fall on the other shapes.
            shapes->drawCircle(Vec2(400, 25), 15, 0, 12, true, Color4F(1, 1, 1, 1));
            Vec2 triangle[] = {{450, 10}, {500, 10}, {475, 40}};
            shapes->drawPolygon(triangle, 3, Color4F(0, 1, 0, 1), 1, Color4F(1, 1, 1, 1));
            shapes->drawPoly(triangle, 3, true, Color4F(1, 1, 1, 1));
            scene->addChild(shapes);
            auto* particles = ParticleSystemQuad::createWithTotalParticles(30);
            particles->setLife(1);
            particles->setEmissionRate(30);
            particles->setSpeed(60);
            // Lets particles leave in every direction, which is why the search below is a box
            // around the emitter.
            particles->setAngleVar(180);
            particles->setStartSize(20);
            particles->setPosition(600, 300);
            scene->addChild(particles);
        },
        Size(960, 540), ResolutionPolicy::SHOW_ALL, 30);
    ASSERT_NE(picture, nullptr);
    EXPECT_COLOR(at(picture, 35, 25), Color4B(255, 255, 0, 255));
    EXPECT_COLOR(at(picture, 100, 25), Color4B(0, 255, 255, 255));
    EXPECT_COLOR(at(picture, 200, 25), Color4B(255, 0, 255, 255));
    EXPECT_COLOR(at(picture, 325, 25), kBackground);  // inside an outline
    // Inside the filled triangle, away from its border and from the outline drawn over it.
    EXPECT_COLOR(at(picture, 475, 20), kGreen);
    // Half a second of particles: dots within their reach of the emitter.
    int dots = 0;
    // After half a second at speed 60 a particle is at most 30 points out, and half its size of 20
    // adds 10, so the box reaches 40 to each side. Anything that is not background counts.
    for (int y = 540 - 340; y < 540 - 260; ++y)
        for (int x = 560; x < 640; ++x) dots += !near(picture->pixelAt(x, y), kBackground);
    // A low bound, since the directions are random and the dots may overlap.
    EXPECT_GT(dots, 10);
}

TEST_F(SdlBackendTest, ParticlesShowTheirFilesPictureColourAndSize) {
    // Particles that stay at the emitter: 40 points across, red, showing a
    // picture whose right half is clear; without a picture each is a square
    // of its colour.
    ASSERT_TRUE(writePicture(folder_ + "dot.png", 8, 8,
                             [](int x, int) { return x < 4 ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 0); }));
    // Writes a particle file from the rows below, with the texture entry added when a name is
    // given. The two files thus differ in the picture alone, and so must the results.
    auto particleFile = [this](const std::string& name, const std::string& texture) {
        std::ofstream file(folder_ + name);
        file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n <dict>\n";
        // Start and finish values are equal, so size and colour do not depend on a particle's age
        // and the pixels can be known in advance. Red is the one colour channel named, and the
        // white half of the picture is tinted by it.
        const char* rows[][2] = {{"maxParticles", "<integer>10</integer>"},
                                 {"particleLifespan", "<real>1</real>"},
                                 {"duration", "<real>-1</real>"},
                                 {"blendFuncSource", "<integer>770</integer>"},
                                 {"blendFuncDestination", "<integer>771</integer>"},
                                 {"startParticleSize", "<real>40</real>"},
                                 {"finishParticleSize", "<real>40</real>"},
                                 {"startColorRed", "<real>1</real>"},
                                 {"startColorAlpha", "<real>1</real>"},
                                 {"finishColorRed", "<real>1</real>"},
                                 {"finishColorAlpha", "<real>1</real>"}};
        for (const auto& row : rows) file << "  <key>" << row[0] << "</key>" << row[1] << "\n";
        if (!texture.empty()) file << "  <key>textureFileName</key><string>" << texture << "</string>\n";
        file << " </dict>\n</plist>\n";
    };
    particleFile("pictured.plist", "dot.png");
    particleFile("plain.plist", "");
    OffscreenBackend* picture = show(
        [](Scene* scene) {
            scene->addChild(LayerColor::create(Color4B(0, 0, 64, 255)));
            auto* pictured = ParticleSystemQuad::create("pictured.plist");
            pictured->setPosition(300, 300);
            scene->addChild(pictured);
            auto* plain = ParticleSystemQuad::create("plain.plist");
            plain->setPosition(600, 300);
            scene->addChild(plain);
        },
        Size(960, 540), ResolutionPolicy::SHOW_ALL, 30);
    ASSERT_NE(picture, nullptr);
    // The particles cover x 280 to 320 and y 280 to 320, with the picture's solid half on the
    // left. This point is 3 points inside the left edge.
    EXPECT_COLOR(at(picture, 283, 300), kRed);
    EXPECT_COLOR(at(picture, 295, 315), kRed);
    // In the clear right half, so the background has to show through.
    EXPECT_COLOR(at(picture, 310, 300), kBackground);
    // 3 points beyond the left edge; the next point is 2 above the top.
    EXPECT_COLOR(at(picture, 277, 300), kBackground);
    EXPECT_COLOR(at(picture, 283, 322), kBackground);
    EXPECT_COLOR(at(picture, 583, 300), kRed);
    // Right of the centre, where the pictured particles are clear: without a picture the square is
    // filled on both sides.
    EXPECT_COLOR(at(picture, 617, 285), kRed);
    EXPECT_COLOR(at(picture, 623, 300), kBackground);
}

TEST_F(SdlBackendTest, SkeletonShowsBonesAsSegmentsAndSlotsByName) {
    OffscreenBackend* picture = show([](Scene* scene) {
        scene->addChild(LayerColor::create(Color4B(0, 0, 64, 255)));
        auto data = spine::SkeletonData::readJson(R"({
            "bones": [ { "name": "root" }, { "name": "arm", "parent": "root", "x": 100 } ],
            "slots": [ { "name": "hand", "bone": "arm", "attachment": "fist" } ],
            "skins": { "default": { "hand": { "fist": { "width": 8 } } } } })",
                                                  1, "test");
        auto* skeleton = spine::SkeletonAnimation::createWithData(data);
        skeleton->setPosition(200, 200);
        scene->addChild(skeleton);
    });
    ASSERT_NE(picture, nullptr);
    // The arm starts 100 right of the root, so a segment runs from (200, 200) to (300, 200), and
    // this is its middle.
    EXPECT_COLOR(at(picture, 250, 200), Color4B(96, 200, 255, 255));
    EXPECT_COLOR(at(picture, 250, 220), kBackground);
    // Returns instead of skipping, so a machine without a font still reports the bone checks made
    // above.
    if (desktop::SdlResources::fallbackFontPath().empty()) return;
    int bright = 0;
    // The 30 x 15 points above and to the right of the hand bone at (300, 200), where the
    // attachment's name is written.
    for (int y = 540 - 215; y < 540 - 200; ++y)
        for (int x = 300; x < 330; ++x) bright += near(picture->pixelAt(x, y), Color4B::WHITE, 60);
    EXPECT_GT(bright, 5);  // "fist" next to the hand bone
}

TEST_F(SdlBackendTest, SkeletonRegionsAreDrawnWithTheirBonesInSlotOrder) {
    OffscreenBackend* picture = show([](Scene* scene) {
        scene->addChild(LayerColor::create(Color4B(0, 0, 64, 255)));
        // "back": a green 100 x 20 bar on the root; "front": a red 40 x 10
        // bar 20 along an arm turned to point up, so upright on screen and
        // over the green one; "gone": a transparent slot over both.
        auto data = spine::SkeletonData::readJson(R"({
            "bones": [ { "name": "root" }, { "name": "arm", "parent": "root", "rotation": 90 } ],
            "slots": [ { "name": "back", "bone": "root", "attachment": "bar" },
                       { "name": "front", "bone": "arm", "attachment": "bar" },
                       { "name": "gone", "bone": "root", "attachment": "bar", "color": "ffffff00" } ],
            "skins": { "default": {
                "back": { "bar": { "width": 100, "height": 20, "color": "00ff00ff" } },
                "front": { "bar": { "x": 20, "width": 40, "height": 10, "color": "ff0000ff" } },
                "gone": { "bar": { "width": 200, "height": 200, "color": "0000ffff" } } } } })",
                                                  1, "test");
        auto* skeleton = spine::SkeletonAnimation::createWithData(data);
        skeleton->setPosition(200, 200);
        scene->addChild(skeleton);
    });
    ASSERT_NE(picture, nullptr);
    EXPECT_COLOR(at(picture, 240, 195), kGreen);
    // The green bar covers x 150 to 250 and y 190 to 210; the two samples lie on either side of
    // the arm and in its lower and upper half.
    EXPECT_COLOR(at(picture, 160, 205), kGreen);
    EXPECT_COLOR(at(picture, 200, 205), kRed);  // the later slot on top
    EXPECT_COLOR(at(picture, 200, 235), kRed);  // turned with its bone: 10 wide, 40 high
    // The red bar covers x 195 to 205 and y 200 to 240, so this is just beside it. The three
    // background points also lie within the 200 x 200 blue slot, which would cover them if its
    // alpha of 0 were ignored.
    EXPECT_COLOR(at(picture, 210, 230), kBackground);
    EXPECT_COLOR(at(picture, 260, 200), kBackground);
    EXPECT_COLOR(at(picture, 200, 245), kBackground);
}

TEST_F(SdlBackendTest, SkeletonRegionsShowTheirAtlasPictureTinted) {
    // The page "halves.png" is red on its left half, green on its right.
    std::ofstream(folder_ + "pictured.atlas") << R"(
halves.png
size: 20,10
format: RGBA8888
filter: Linear,Linear
repeat: none
whole
  rotate: false
  xy: 0, 0
  size: 20, 10
left
  bounds: 0,0,10,10
turned
  rotate: true
  xy: 0, 0
  size: 10, 10
)";
    // Four slots for four ways to be drawn: a whole picture, a tinted part on a turned bone, a
    // name the atlas does not have, and a region stored turned. The offsets keep them apart on the
    // screen.
    std::ofstream(folder_ + "pictured.json") << R"({
        "bones": [ { "name": "root" }, { "name": "arm", "parent": "root", "rotation": 90 } ],
        "slots": [ { "name": "whole", "bone": "root", "attachment": "whole" },
                   { "name": "left", "bone": "arm", "attachment": "left" },
                   { "name": "missing", "bone": "root", "attachment": "missing" },
                   { "name": "turned", "bone": "root", "attachment": "turned" } ],
        "skins": { "default": {
            "whole": { "whole": { "width": 100, "height": 20 } },
            "left": { "left": { "x": 60, "width": 20, "height": 20, "color": "00ff00ff" } },
            "missing": { "missing": { "y": -60, "width": 20, "height": 20, "color": "0000ffff" } },
            "turned": { "turned": { "x": 60, "y": -60, "width": 20, "height": 20, "color": "ffff00ff" } } } } })";
    // The cache is shared by the process and could still hold data from another test. It is
    // emptied again at the end, as this test's folder is about to be deleted.
    spine::SkeletonDataCache::getInstance()->purge();
    OffscreenBackend* picture = show([](Scene* scene) {
        scene->addChild(LayerColor::create(Color4B(0, 0, 64, 255)));
        auto* skeleton = spine::SkeletonAnimation::createWithJsonFile("pictured.json", "pictured.atlas");
        skeleton->setPosition(200, 200);
        scene->addChild(skeleton);
    });
    ASSERT_NE(picture, nullptr);
    // The bar covers x 150 to 250, the 20 pixel picture stretched five times, with the seam at x
    // 200.
    EXPECT_COLOR(at(picture, 170, 200), kRed);    // the picture's left half, stretched to 100 x 20
    EXPECT_COLOR(at(picture, 230, 200), kGreen);  // and its right half
    EXPECT_COLOR(at(picture, 260, 200), kBackground);
    // The tint multiplies: red (255, 0, 0) times green (0, 255, 0) is black. A region filled with
    // its colour and no picture would be green here, so black proves that the picture was used.
    EXPECT_COLOR(at(picture, 200, 260), Color4B(0, 0, 0, 255));  // red picture tinted green, turned up
    EXPECT_COLOR(at(picture, 200, 140), kBlue);                  // no such region: its colour
    EXPECT_COLOR(at(picture, 260, 140), Color4B(255, 255, 0, 255));  // stored turned: its colour
    spine::SkeletonDataCache::getInstance()->purge();
}

TEST_F(SdlBackendTest, HeroSkeletonShowsItsBodyParts) {
    // The bundled hero at its setup pose, origin at (480, 270): shirt, head
    // and the stick ahead of the hand; the hidden weapon slot shows nothing.
    for (bool weaponShown : {true, false}) {
        SCOPED_TRACE(weaponShown);
        OffscreenBackend* picture = show([weaponShown](Scene* scene) {
            scene->addChild(LayerColor::create(Color4B(0, 0, 64, 255)));
            // The hero comes from the source tree and not from the generated folder, so
            // MURVEL_SOURCE_DIR must point at a tree with its resources.
            std::ifstream file(std::string(MURVEL_SOURCE_DIR) + "/resources/anim/hero.json");
            // The extra parentheses around the first argument keep this from being read as the
            // declaration of a function.
            std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            auto* hero = spine::SkeletonAnimation::createWithData(spine::SkeletonData::readJson(text, 1, "hero"));
            // An alpha of 0 hides the slot without removing it. The slot is used without a check,
            // so the file must have one named "weapon".
            if (!weaponShown) hero->findSlot("weapon")->getColor().a = 0;
            hero->setPosition(480, 270);
            scene->addChild(hero);
        });
        ASSERT_NE(picture, nullptr);
        EXPECT_COLOR(at(picture, 488, 302), Color4B(216, 64, 46, 255));   // shirt, beside arm and shield
        EXPECT_COLOR(at(picture, 478, 316), Color4B(245, 200, 156, 255));  // face
        // The same point in both rounds: the stick's colour when it is shown, and plain background
        // when hidden, so no placeholder may appear in its place.
        EXPECT_COLOR(at(picture, 510, 276), weaponShown ? Color4B(154, 100, 50, 255) : kBackground);
        EXPECT_COLOR(at(picture, 480, 200), kBackground);
    }
}

// A window and policy, with one design point and the pixel it must reach. Design y counts up from
// the bottom, pixel y down from the top.
struct PolicyCase {
    const char* name;
    Size frame;
    ResolutionPolicy policy;
    Vec2 design;  ///< a design point
    Vec2 pixel;   ///< where it lands in the window
};

// Runs the mapping test for one window and policy at a time.
class DesignMappingTest : public DesktopTest, public ::testing::WithParamInterface<PolicyCase> {};

// Checks both directions against each other: drawing takes a design point to a pixel, and input
// takes that pixel back. If just one of them changed, clicks would miss what is shown.
TEST_P(DesignMappingTest, DesignPointsLandWhereClicksMapBack) {
    const PolicyCase& c = GetParam();
    OffscreenBackend* picture = show(
        [&c](Scene* scene) {
            auto* dot = LayerColor::create(Color4B(255, 255, 255, 255), 4, 4);
            // Moves the 4 x 4 dot by half its size so that its centre, not its corner, is on the
            // design point.
            dot->setPosition(c.design - Vec2(2, 2));
            scene->addChild(dot);
        },
        c.frame, c.policy);
    ASSERT_NE(picture, nullptr);
    // Reads the window pixel directly, because at() assumes one pixel per design point.
    EXPECT_COLOR(picture->pixelAt(static_cast<int>(c.pixel.x), static_cast<int>(c.pixel.y)), Color4B::WHITE);
    // A click on that pixel's centre comes back to the design point.
    Vec2 back = InputQueue::windowToDesign(c.pixel + Vec2(0.5f, 0.5f));
    // The tolerance is half the dot's size; at half scale a pixel is already 2 design points wide.
    EXPECT_NEAR(back.x, c.design.x, 2);
    EXPECT_NEAR(back.y, c.design.y, 2);
}

// At half scale (100, 100) gives x 50 and y 270 - 50 = 220. The wide and tall windows keep scale
// 1, giving y 540 - 100 = 440 and 720 - 700 = 20. With bars of 30 the lower one is skipped as
// well: 600 - 30 - 10 = 560.
INSTANTIATE_TEST_SUITE_P(
    Policies, DesignMappingTest,
    ::testing::Values(PolicyCase{"fixedHeightHalf", Size(480, 270), ResolutionPolicy::FIXED_HEIGHT, Vec2(100, 100),
                                 Vec2(50, 220)},
                      // Wider: the height fills, the design grows wider.
                      PolicyCase{"fixedHeightWide", Size(1280, 540), ResolutionPolicy::FIXED_HEIGHT, Vec2(1200, 100),
                                 Vec2(1200, 440)},
                      // Taller: the width fills, the design grows taller.
                      PolicyCase{"fixedWidthTall", Size(960, 720), ResolutionPolicy::FIXED_WIDTH, Vec2(100, 700),
                                 Vec2(100, 20)},
                      // Bars of 30 pixels above and below.
                      PolicyCase{"showAll", Size(960, 600), ResolutionPolicy::SHOW_ALL, Vec2(10, 10), Vec2(10, 560)}),
    [](const auto& info) { return std::string(info.param.name); });

// Needs no fixture, since the mapping is a plain function. Different functions may share a mode:
// both kinds of alpha blending give BLEND, and adding with or without the source alpha gives ADD,
// so the way back is not unique.
TEST(SdlBlendModeTest, EngineBlendFunctionsMapToTheNearestSdlMode) {
    struct Row {
        BlendFunc func;
        SDL_BlendMode mode;
    } rows[] = {
        {BlendFunc::ALPHA_PREMULTIPLIED, SDL_BLENDMODE_BLEND},
        {BlendFunc::ALPHA_NON_PREMULTIPLIED, SDL_BLENDMODE_BLEND},
        {BlendFunc::ADDITIVE, SDL_BLENDMODE_ADD},
        {BlendFunc{BlendFactor::ONE, BlendFactor::ONE}, SDL_BLENDMODE_ADD},
        {BlendFunc::DISABLE, SDL_BLENDMODE_NONE},
        {BlendFunc{BlendFactor::DST_COLOR, BlendFactor::ZERO}, SDL_BLENDMODE_MOD},
        {BlendFunc{BlendFactor::DST_COLOR, BlendFactor::ONE_MINUS_SRC_ALPHA}, SDL_BLENDMODE_MUL},
    };
    // The factors are printed on a failure, as the rows have no names.
    for (const Row& row : rows)
        EXPECT_EQ(desktop::toSdlBlendMode(row.func), row.mode) << row.func.src << "/" << row.func.dst;
}

}  // namespace
}  // namespace desktop_test
