// An item lying in a map, waiting for the hero to take it into the bag.
// While the entity that dropped it still overlaps it, it cannot be picked.
#pragma once

#include <string>

#include "framework/physics/Entity.h"

namespace engine {
class Sprite;
}

class PickableItem : public Entity {
public:
    // Item ids; the numbers are stored in saves.
    static constexpr int COIN = 1;
    static constexpr int DIVE_TOOL = 9;
    static constexpr int FOOD = 11;
    static constexpr int BATTERY = 12;
    static constexpr int KAME = 13;
    static constexpr int BATTERY_GREEN = 14;
    static constexpr int WATER = 15;
    static constexpr int CEMI = 16;
    static constexpr int CP_PORT = 17;
    static constexpr int WIRE = 18;
    static constexpr int USELESS_1 = 19;
    static constexpr int USELESS_2 = 20;
    static constexpr int USELESS_3 = 21;
    static constexpr int USELESS_4 = 22;
    static constexpr int BATTERY_ROBOT = 23;
    static constexpr int MARKET_GEM_0 = 24;
    static constexpr int MARKET_GEM_1 = 25;
    static constexpr int MARKET_GEM_2 = 26;
    static constexpr int MARKET_GEM_3 = 27;
    static constexpr int BOMB = 28;
    static constexpr int POISON = 29;
    static constexpr int WOOD = 30;
    static constexpr int CLOTH = 31;
    static constexpr int VASE_1 = 32;
    static constexpr int VASE_2 = 33;
    static constexpr int VASE_3 = 34;
    static constexpr int VASE_4 = 35;
    static constexpr int VASE_5 = 36;
    static constexpr int VASE_6 = 37;
    static constexpr int PWD = 38;
    static constexpr int TIME = 39;
    static constexpr int KOOLI = 40;
    static constexpr int PASS = 41;

    /// Empty item: kind PICKABLE, the circle-15 body, id 0.
    PickableItem();

    /// A new item of the id with its picture and body; added to no world.
    /// An item whose frame is not in the loaded sheets, or that has none,
    /// shows an outlined box of its body's size named after the frame (or
    /// "item <id>") instead.
    static PickableItem* createItem(int type);
    /// The sheet frame `frame`, or the named box of `size` px when the
    /// loaded sheets lack it (an empty frame is named "item <type>").
    static engine::Sprite* createPicture(const std::string& frame, int type, float width, float height);
    /// The icon picture of the id's record.
    static std::string getPickupImg(int type);

    int getItemType() const { return itemType_; }
    void setItemType(int type) { itemType_ = type; }
    /// The value, truncated toward zero.
    int getItemParam() const { return static_cast<int>(value_); }
    void setItemParam(int value) { value_ = static_cast<float>(value); }
    void setImage(engine::Sprite* picture);
    engine::Sprite* getImage() const { return picture_; }

    /// Falls from `carrier`, which keeps it unpickable until they part.
    void drop(Entity* carrier);
    /// True once nothing that dropped it overlaps it.
    bool isEnablePick() const { return carrier_ == nullptr; }
    void setEnableToPick() { carrier_ = nullptr; }
    /// The hero took the item. Default: nothing; overrides need not call it.
    virtual void onPicked();

    /// The dropped-item test; overrides call the base.
    void update(float dt) override;
    /// Rests where it landed: no gravity, no static collision.
    void onLanding(Entity* s) override;

protected:
    int itemType_ = 0;
    Entity* carrier_ = nullptr;
    engine::Sprite* picture_ = nullptr;
    float value_ = 0;
};
