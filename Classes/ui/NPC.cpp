#include "Classes/ui/NPC.h"

#include "framework/physics/EntityType.h"

NPC::NPC(const std::string& skeleton, const std::string& icon) : skeleton_(skeleton), icon_(icon) {
    setType(EntityType::NPC);
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
}

void NPC::addTalk(const std::string& text, const std::string& img) { addTalk(DEFAULT_SET, text, img); }

void NPC::addTalk(int setId, const std::string& text, const std::string& img) {
    talks_[setId].push_back(Talk{text, img});
}

const std::vector<NPC::Talk>& NPC::getTalks(int setId) const {
    static const std::vector<Talk> none;
    auto it = talks_.find(setId);
    return it == talks_.end() ? none : it->second;
}

void NPC::setQuestion(const std::string& question, const std::string& yes, const std::string& no) {
    question_ = Question{question, yes, no};
    hasQuestion_ = true;
}

void NPC::clip(const engine::Vec2& offset, const engine::Size& size) {
    clipped_ = true;
    clipRect_ = engine::Rect(offset.x - size.width / 2, offset.y - size.height / 2, size.width, size.height);
}

void NPC::update(float dt) {
    Entity::update(dt);
    if (talkButtonTimer_ > 0) talkButtonTimer_ -= dt;
}
