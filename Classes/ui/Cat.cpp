#include "Classes/ui/Cat.h"

Cat::Cat() : NPC("cat", "icon_cat.png") {}

void Cat::onHeroCheck(const engine::Vec2& heroPosition) { setScaleX(heroPosition.x < getPositionX() ? -1.0f : 1.0f); }
