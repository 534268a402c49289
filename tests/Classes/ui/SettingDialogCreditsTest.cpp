/*
 * Runs the credits panel through its two sources of text, its total height, its endless scroll and
 * its dragging. The game starts in language 0 before each test. Where the credit file matters, the
 * content folder is changed before `create`, because the lines are already there when `create`
 * returns. The scroll test calls `update` on a panel that is in no screen, while the drag test
 * adds it to the running screen so that real touches and frames reach it.
 */
#include "Classes/ui/SettingDialogCredits.h"

#include <gtest/gtest.h>

#include <vector>

#include "Classes/ui/ScreenFixture.h"
#include "engine/label/Label.h"
#include "engine/scene/Scene.h"

namespace {

class CreditsTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        start(0);
    }
    // Children that are not labels are skipped by the cast. The rest keep the order of the child
    // list, which the checks on the first and last line rely on.
    static std::vector<std::string> texts(const SettingDialogCredits* credits) {
        std::vector<std::string> lines;
        for (const engine::Node* node : credits->getContent()->getChildren()) {
            if (auto* label = dynamic_cast<const engine::Label*>(node)) lines.push_back(label->getString());
        }
        return lines;
    }
};

TEST_F(CreditsTest, LinesOfTheCreditFileAndALineWithoutACommaIsATitleAlone) {
    const std::string folder = contentFolder("credits_file");
    // The comma ends the title and each bar parts two names. The blank line gives neither a label
    // nor height, and the carriage return must not stay on "Lonely".
    writeFile(folder + "credit.txt", "Art,Ana|Budi|Citra\n\nLonely\r\n");
    auto* credits = SettingDialogCredits::create(390, 370);
    EXPECT_EQ(texts(credits),
              (std::vector<std::string>{"Art", "Ana", "Budi", "Citra", "Lonely", "Fennrow", "2020 - 2021"}));
    // Title 30, three names 24 each, 36 after each section, then the ending lines.
    EXPECT_EQ(credits->getEndY(), -(30 + 3 * 24 + 36) - (30 + 36) - 50 - 40 - 20 - 30);
}

TEST_F(CreditsTest, WithoutTheFileTheBuiltInSectionsShow) {
    // With `only` set, a credit file in the usual resource folders cannot be found either.
    contentFolder("credits_none", true);
    auto* credits = SettingDialogCredits::create(390, 370);
    const std::vector<std::string> lines = texts(credits);
    // Six titles and fifteen names, then the studio and the years.
    EXPECT_EQ(lines.size(), 6u + 15u + 2u);
    EXPECT_EQ(lines.front(), "Programming");
    EXPECT_EQ(lines.back(), "2020 - 2021");
}

TEST_F(CreditsTest, TheCreditsScrollUpAndStartAgainFromBelow) {
    auto* credits = SettingDialogCredits::create(390, 370);
    engine::Node* content = credits->getContent();
    EXPECT_EQ(content->getPositionY(), SettingDialogCredits::START_Y);
    credits->update(1.0f);
    EXPECT_FLOAT_EQ(content->getPositionY(), SettingDialogCredits::START_Y + SettingDialogCredits::SCROLL_SPEED);
    // Once the years have passed the top of the window, back to the start.
    const float past = 370 / 2 - credits->getEndY();
    // One unit short of the turning point, 185 (half the window) less the end, so the next small
    // update has to cross it.
    content->setPositionY(past - 1);
    credits->update(0.1f);
    EXPECT_EQ(content->getPositionY(), SettingDialogCredits::START_Y);
}

TEST_F(CreditsTest, DraggingHoldsTheScrollAndStopsAtTheLowestPlace) {
    auto* credits = SettingDialogCredits::create(390, 370);
    credits->setPosition(300, 400);
    screen()->addOverlayChild(credits);
    step();
    // This comes to (480, 220).
    const engine::Vec2 inside(300 - 20 + 200, 400 - 380 + 200);
    ASSERT_TRUE(credits->isPointInside(inside));
    EXPECT_FALSE(credits->isPointInside(engine::Vec2(10, 10)));
    driver_->touchBegan(inside);
    step();
    EXPECT_TRUE(credits->isDragging());
    const float y = credits->getContent()->getPositionY();
    step(30);
    EXPECT_FLOAT_EQ(credits->getContent()->getPositionY(), y) << "no scrolling while dragged";
    // Far enough down that the content is held at the limit instead of following the finger.
    driver_->touchMoved(inside + engine::Vec2(0, -150));
    step();
    EXPECT_EQ(credits->getContent()->getPositionY(), SettingDialogCredits::LOWEST_Y);
    driver_->touchEnded(inside + engine::Vec2(0, -150));
    step();
    EXPECT_FALSE(credits->isDragging());
    // A few frames after the release the content has risen off the limit, so the scroll goes on
    // from where the drag left it.
    step(6);
    EXPECT_GT(credits->getContent()->getPositionY(), SettingDialogCredits::LOWEST_Y);
}

}  // namespace
