#include "Classes/ui/MissionIcon.h"

MissionIcon* MissionIcon::create() {
    auto* icon = new MissionIcon();
    if (!icon->init()) {
        delete icon;
        return nullptr;
    }
    icon->autorelease();
    return icon;
}
