/*
 * Checks how a text label measures, wraps, shrinks and decorates its text, against fixed metrics:
 * a glyph is half the font size wide and a line is 1.2 times the font size high. The tests build
 * labels through the factory calls, change them through setters and read size, lines and drawn
 * font size straight back, with no frame stepped in between. The expected numbers follow from
 * those two ratios, so other metrics in the fixture would shift nearly all of them.
 */
#include "engine/label/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/MediaTestFixture.h"

using namespace engine;

namespace {

class LabelTest : public MediaTest {};

TEST_F(LabelTest, MeasuresAndWrapsWithTheFixedMetrics) {
    struct Row {
        const char* text;
        float size;
        float width;  // setWidth; 0 = none
        float maxLineWidth;
        std::vector<std::string> lines;
        Size content;
    };
    const Row rows[] = {
        {"Hello", 20, 0, 0, {"Hello"}, Size(50, 24)},
        {"", 20, 0, 0, {}, Size(0, 0)},
        {"ab\ncde", 10, 0, 0, {"ab", "cde"}, Size(15, 24)},
        {"a\n\nb", 10, 0, 0, {"a", "", "b"}, Size(5, 36)},
        {"one two three", 10, 40, 0, {"one two", "three"}, Size(40, 24)},
        {"one two three", 10, 0, 40, {"one two", "three"}, Size(35, 24)},
        {"abcdefghij", 10, 20, 0, {"abcd", "efgh", "ij"}, Size(20, 36)},
        {"h\xC3\xA9llo w\xC3\xB6rld", 10, 30, 0, {"h\xC3\xA9llo", "w\xC3\xB6rld"}, Size(30, 24)},
        {"Save your progress", 24, 300, 0, {"Save your progress"}, Size(300, 28.8f)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        Label* label = Label::createWithTTF(row.text, "fonts/Loosey Sans.otf", row.size);
        // setWidth fixes the reported width, while setMaxLineWidth only bounds it: the same two
        // lines report 40 with the first and 35, the widest line, with the second.
        if (row.width > 0) label->setWidth(row.width);
        if (row.maxLineWidth > 0) label->setMaxLineWidth(row.maxLineWidth);
        EXPECT_EQ(label->getLines(), row.lines);
        EXPECT_FLOAT_EQ(label->getContentSize().width, row.content.width);
        EXPECT_FLOAT_EQ(label->getContentSize().height, row.content.height);
    }
}

TEST_F(LabelTest, StringOutlineAndDimensionsChangeTheSize) {
    Label* label = Label::createWithTTF("Game", "fonts/Loosey Sans.otf", 60);
    EXPECT_EQ(label->getContentSize(), Size(120, 72));
    // The outline adds its width on both sides of each axis: 120 + 2 x 3 = 126 and 72 + 2 x 3 =
    // 78.
    label->enableOutline(Color4B::BLACK, 3);
    EXPECT_EQ(label->getContentSize(), Size(126, 78));
    label->setString("Game Over");
    EXPECT_EQ(label->getString(), "Game Over");
    EXPECT_EQ(label->getContentSize(), Size(276, 78));
    label->disableEffect();
    EXPECT_EQ(label->getContentSize(), Size(270, 72));
    // Fixed dimensions replace the measured size even when the text does not fit: four lines of 72
    // need 288, yet the height reported is 50.
    label->setDimensions(100, 50);
    EXPECT_EQ(label->getContentSize(), Size(100, 50));
    // 100 pt holds 3 glyphs of 30 pt: words wider than that are cut.
    EXPECT_EQ(label->getLines(), (std::vector<std::string>{"Gam", "e", "Ove", "r"}));
}

TEST_F(LabelTest, ShrinkKeepsTheLinesAndLowersTheSizeUntilTheTextFits) {
    struct Row {
        const char* text;
        float size;
        float maxLineWidth;  // 0 = none
        Size dimensions;     // 0 = free
        int outline;
        float drawnSize;
        std::vector<std::string> lines;
        Size content;
    };
    // In the boxed row three lines share a height of 36, which leaves 12 a line and so size 10,
    // although the width would allow more. In the last row the outline takes 4 of the 44, eight
    // glyphs share the remaining 40 at size 10, and the outline is added back to give 44 x 16.
    const Row rows[] = {
        // 20 glyphs at 0.5 x 30 pt are 300 pt: 240 pt take 24 pt.
        {"- Complete the level", 30, 240, Size(), 0, 24, {"- Complete the level"}, Size(240, 28.8f)},
        // Text that already fits keeps the size asked for.
        {"Resume", 30, 240, Size(), 0, 30, {"Resume"}, Size(90, 36)},
        // The widest of several lines decides; the lines stay as written.
        {"ab\nabcdefgh", 20, 40, Size(), 0, 10, {"ab", "abcdefgh"}, Size(40, 24)},
        // A fixed box: the height can be the tighter side.
        {"a b\nc\nd", 20, 0, Size(100, 36), 0, 10, {"a b", "c", "d"}, Size(100, 36)},
        // An outline takes its room from the box first.
        {"abcd", 20, 44, Size(), 2, 20, {"abcd"}, Size(44, 28)},
        {"abcdefgh", 20, 44, Size(), 2, 10, {"abcdefgh"}, Size(44, 16)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        Label* label = Label::createWithTTF(row.text, "fonts/Loosey Sans.otf", row.size);
        if (row.outline > 0) label->enableOutline(Color4B::BLACK, row.outline);
        if (row.maxLineWidth > 0) label->setMaxLineWidth(row.maxLineWidth);
        if (row.dimensions.width > 0) label->setDimensions(row.dimensions.width, row.dimensions.height);
        label->setOverflow(LabelOverflow::SHRINK);
        EXPECT_FLOAT_EQ(label->getFontSize(), row.drawnSize);
        // The size asked for has to survive the shrinking, because later changes are fitted from
        // it again.
        EXPECT_FLOAT_EQ(label->getRequestedFontSize(), row.size);
        EXPECT_EQ(label->getLines(), row.lines);
        EXPECT_NEAR(label->getContentSize().width, row.content.width, 1e-3f);
        EXPECT_NEAR(label->getContentSize().height, row.content.height, 1e-3f);
    }
}

TEST_F(LabelTest, AShrunkLabelGrowsBackForAShorterTextAndWrapsAgainWithoutShrink) {
    // The text has 28 glyphs, which are 14 times the font size wide, so a limit of 280 gives size
    // 20.
    Label* label = Label::createWithTTF("Selesaikan level dalam waktu", "fonts/Loosey Sans.otf", 30);
    label->setMaxLineWidth(280);
    label->setOverflow(LabelOverflow::SHRINK);
    EXPECT_FLOAT_EQ(label->getFontSize(), 20);
    label->setString("Waktu");
    EXPECT_FLOAT_EQ(label->getFontSize(), 30) << "never larger than asked, but no smaller than needed";
    // Five glyphs are 2.5 times the font size wide, so 280 / 2.5 caps the drawn size at 112.
    label->setFontSize(200);
    EXPECT_FLOAT_EQ(label->getFontSize(), 112);
    label->setString("Selesaikan level dalam waktu");
    label->setFontSize(30);
    // Without shrinking, the limit wraps again: at size 30 it holds 18 glyphs, enough for the 16
    // of "Selesaikan level" but not for another word.
    label->setOverflow(LabelOverflow::NONE);
    EXPECT_FLOAT_EQ(label->getFontSize(), 30);
    EXPECT_EQ(label->getLines(), (std::vector<std::string>{"Selesaikan level", "dalam waktu"}));
}

TEST_F(LabelTest, KeepsItsLook) {
    Label* label = Label::createWithTTF("Bonus", "fonts/Loosey Sans.otf", 28, Size(), TextHAlignment::CENTER);
    label->setTextColor(Color4B(52, 45, 31, 255));
    label->enableShadow(Color4B::BLACK, Size(2, -2), 1);
    EXPECT_EQ(label->getTextColor(), Color4B(52, 45, 31, 255));
    EXPECT_TRUE(label->isShadowEnabled());
    EXPECT_EQ(label->getShadowOffset(), Size(2, -2));
    EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::CENTER);
    label->setAlignment(TextHAlignment::RIGHT, TextVAlignment::BOTTOM);
    EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::RIGHT);
    EXPECT_EQ(label->getVerticalAlignment(), TextVAlignment::BOTTOM);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(label->getFontSize(), 28);
}

// A label whose font is missing is still measured with the same ratios, and two labels naming that
// font share one log line.
TEST_F(LabelTest, AMissingFontIsLoggedOnceAndTheLabelStillWorks) {
    Label* a = Label::createWithTTF("abc", "fonts/Chapaza.ttf", 10);
    Label* b = Label::createWithTTF("abcd", "fonts/Chapaza.ttf", 10);
    EXPECT_EQ(a->getContentSize(), Size(15, 12));
    EXPECT_EQ(b->getContentSize(), Size(20, 12));
    EXPECT_EQ(logCount("Label: missing font \"fonts/Chapaza.ttf\""), 1);

    Label::createWithSystemFont("abc", "Arial", 10);
    EXPECT_EQ(logCount("Label: missing font"), 1) << "system fonts are not looked up as files";
}

}  // namespace
