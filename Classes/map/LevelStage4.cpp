#include "Classes/map/LevelStage4.h"

#include "Classes/map/StageScreenEvent.h"
#include "Classes/ui/MenuButton.h"

namespace {

constexpr int kStage = 4;

}  // namespace

LevelStage4::LevelStage4() : LevelStage(kStage) {}

void LevelStage4::build() {
    LevelStage::build();
    addOverlayChild(MenuButton::create("Underground shop", engine::Vec2(EXTRA_X, EXTRA_Y),
                                       [this] { call(StageScreenEvent::UNDERGROUND_MARKET, 0); }));
}
