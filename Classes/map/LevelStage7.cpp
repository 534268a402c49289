#include "Classes/map/LevelStage7.h"

#include "Classes/map/StageScreenEvent.h"
#include "Classes/ui/MenuButton.h"

namespace {

constexpr int kStage = 7;
constexpr float kExtraLeftX = 180;
constexpr float kExtraRightX = 780;

}  // namespace

LevelStage7::LevelStage7() : LevelStage(kStage) {}

void LevelStage7::build() {
    LevelStage::build();
    addOverlayChild(MenuButton::create("Mini boss", engine::Vec2(kExtraLeftX, EXTRA_Y),
                                       [this] { call(StageScreenEvent::STAGE7_MINIBOSS, 0); }));
    addOverlayChild(MenuButton::create("Green pool", engine::Vec2(EXTRA_X, EXTRA_Y),
                                       [this] { call(StageScreenEvent::STAGE7_GREEN_POOL, 0); }));
    addOverlayChild(MenuButton::create("Sword", engine::Vec2(kExtraRightX, EXTRA_Y),
                                       [this] { call(StageScreenEvent::STAGE7_SWORD, 0); }));
}
