// A robot companion: an entity that flies after the hero along routes the
// level finds for it, living on a battery (0 to 100).
#pragma once

#include <vector>

#include "engine/base/Types.h"
#include "framework/physics/Entity.h"

class Robot : public Entity {
public:
    static constexpr float BATTERY_FULL = 100;

    /// `battery` 0 to 100.
    explicit Robot(float battery);

    float getBatteryValue() const { return battery_; }
    void setBatteryValue(float battery) { battery_ = battery; }
    /// True while the robot flies back to the bag.
    bool isToBag() const { return toBag_; }
    void setToBag(bool toBag) { toBag_ = toBag; }
    /// Route points in world pixels, followed in order.
    void setRoute(const std::vector<engine::Vec2>& route) { route_ = route; }
    const std::vector<engine::Vec2>& getRoute() const { return route_; }

protected:
    float battery_;
    bool toBag_ = false;
    std::vector<engine::Vec2> route_;
};
