// Moves a battery item's charge into the lanterns of an equipment list: the
// player taps a lantern and the battery drains into it (a full battery in
// 1 s, a lantern gaining 75 per second). Reports (1, 0) from the close
// button and (2, 0) from its text button.
#pragma once

#include <vector>

#include "Classes/hero/PickableData.h"
#include "Classes/ui/Equipment.h"
#include "framework/ui/NodeCB.h"

class IconBattery;

class ChargeDialog : public NodeCB {
public:
    static constexpr int CODE_CLOSE = 1;
    static constexpr int CODE_BUTTON = 2;
    static constexpr int SLOTS = 9;
    static constexpr int COLUMNS = 3;
    static constexpr float FULL = 100;
    static constexpr float LANTERN_RATE = 0.75f;

    static ChargeDialog* create(PickableData& battery, std::vector<Equipment>* equipment);

    /// Starts charging record `index`; nothing while charging, with an empty
    /// battery, or for a slot that holds no lantern.
    void charge(int index);
    void stopCharge();
    bool isCharging() const { return charging_; }
    /// The battery gauge, 0 to 1.
    float getGauge() const { return gauge_; }
    engine::Node* getSlotButton(int index) const;
    engine::Node* getBar(int index) const;

    void onEnter() override;
    void update(float dt) override;

private:
    explicit ChargeDialog(PickableData& battery) : battery_(battery) {}
    bool initDialog(std::vector<Equipment>* equipment);

    PickableData& battery_;
    std::vector<Equipment>* equipment_ = nullptr;
    float gauge_ = 0;
    IconBattery* gaugeIcon_ = nullptr;
    std::vector<engine::Node*> slotButtons_;
    std::vector<engine::Node*> bars_;
    bool charging_ = false;
    int target_ = -1;
    float rate_ = 1;
};
