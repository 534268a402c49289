// The inventory panel: the hero's weapons, equipment and bag items over a
// paused level (or read-only over the world map and the shops). It changes
// nothing in the lists it shows (except the robot's daily refill); it
// reports the player's choices as (code, argument) and its owner acts.
#pragma once

#include <string>
#include <vector>

#include "Classes/hero/PickableData.h"
#include "Classes/hero/Weapon.h"
#include "Classes/ui/Equipment.h"
#include "framework/scene/Delayer.h"
#include "framework/ui/NodeCB.h"

class BagDialog;
class ChargeDialog;
class MainDialog;

namespace engine::ui {
class Button;
}  // namespace engine::ui

class Bag : public NodeCB {
public:
    // What the bag reports to its owner.
    static constexpr int CODE_CLOSE = 1;
    static constexpr int CODE_CHOOSE_WEAPON = 2;
    static constexpr int CODE_PUT_AWAY = 3;
    static constexpr int CODE_DROP = 4;
    static constexpr int CODE_USE = 5;
    static constexpr int CODE_EQUIPMENT_ON = 6;
    static constexpr int CODE_EQUIPMENT_OFF = 7;
    static constexpr int CODE_ITEM_DETAIL = 8;
    static constexpr int CODE_VIDEO = 9;
    static constexpr int CODE_EQUIPMENT_DETAIL = 10;
    /// The racket can be equipped only with the power bank this full.
    static constexpr float RACKET_CHARGE = 100;
    /// Text ids of the weapon's put-away and the shields' switch-off
    /// labels (the table's "OK" row is the reward boxes' button).
    static constexpr int TEXT_PUT_AWAY = 119;
    static constexpr int TEXT_TAKE_OFF = 120;

    static Bag* create(float width, float height, std::vector<PickableData>* items, std::vector<Equipment>* equipment,
                       std::vector<Weapon>* weapons);

    void setDisableItems(const std::vector<int>& kinds) { disabledKinds_ = kinds; }
    void setHeroStates(bool lampOn, bool inAir, bool crawling, bool shieldOn, int fireballs, int bombs, int shieldKind);
    void setBatteryState(float charge) { batteryState_ = charge; }
    /// Only the stage is used: the robot goes out only in a stage.
    void setProgress(int stage, int level);
    /// Read-only holds for the bag built last; its main panel shows the
    /// lists as they are, without the live markers of play.
    void setReadOnly();
    static bool isReadOnly() { return readOnly; }

    /// True tells the owner to remove the bag. Without force an open detail
    /// closes alone (false).
    bool close(bool force);
    void showEquipments();
    void showItems();

    void showWeaponDetail(int index);
    void showItemDetail(int index);
    void showEquipmentDetail(int index);
    /// The owner's answer to code 8: may the item be used, and the use
    /// label for an item without one of its own.
    void showItemDetail2(bool allowed, const std::string& message);
    /// The owner's answer to code 10.
    void showEquipmentDetail2(bool allowed);
    void showConfirmation(const PickableData& item);
    void hideDetail();
    /// Builds the open item detail again from its record as the list holds
    /// it now, with the owner's last answer; a record no longer in the list
    /// closes the detail.
    void refreshItemDetail();
    /// A watched video refilled a list: the tabs are drawn again, the
    /// items and then the equipment.
    void onRewarded();
    /// The battery item of the item detail drained into the lanterns; the
    /// main panel and any detail are hidden meanwhile.
    void showChargeDialog();
    void hideChargeDialog();

    MainDialog* getMainDialog() const { return main_; }
    BagDialog* getDetail() const { return detail_; }
    engine::Node* getConfirmation() const { return confirmation_; }
    ChargeDialog* getChargeDialog() const { return chargeDialog_; }
    int getSelectedIndex() const { return selectedIndex_; }

    void update(float dt) override;

private:
    Bag() = default;
    bool initBag(float width, float height, std::vector<PickableData>* items, std::vector<Equipment>* equipment,
                 std::vector<Weapon>* weapons);
    void refillRobot();
    void onMainPanel(int code, int index);
    /// A detail frame of kind 1 with its title, replacing the main panel.
    BagDialog* openDetail(const std::string& title);
    /// Reports the action, puts the main panel back and shows its tab anew.
    void reportAction(int code, int arg);
    engine::ui::Button* addActionButton(const std::string& text, const std::string& name, const engine::Vec2& at,
                                        int code, int arg);
    void buildEquipmentDetail(const Equipment& record, bool allowed);

    static bool readOnly;

    std::vector<PickableData>* items_ = nullptr;
    std::vector<Equipment>* equipment_ = nullptr;
    std::vector<Weapon>* weapons_ = nullptr;
    std::vector<int> disabledKinds_;
    Delayer delayer_;
    MainDialog* main_ = nullptr;
    BagDialog* detail_ = nullptr;
    engine::Node* confirmation_ = nullptr;
    ChargeDialog* chargeDialog_ = nullptr;
    /// Whether the open detail is an item's, and the owner's answer for it.
    bool itemDetailOpen_ = false;
    bool itemAllowed_ = false;
    std::string itemMessage_;
    int selectedIndex_ = 0;
    int itemDetailIndex_ = -1;
    int equipmentDetailIndex_ = -1;
    float batteryState_ = 0;
    bool lampOn_ = false;
    bool inAir_ = false;
    bool crawling_ = false;
    bool shieldOn_ = false;
    int shieldKind_ = 0;
    int fireballs_ = 0;
    int bombs_ = 0;
    int stage_ = 0;
};
