/*
 * Checks pickable items as objects in the world: the body and picture the factory gives them, the
 * table data behind them, and when a dropped item can be picked up. Body size depends on the item
 * type, and the same size is used for the box drawn when no sprite frame exists. Items from
 * createItem belong to the caller and are released at the end of each loop pass, while items built
 * on the stack need no release.
 */
#include "Classes/hero/PickableItem.h"

#include <gtest/gtest.h>

#include "Classes/hero/PickableData.h"
#include "Classes/hero/PickableKame.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/Texture2D.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/physics/EntityType.h"

namespace {

TEST(PickableItem, FactoryGivesEachItemItsBody) {
    engine::HeadlessDriver driver;
    struct Row {
        int type;
        float width;
        float height;
    };
    // Vases differ in height only, and an unknown type such as 77 gets the same 35 x 32 body as
    // KOOLI and KAME instead of failing.
    const Row rows[] = {
        {PickableItem::FOOD, 35, 24},   {PickableItem::BOMB, 20, 15},
        {PickableItem::VASE_1, 40, 40}, {PickableItem::VASE_5, 40, 35},
        {PickableItem::VASE_6, 40, 45}, {PickableItem::KOOLI, 35, 32},
        {PickableItem::KAME, 35, 32},   {77, 35, 32},
    };
    for (const Row& row : rows) {
        PickableItem* item = PickableItem::createItem(row.type);
        EXPECT_EQ(item->getType(), EntityType::PICKABLE);
        EXPECT_EQ(item->getItemType(), row.type);
        EXPECT_EQ(item->getItemParam(), 0);
        // The size is taken from the body's edges, so it is the collision box that is measured and
        // not the picture.
        EXPECT_FLOAT_EQ(item->getRight() - item->getLeft(), row.width) << row.type;
        EXPECT_FLOAT_EQ(item->getTop() - item->getBottom(), row.height) << row.type;
        item->release();
    }
}

TEST(PickableItem, EveryItemShowsItsFrameOrANamedBox) {
    engine::HeadlessDriver driver;
    // The sheet must be loaded before items are created; otherwise the known ones would show boxes
    // too.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("level.plist");
    struct Row {
        int type;
        const char* shown;  // the box's name, or null where the sheet has the frame
        float width;
        float height;
    };
    const Row rows[] = {
        {PickableItem::FOOD, nullptr, 35, 24},
        {PickableItem::DIVE_TOOL, nullptr, 35, 32},
        {77, "item 77", 35, 32},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        PickableItem* item = PickableItem::createItem(row.type);
        engine::Sprite* picture = item->getImage();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getParent(), item);
        EXPECT_TRUE(picture->isVisible());
        ASSERT_NE(picture->getTexture(), nullptr);
        if (row.shown == nullptr) {
            EXPECT_FALSE(picture->getTexture()->isPlaceholder());
            EXPECT_GT(picture->getContentSize().width, 0);
        } else {
            // The box carries the type in its name, "item 77", and has the size of the body, so an
            // item without art can still be seen and identified.
            EXPECT_EQ(picture->getTexture()->getKey(), row.shown);
            EXPECT_TRUE(picture->getTexture()->isPlaceholder());
            EXPECT_FLOAT_EQ(picture->getContentSize().width, row.width);
            EXPECT_FLOAT_EQ(picture->getContentSize().height, row.height);
        }
        item->release();
    }
    // A frame the sheet has is drawn from the sheet.
    engine::Sprite* coin = PickableItem::createPicture("coin.png", PickableItem::COIN, 35, 32);
    ASSERT_NE(coin->getTexture(), nullptr);
    EXPECT_FALSE(coin->getTexture()->isPlaceholder());
    // A picture from the sheet uses the sheet's texture, so its key differs from the frame's name.
    EXPECT_NE(coin->getTexture()->getKey(), "coin.png");

    // A fireball shell shows its picture only when it has no glow to show.
    PickableKame shell(nullptr);
    ASSERT_NE(shell.getImage(), nullptr);
    EXPECT_TRUE(shell.getImage()->isVisible());
    EXPECT_EQ(shell.getItemType(), PickableItem::KAME);
    engine::ParticleSystemQuad* unloaded = engine::ParticleSystemQuad::create("particles/none.plist");
    PickableKame unlit(unloaded);
    EXPECT_TRUE(unlit.getImage()->isVisible()) << "an effect that did not load shows nothing";
}

TEST(PickableItem, RecordsFromTheItemTable) {
    PickableData battery(PickableItem::BATTERY);
    EXPECT_EQ(battery.frame, "battery.png");
    EXPECT_EQ(battery.icon, "images/items_battery.png");
    EXPECT_EQ(battery.iconBig, "");
    EXPECT_EQ(battery.sourceTid, -1);
    // A vase from the middle of the range, next to the first and last ones checked in the record
    // tests.
    EXPECT_FALSE(PickableData(PickableItem::VASE_3).droppable);
    EXPECT_EQ(PickableData(77).icon, "");
    EXPECT_TRUE(PickableData::isKnownId(PickableItem::DIVE_TOOL));
    // 41 is known and 42 is not, 10 is not known either, and 0 stands for no item.
    EXPECT_TRUE(PickableData::isKnownId(41));
    EXPECT_FALSE(PickableData::isKnownId(0));
    EXPECT_FALSE(PickableData::isKnownId(10));
    EXPECT_FALSE(PickableData::isKnownId(42));
}

TEST(PickableItem, ADroppedItemIsPickableOnceClearOfItsCarrier) {
    PickableItem item;
    Entity carrier;
    // The carrier is 40 px wide, so the item at x = 10 overlaps it and at x = 100 is clear of it.
    carrier.setRect(40, 96);
    carrier.setPosition(engine::Vec2(0, 0));
    item.setPosition(engine::Vec2(10, 0));
    item.drop(&carrier);
    // The overlap is judged in update(), so a frame has to run after each move before
    // isEnablePick() is read.
    item.update(0.016f);
    EXPECT_FALSE(item.isEnablePick());
    item.setPosition(engine::Vec2(100, 0));
    item.update(0.016f);
    EXPECT_TRUE(item.isEnablePick());
    // Landing works without a ground object. It switches off gravity and static collision, so the
    // item stays where it came to rest.
    item.onLanding(nullptr);
    EXPECT_FLOAT_EQ(item.getGravityRatio(), 0);
    EXPECT_FALSE(item.isAllowStaticCollision());
}

}  // namespace
