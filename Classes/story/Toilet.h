// A toilet map of the town centre: touching the toilet ends the errand with
// a small panel and sends the hero to "tc_office3.tmx". No map name makes
// this class ("toilet.tmx" opens the maze instead); it stays for a map that
// wants it.
#pragma once

#include <string>

#include "Classes/level/Level.h"

class Dialog;

class Toilet : public Level {
public:
    static constexpr const char* MUSIC = "maze.ogg";
    static constexpr float MUSIC_FADE = 1;
    static constexpr const char* SENSOR_NAME = "toilet";
    static constexpr const char* BACK_MAP = "tc_office3.tmx";
    static constexpr int BACK_DOOR = 1;

    explicit Toilet(const LevelConfig& config);
    ~Toilet() override;

    void createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                           engine::ValueMap& values) override;
    bool onHeroHit(Entity* entity) override;

    void showSuccessDialog();
    Entity* getToiletSensor() const { return toiletSensor; }
    Dialog* getSuccessDialog() const { return successDialog; }

private:
    Entity* toiletSensor = nullptr;
    Dialog* successDialog = nullptr;
};
