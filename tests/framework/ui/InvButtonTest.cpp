/*
 * Sends touches through a headless driver at areas, a blocking layer and plain nodes with
 * callbacks. The area reports 0 for a press, 1 for a release and 2 for a click, collected in
 * codes; a catcher placed underneath records in below what was not claimed. Comparing both lists
 * tells whether a touch was used, swallowed or let through. Order of adding matters, since what is
 * added later lies on top and is asked first.
 */
#include "framework/ui/InvButton.h"

#include "framework/ui/LayerBlock.h"
#include "framework/ui/NodeCB.h"
#include "tests/framework/ui/UiFixture.h"

namespace {

using engine::Vec2;

// A 100 x 50 area centred at (200, 100): x 150..250, y 75..125.
class InvButtonTest : public UiFixture {
protected:
    // The position is the middle of the area, so hits are measured 50 to each side and 25 up and
    // down from it.
    InvButton* addArea(bool showArea = false) {
        InvButton* area = InvButton::create(100, 50, showArea);
        area->setPosition(200, 100);
        area->setListener([this](int code) { codes.push_back(code); });
        screen->getOverlayLayer()->addChild(area);
        return area;
    }
    std::vector<int> codes;
};

// One drag with its expected outcome: codes is what the area reports and below is what the catcher
// under it gets.
struct TouchRow {
    const char* name;
    Vec2 from;
    std::vector<Vec2> moves;
    Vec2 to;
    std::vector<int> codes;
    std::vector<int> below;
};

TEST_F(InvButtonTest, ReportsPressReleaseAndClick) {
    const TouchRow rows[] = {
        {"tap inside", {200, 100}, {}, {200, 100}, {0, 1, 2}, {}},
        {"move inside then lift", {160, 80}, {{240, 120}}, {245, 120}, {0, 1, 2}, {}},
        {"leave and lift outside", {200, 100}, {{300, 100}}, {300, 100}, {0, 1}, {}},
        {"leave and come back", {200, 100}, {{300, 100}, {200, 100}}, {200, 100}, {0, 1}, {}},
        {"on the corner edge", {250, 125}, {}, {250, 125}, {0, 1, 2}, {}},
        {"just outside", {250.5f, 100}, {}, {250.5f, 100}, {}, {0, 1, 2}},
    };
    // Added before the area so that it lies underneath. Added later, it would be asked first.
    addCatcher();
    addArea();
    for (const TouchRow& row : rows) {
        SCOPED_TRACE(row.name);
        codes.clear();
        below.clear();
        // Leaving the area ends the chance of a click, even when the finger comes back before
        // lifting; the release is still reported. Edges count as inside, so (250, 125) is a hit,
        // while 250.5 goes through to the catcher.
        drag(row.from, row.moves, row.to);
        EXPECT_EQ(codes, row.codes);
        EXPECT_EQ(below, row.below);
    }
}

TEST_F(InvButtonTest, DisabledAreaStillClaimsTouches) {
    addCatcher();
    InvButton* area = addArea();
    area->setEnable(false);
    drag({200, 100}, {}, {200, 100});
    EXPECT_TRUE(codes.empty());
    EXPECT_TRUE(below.empty()) << "the touch was claimed";

    // Disabled during the press: no release report, but the click comes.
    area->setEnable(true);
    driver.touchBegan({200, 100});
    // This step lets the press be handled while the area is still enabled. Disabling holds back
    // only the release report, so code that pairs 0 with 1 will miss one here.
    driver.step(1, FRAME);
    area->setEnable(false);
    driver.touchEnded({200, 100});
    driver.step(1, FRAME);
    EXPECT_EQ(codes, (std::vector<int>{0, 2}));
}

TEST_F(InvButtonTest, HiddenAreaIsNotAskedAndShownAreaCoversIt) {
    addCatcher();
    InvButton* area = addArea(true);
    ASSERT_NE(area->getArea(), nullptr);
    // The visible layer is placed by its lower-left corner, so it is moved back by half of 100 x
    // 50 to lie over the centred area.
    EXPECT_EQ(area->getArea()->getPosition(), Vec2(-50, -25));
    EXPECT_EQ(area->getArea()->getContentSize(), engine::Size(100, 50));
    EXPECT_EQ(area->getArea()->getColor4B(), engine::Color4B(0, 0, 0, InvButton::AREA_ALPHA));
    // Hiding differs from disabling: a hidden area claims nothing, and the whole tap reaches the
    // catcher.
    area->setVisible(false);
    drag({200, 100}, {}, {200, 100});
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(below, (std::vector<int>{0, 1, 2}));
}

TEST_F(InvButtonTest, LayerBlockSwallowsTouchesForWhatIsBelowIt) {
    addArea();
    LayerBlock* block = LayerBlock::create(engine::Color4B(0, 0, 0, 128));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->getContentSize(), engine::Size(960, 540));
    // The block goes between the two areas, so its place in the order decides which of them it
    // cuts off. Once removed, the lower area works again with no further set-up.
    screen->getOverlayLayer()->addChild(block);
    std::vector<int> above;
    InvButton* top = InvButton::create(100, 50, false);
    top->setPosition(600, 300);
    top->setListener([&](int code) { above.push_back(code); });
    screen->getOverlayLayer()->addChild(top);

    drag({200, 100}, {}, {200, 100});
    drag({600, 300}, {}, {600, 300});
    EXPECT_TRUE(codes.empty()) << "below the block";
    EXPECT_EQ(above, (std::vector<int>{0, 1, 2})) << "added after the block, drawn above it";

    block->removeFromParent();
    drag({200, 100}, {}, {200, 100});
    EXPECT_EQ(codes, (std::vector<int>{0, 1, 2}));
}

TEST(NodeCBTest, CallReachesTheOwnerAtOnce) {
    engine::HeadlessDriver driver;
    NodeCB* panel = NodeCB::create();
    panel->call(1, 2);  // no callback: dropped
    std::vector<std::tuple<engine::Node*, int, int>> got;
    panel->setCallback([&](engine::Node* node, int code, int arg) { got.emplace_back(node, code, arg); });
    panel->call(3, 17);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], std::make_tuple(static_cast<engine::Node*>(panel), 3, 17));
    // A node has one callback, and setting another drops the first. The null node and the -1 mark
    // entries of the new one, so the two cannot be mistaken for each other.
    panel->setCallback([&](engine::Node*, int code, int) { got.emplace_back(nullptr, code, -1); });
    panel->call(4, 0);
    EXPECT_EQ(got.back(), std::make_tuple(static_cast<engine::Node*>(nullptr), 4, -1)) << "replaced";
}

}  // namespace
