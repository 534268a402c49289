// The side menu of the world map: a panel in the top-right corner with a
// read-only view of the saved bag and the missions dialog (its button
// counting the open missions). A touch-swallowing layer covers the rest of
// the screen; a click outside the panel asks the owner to close the menu.
//
// The menu never closes itself: it reports `MapMenuEvent` codes and the
// owner closes it through `onBack`, which first closes an open sub-view.
// A sub-view and its backdrop are forgotten the moment they close (the
// view itself is detached on the next pass of the menu's delayer), so a
// second back press in the same frame finds nothing left to close.
#pragma once

#include <vector>

#include "Classes/hero/PickableData.h"
#include "Classes/hero/Weapon.h"
#include "Classes/ui/Equipment.h"
#include "framework/scene/Delayer.h"
#include "framework/ui/NodeCB.h"

class Bag;
class InvButton;
class LayerBlock;
class MissionDialog;
class MissionIcon;

namespace engine::ui {
class Button;
}  // namespace engine::ui

class MapMenu : public NodeCB {
public:
    static constexpr float PANEL_WIDTH = 220;
    static constexpr float PANEL_HEIGHT = 192;
    static constexpr float PANEL_INSET = 20;
    static constexpr float PANEL_INSET_SIZE = 8;
    static constexpr float BEAT_X = 110;
    static constexpr float BEAT_Y = 142;
    static constexpr float BAG_X = 190;
    static constexpr float BAG_Y = 30;
    static constexpr float BAG_BOX = 64;
    static constexpr float MISSION_X = 60;
    static constexpr float MISSION_Y = 55;
    /// Alpha of the backdrop behind an open sub-view (of 255).
    static constexpr uint8_t BACKDROP_ALPHA = 204;

    /// Covers width x height points (the owner's screen). Autoreleased.
    static MapMenu* create(float width, float height);

    /// Opens the read-only bag over the saved items, equipment and weapons.
    void openItems();
    /// Closes the bag view and reports BAG_CLOSED; nothing when none is open.
    void closeItems();
    void showMissions();
    /// Closes the missions dialog; nothing when none is open.
    void hideMissions();
    /// Closes the open sub-view (false), or true when none was open and the
    /// owner should remove the menu.
    bool onBack();

    void onEnter() override;
    /// Advances the menu's own delayer.
    void update(float dt) override;

    Bag* getBag() const { return bag_; }
    MissionDialog* getMissionDialog() const { return missionDialog_; }
    LayerBlock* getBackdrop() const { return backdrop_; }
    MissionIcon* getMissionIcon() const { return missionIcon_; }
    engine::ui::Button* getBagButton() const { return bagButton_; }
    const std::vector<InvButton*>& getOutsideAreas() const { return outside_; }
    const std::vector<PickableData>& getItems() const { return items_; }
    const std::vector<Equipment>& getEquipment() const { return equipment_; }
    const std::vector<Weapon>& getWeapons() const { return weapons_; }

private:
    MapMenu() = default;
    void setup(float width, float height);
    void addOutsideArea(float w, float h, float x, float y);
    void addBackdrop();
    void dropBackdrop();
    /// Detaches the node on the next pass of the delayer.
    void detachLater(engine::Node* node);
    void loadLists();

    Delayer delayer_;
    LayerBlock* backdrop_ = nullptr;
    Bag* bag_ = nullptr;
    MissionDialog* missionDialog_ = nullptr;
    std::vector<Equipment> equipment_;
    std::vector<Weapon> weapons_;
    std::vector<PickableData> items_;
    MissionIcon* missionIcon_ = nullptr;
    engine::ui::Button* bagButton_ = nullptr;
    std::vector<InvButton*> outside_;
    float width_ = 0;
    float height_ = 0;
};
