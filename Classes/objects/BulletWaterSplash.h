// A short-lived splash a hero shot leaves where it ends; removes itself
// when its life runs out.
#pragma once

#include <string>
#include <vector>

#include "framework/physics/Entity.h"

class BulletWaterSplash : public Entity {
public:
    static constexpr float GRAVITY_RATIO = 0.3f;
    /// A drop's size (px) when the sheet lacks its frames.
    static constexpr float DROP_SIZE = 24;
    /// The life a splash draws on entering a scene: [min, max) s.
    static constexpr float LIFE_MIN = 0.2f;
    static constexpr float LIFE_MAX = 0.4f;

    BulletWaterSplash();

    /// Remaining life (s).
    void setTime(float seconds) { life_ = seconds; }
    float getTime() const { return life_; }
    void update(float dt) override;
    /// Shows one of the three drops at random and draws a fresh life; a
    /// caller wanting another duration calls `setTime` after adding it.
    void onEnter() override;

    /// The three drop pictures; one is shown at a time.
    const std::vector<engine::Node*>& getDrops() const { return drops_; }

protected:
    /// Replaces the three drops with the frames `kind` + "_splash1.png" to "3.png".
    void setLook(const std::string& kind);

    float life_ = 0;
    std::vector<engine::Node*> drops_;
};
