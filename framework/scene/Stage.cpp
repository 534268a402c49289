/*
 * Initialises the layer, schedules its frame step and autoreleases it.
 */
#include "framework/scene/Stage.h"

Stage::Stage() {
    init();
    scheduleUpdate();
    autorelease();
}
