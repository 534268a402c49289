#include "Classes/objects/Clam.h"

#include <string>

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"

namespace {
/// Both shells stand with their lower-left corner here (px from the centre).
const engine::Vec2 SHELL_CORNER(-18, -18);
}  // namespace

Clam::Clam() {
    setType(EntityType::CLAM);
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
    for (const char* file : {"images/clam_open.png", "images/clam_close.png"}) {
        engine::Sprite* shell = Picture::file(file, engine::Size(WIDTH, HEIGHT));
        shell->setAnchorPoint(engine::Vec2(0, 0));
        shell->setPosition(SHELL_CORNER);
        // Closed until it opens to blow a bubble.
        shell->setVisible(std::string(file) == "images/clam_close.png");
        addChild(shell);
    }
}
