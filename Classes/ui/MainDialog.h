// The bag's main panel: three tabs (weapons, equipment, items) showing the
// owner's lists as grids of tappable cells. Reports (1, 0) from the close
// button and (101, 102 or 103, cell index) from a weapon, equipment or item
// cell.
#pragma once

#include <string>
#include <vector>

#include "Classes/hero/PickableData.h"
#include "Classes/hero/Weapon.h"
#include "Classes/ui/BagDialog.h"
#include "Classes/ui/Equipment.h"

class BagGrid;

class MainDialog : public BagDialog {
public:
    static constexpr int TAB_WEAPONS = 0;
    static constexpr int TAB_EQUIPMENT = 1;
    static constexpr int TAB_ITEMS = 2;
    static constexpr int CODE_WEAPON = 101;
    static constexpr int CODE_EQUIPMENT = 102;
    static constexpr int CODE_ITEM = 103;
    static constexpr int MAX_ITEM_CELLS = 16;

    /// The blinking marker on the ghost sensor's cell while it is switched on.
    class SignalOn : public engine::Node {
    public:
        static constexpr float PERIOD = 1;
        static SignalOn* create();
        void update(float dt) override;
        engine::Node* getBar(int i) const { return i == 0 ? bar1_ : bar2_; }

    private:
        SignalOn() = default;
        engine::Node* bar1_ = nullptr;
        engine::Node* bar2_ = nullptr;
        float timer_ = 0;
    };

    /// The tab the player chose last; every new main panel opens on it.
    static int lastTabId;

    static MainDialog* create(std::vector<PickableData>* items, std::vector<Equipment>* equipment,
                              std::vector<Weapon>* weapons, bool readOnly);

    void showWeapons();
    void showEquipments();
    void showItems();
    /// Displays the current tab again.
    void refresh();
    /// A read-only panel marks no switched-on sensor; a change redraws the tab.
    void setReadOnly(bool readOnly);
    /// Highlights the cell of the active weapon, none when nothing is in hand.
    void updateArmorState();

    /// Marks one tab button as the current one: the hilite moves to it and
    /// it alone is not tappable.
    void setHilite(engine::ui::Button* button);
    void setTitle(const std::string& text);
    std::vector<PickableData>* getItemList() const { return items_; }

    int getCurrentTab() const { return currentTab_; }
    BagGrid* getGrid() const { return grid_; }
    engine::Label* getTitle() const { return title_; }
    engine::ui::Button* getTabButton(int tab) const;

private:
    MainDialog() = default;
    bool initMain(std::vector<PickableData>* items, std::vector<Equipment>* equipment, std::vector<Weapon>* weapons,
                  bool readOnly);
    /// Steps common to every tab; the new grid is left in `grid_`.
    void beginTab(int tab, int titleText, int rows, int columns, const engine::Size& cell, float gapX, float gapY);
    void addCellButton(int index, engine::Node* button, int code);
    engine::Node* makeEquipmentButton(const Equipment& record);

    std::vector<PickableData>* items_ = nullptr;
    std::vector<Equipment>* equipment_ = nullptr;
    std::vector<Weapon>* weapons_ = nullptr;
    bool readOnly_ = false;
    engine::Node* hilite_ = nullptr;
    std::vector<engine::ui::Button*> tabButtons_;
    BagGrid* grid_ = nullptr;
    engine::Label* title_ = nullptr;
    int currentTab_ = -1;
};
