// A robot companion: an entity that flies after the hero along routes the
// level finds for it, living on a battery (0 to 100 percent).
//
// Each step it steers at its current route point (3000 px/s², at most
// 500 px/s, braking with the square of the distance inside the last 200 px),
// asks the level for a new route every 1 to 2 s (message 1) and drains its
// battery; an empty battery sends it back to the bag. A sharp turn at a
// route point makes it coast (x 0.95 per step) for up to 0.5 s first.
#pragma once

#include <vector>

#include "engine/base/Types.h"
#include "framework/physics/Entity.h"

class Robot : public Entity {
public:
    static constexpr float BATTERY_FULL = 100;
    static constexpr float WIDTH = 50;
    static constexpr float HEIGHT = 50;
    /// Percent per second of the base robot.
    static constexpr float DEFAULT_DRAIN = 0.16f;
    static constexpr float MAX_SPEED = 500;
    /// px/s² towards the current route point.
    static constexpr float STEER = 3000;
    /// Inside this distance (px) of the route's end the speed limit falls.
    static constexpr float BRAKE_DISTANCE = 200;
    /// A route point counts as reached within this distance (px).
    static constexpr float REACH_DISTANCE = 64;
    static constexpr float COAST_FACTOR = 0.95f;
    static constexpr float ROUTE_TIMER_MIN = 1;
    static constexpr float ROUTE_TIMER_MAX = 2;
    static constexpr float RESTITUTION = 0.5f;
    static constexpr int MSG_ROUTE = 1;

    /// The first argument is a robot kind nobody reads; `battery` 0 to 100.
    Robot(int kind, float battery);

    /// Empty here.
    virtual void deactivate();
    /// The robot is destroyed.
    virtual void died() = 0;
    /// The battery ran empty; empty here.
    virtual void outOfBattery();

    /// Route points in world pixels, followed in order. An empty route keeps
    /// the old one.
    void setRoute(const std::vector<engine::Vec2>& route);
    const std::vector<engine::Vec2>& getRoute() const { return route_; }
    /// The player stores the robot: it flies back to the hero.
    void saveToBag() { toBag_ = true; }
    bool isToBag() const { return toBag_; }
    void setToBag(bool toBag) { toBag_ = toBag; }
    float getBatteryValue() const { return battery_; }
    void setBatteryValue(float battery) { battery_ = battery; }
    /// Percent per second.
    float getDrain() const { return drain_; }
    int getRobotType() const { return robotType_; }
    bool isArrived() const { return arrived_; }
    bool isStopped() const { return stopped_; }
    int getTargetIndex() const { return targetIndex_; }
    const engine::Vec2& getTarget() const { return target_; }
    float getSlowDownTimer() const { return slowDown_; }
    /// Does nothing.
    void adjustSpeed(const engine::Vec2& velocity);
    /// The robot lies between the first two route points (by x).
    bool checkIfInBetween() const;
    /// Drops the route as arrived.
    void reachTarget();

    void update(float dt) override;

protected:
    void checkTarget();

    bool toBag_ = false;
    float drain_ = DEFAULT_DRAIN;
    float battery_;
    bool stopped_ = false;
    int robotType_ = 0;
    float routeTimer_ = 0;
    std::vector<engine::Vec2> route_;
    int targetIndex_ = 0;
    engine::Vec2 target_;
    engine::Vec2 last_;
    bool arrived_ = false;
    float maxSpeed_ = MAX_SPEED;
    float slowDown_ = 0;
};
