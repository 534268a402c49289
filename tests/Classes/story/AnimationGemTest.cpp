// The underground market's gem screen on a running screen, its steps on a
// delayer that the test advances as the paused level would.
#include "Classes/story/AnimationGem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/data/GData.h"
#include "Classes/hero/PickableItem.h"
#include "framework/scene/Delayer.h"
#include "tests/framework/ui/UiFixture.h"

namespace {

class AnimationGemTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GData::destroyInstance();
    }
    void TearDown() override { GData::destroyInstance(); }

    AnimationGem* show(int gemId) {
        AnimationGem* gems = AnimationGem::create(960, 540, gemId, &delayer);
        gems->setCallback([this](engine::Node*, int code, int arg) { reports.emplace_back(code, arg); });
        screen->getOverlayLayer()->addChild(gems);
        return gems;
    }
    static engine::Node* gem(AnimationGem* gems, int index) {
        engine::Node* panel = gems->getChildren().front();
        return panel->getChildByName("gem" + std::to_string(index));
    }

    Delayer delayer;
    std::vector<std::pair<int, int>> reports;
};

TEST_F(AnimationGemTest, GemItemsMapToTheirSocketsAndAnyOtherIdToTheLast) {
    const std::pair<int, int> rows[] = {{PickableItem::MARKET_GEM_0, 0},
                                        {PickableItem::MARKET_GEM_1, 1},
                                        {PickableItem::MARKET_GEM_2, 2},
                                        {PickableItem::MARKET_GEM_3, 3},
                                        {PickableItem::FOOD, 3}};
    for (const auto& [item, index] : rows) EXPECT_EQ(AnimationGem::gemIndex(item), index) << item;
    EXPECT_EQ(AnimationGem::socketOffset(3), engine::Vec2(29, -91));
    EXPECT_EQ(AnimationGem::socketOffset(4), engine::Vec2());
}

// The gem is saved as installed at once; the paused level's delayer shows it
// in its socket at 1 s and the screen reports once at 2 s. Gems installed
// before stand in their sockets from the start.
TEST_F(AnimationGemTest, TheNewGemIsStoredAtOnceShownAfterASecondAndTheScreenEndsAfterTwo) {
    GData::getInstance()->setUGMarketGemInstalled(0);
    AnimationGem* gems = show(PickableItem::MARKET_GEM_2);
    EXPECT_TRUE(GData::getInstance()->isUGMarketGemInstalled(2));
    EXPECT_FALSE(GData::getInstance()->isUGMarketGemInstalled(1));
    ASSERT_NE(gem(gems, 0), nullptr);
    ASSERT_NE(gem(gems, 2), nullptr);
    EXPECT_EQ(gem(gems, 1), nullptr);
    EXPECT_TRUE(gem(gems, 0)->isVisible());
    EXPECT_FALSE(gem(gems, 2)->isVisible());
    // Sockets are offsets from the lock at the screen's centre.
    EXPECT_EQ(gem(gems, 2)->getPosition(), engine::Vec2(480, 270) + AnimationGem::socketOffset(2));

    delayer.updateOnPause(0.95f);
    EXPECT_FALSE(gem(gems, 2)->isVisible());
    delayer.updateOnPause(0.1f);
    EXPECT_TRUE(gem(gems, 2)->isVisible());
    EXPECT_TRUE(reports.empty());
    delayer.updateOnPause(1.0f);
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{AnimationGem::CODE_DONE, 0}}));
    delayer.updateOnPause(5.0f);
    EXPECT_EQ(reports.size(), 1u);
}

}  // namespace
