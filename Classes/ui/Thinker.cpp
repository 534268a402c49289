#include "Classes/ui/Thinker.h"

#include "framework/physics/EntityType.h"

Thinker::Thinker(int id) : id_(id) { setType(EntityType::THINKER); }

void Thinker::addText(const std::string& text, const std::string& img) {
    texts_.push_back(text);
    images_.push_back(img);
}

void Thinker::meetHero(Entity*) { buttonTimer_ = BUTTON_TIME; }

void Thinker::update(float dt) {
    Entity::update(dt);
    if (buttonTimer_ > 0) buttonTimer_ -= dt;
}
