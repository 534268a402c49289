/*
 * Runs a standing character: its skeleton, its talk sets and question, and a button to start the
 * talk. meetHero() refills a short timer and update() counts it down, hiding the button when it
 * runs out. A press goes through talk(), which only sends a message; the lines and the question
 * are just stored here for a dialog to read.
 */
#include "Classes/ui/NPC.h"

#include <utility>

#include "Classes/app/Picture.h"
#include "Classes/app/Settings.h"
#include "Classes/ui/HandHint.h"
#include "engine/draw/ClippingNode.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "framework/physics/EntityType.h"

namespace {

/// A missing button picture still gets a touch area this big, px.
constexpr float BUTTON_MIN_SIZE = 64;
/// The skeleton's feet sit this far below the body's bottom, px.
constexpr float FEET_SINK = 6;

}  // namespace

NPC::NPC(const std::string& skeleton, const std::string& icon) : skeleton_(skeleton), icon_(icon) {
    setType(EntityType::NPC);
    // Found by distance, not by touch: the hero walks through it.
    setCollision(false);
    setGravityRatio(0);
    if (!skeleton_.empty()) {
        const engine::Size body(WIDTH, HEIGHT);
        skeletonNode_ = Picture::skeleton(skeleton_, body);
        skeletonNode_->setName("body");
        // Only a real animation is moved: with the 96 px body its y is -48 - 6 = -54. A
        // placeholder node keeps its own position.
        if (auto* anim = dynamic_cast<spine::SkeletonAnimation*>(skeletonNode_)) {
            anim->setAnimation(0, "idle", true);
            anim->setPositionY(-HEIGHT / 2 - FEET_SINK);
        }
        addChild(skeletonNode_);
    }
    talkButton_ = createTalkButton("talk", TALK_BUTTON_Y, [this] { talk(); });
    if (talkButton_) addChild(talkButton_);
}

engine::ui::Button* NPC::createTalkButton(const std::string& name, float y, std::function<void()> onPress) {
    engine::ui::Button* button = engine::ui::Button::create("images/talk_btn.png", "images/talk_btn_down.png");
    if (!button) return nullptr;
    const engine::Size size = button->getContentSize();
    // Both sides are replaced when either is too small, so a 100 x 40 picture becomes 64 x 64.
    if (size.width < BUTTON_MIN_SIZE || size.height < BUTTON_MIN_SIZE)
        button->setContentSize(engine::Size(BUTTON_MIN_SIZE, BUTTON_MIN_SIZE));
    button->setName(name);
    button->setPosition(engine::Vec2(0, y));
    button->setVisible(false);
    // The button owns this lambda, so the lambda holds it as a plain pointer; a counted reference
    // would keep both alive forever.
    button->addClickEventListener([button, onPress = std::move(onPress)](engine::Ref*) {
        if (button->isVisible()) onPress();
    });
    return button;
}

void NPC::addTalk(const std::string& text, const std::string& img) { addTalk(DEFAULT_SET, text, img); }

void NPC::addTalk(int setId, const std::string& text, const std::string& img) {
    talks_[setId].push_back(Talk{text, img});
}

const std::vector<NPC::Talk>& NPC::getTalks(int setId) const {
    // Lets an unknown id return a lasting reference without adding an entry to the map.
    static const std::vector<Talk> none;
    auto it = talks_.find(setId);
    return it == talks_.end() ? none : it->second;
}

const std::vector<NPC::Talk>& NPC::getTalks() const { return getTalks(alternateId_ < 0 ? DEFAULT_SET : alternateId_); }

void NPC::setQuestion(const std::string& question, const std::string& yes, const std::string& no) {
    question_ = Question{question, yes, no};
    hasQuestion_ = true;
}

bool NPC::getQuestion(std::string& question, std::string& yes, std::string& no) const {
    // Ids of 0 and below count as the default set, as in getTalks(). On false the three strings
    // are left untouched.
    if (alternateId_ > 0 || !hasQuestion_) return false;
    question = question_.text;
    yes = question_.yes;
    no = question_.no;
    return true;
}

void NPC::clip(const engine::Vec2& offset, const engine::Size& size) {
    // Stored by its lower-left corner: offset (0, 10) with size 40 x 60 gives the origin (-20,
    // -20).
    clipRect_ = engine::Rect(offset.x - size.width / 2, offset.y - size.height / 2, size.width, size.height);
    auto* stencil = engine::Sprite::create();
    stencil->setTextureRect(engine::Rect(0, 0, size.width, size.height));
    stencil->setPosition(offset);
    // A second call only swaps the stencil, as the skeleton is already inside the clipper.
    if (clipper_) {
        clipper_->setStencil(stencil);
        return;
    }
    clipper_ = engine::ClippingNode::create(stencil);
    addChild(clipper_);
    if (skeletonNode_) {
        // removeFromParent() drops the parent's reference, so this extra one keeps the skeleton
        // alive until the clipper holds it.
        skeletonNode_->retain();
        skeletonNode_->removeFromParent();
        clipper_->addChild(skeletonNode_);
        skeletonNode_->release();
    }
}

void NPC::setEnable(bool enabled) {
    enabled_ = enabled;
    if (!enabled) {
        talkButtonTimer_ = 0;
        showButton(false);
    }
}

// Every call refills the timer, so repeated meetings keep the button up. After the last one, steps
// of 0.25 s take 0.6 to 0.35, 0.1 and -0.15, and the third update() hides it.
void NPC::meetHero() {
    if (talkButtonTimer_ <= 0) showButton(true);
    talkButtonTimer_ = TALK_BUTTON_TIME;
}

void NPC::showButton(bool show) {
    if (talkButton_) talkButton_->setVisible(show);
    // A second call with true adds no second hand. Hiding must also null the pointer, because
    // update() steps hand_ whenever it is set.
    if (show && Settings::useReadHelp && !hand_) {
        hand_ = HandHint::create(talkButton_ ? talkButton_->getPosition() : engine::Vec2(0, TALK_BUTTON_Y));
        if (hand_) addChild(hand_, 1);
    } else if (!show && hand_) {
        removeChild(hand_, true);
        hand_ = nullptr;
    }
}

std::string NPC::getPortraitFile() const { return "images/" + icon_ + ".png"; }

void NPC::update(float dt) {
    WalkEntity::update(dt);
    if (hand_) hand_->step(dt);
    if (talkButtonTimer_ > 0) {
        talkButtonTimer_ -= dt;
        if (talkButtonTimer_ <= 0) showButton(false);
    }
}
