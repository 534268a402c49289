#include "Classes/ui/LiveIcon.h"

LiveIcon* LiveIcon::create() {
    auto* icon = new LiveIcon();
    icon->init();
    icon->autorelease();
    return icon;
}
