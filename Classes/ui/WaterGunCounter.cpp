#include "Classes/ui/WaterGunCounter.h"

WaterGunCounter* WaterGunCounter::create() {
    auto* gauge = new WaterGunCounter();
    gauge->init();
    gauge->autorelease();
    return gauge;
}
