// A talking character, the 40 x 96 px walking character that stays where it
// is placed and that nothing bumps into. It holds its lines: a default talk set
// and alternate sets by id, and one yes/no question asked after the last
// line of the default set. The level shows its talk button while the hero
// stands near; the button sends message 1.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "framework/physics/WalkEntity.h"

class HandHint;

namespace engine {
class ClippingNode;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

class NPC : public WalkEntity {
public:
    static constexpr float WIDTH = WalkEntity::DEFAULT_WIDTH;
    static constexpr float HEIGHT = WalkEntity::DEFAULT_HEIGHT;
    /// The talk button stays this long after the last meeting (s).
    static constexpr float TALK_BUTTON_TIME = 0.6f;
    /// The talk button's height above the character's centre, px.
    static constexpr float TALK_BUTTON_Y = 140;
    static constexpr int MSG_TALK = 1;
    /// Id of the default talk set.
    static constexpr int DEFAULT_SET = 0;

    /// The talk button over a character or a board (also read and think):
    /// named `name`, `y` px above the centre, hidden until shown, at least
    /// 64 px a side; a click while it shows runs `onPress`.
    static engine::ui::Button* createTalkButton(const std::string& name, float y, std::function<void()> onPress);
    /// `setAlternateId` with this selects the default set.
    static constexpr int NO_ALTERNATE = -1;

    struct Talk {
        std::string text;
        std::string img;
    };
    struct Question {
        std::string text;
        std::string yes;
        std::string no;
    };

    /// `skeleton` names the animation under "anim/", `icon` the face picture.
    NPC(const std::string& skeleton, const std::string& icon);

    void addTalk(const std::string& text, const std::string& img);
    void addTalk(int setId, const std::string& text, const std::string& img);
    /// Lines of a set; empty for an unknown set.
    const std::vector<Talk>& getTalks(int setId) const;
    /// Lines of the current set: the default one, or the alternate set chosen.
    const std::vector<Talk>& getTalks() const;
    void setAlternateId(int id) { alternateId_ = id; }
    int getAlternateId() const { return alternateId_; }
    void setQuestion(const std::string& question, const std::string& yes, const std::string& no);
    bool hasQuestion() const { return hasQuestion_; }
    const Question& getQuestion() const { return question_; }
    /// The question of the current set: an alternate set never asks one.
    bool getQuestion(std::string& question, std::string& yes, std::string& no) const;

    /// Shows only the part of the skeleton inside the rectangle of `size`
    /// centred at `offset` from the character's position: the skeleton
    /// moves into a clipping node whose stencil is that rectangle.
    void clip(const engine::Vec2& offset, const engine::Size& size);
    bool isClipped() const { return clipper_ != nullptr; }
    const engine::Rect& getClipRect() const { return clipRect_; }
    engine::ClippingNode* getClipper() const { return clipper_; }
    /// The skeleton (or its placeholder box); null for a character without one.
    engine::Node* getSkeleton() const { return skeletonNode_; }

    bool isEnable() const { return enabled_; }
    /// Disabling also hides the talk button.
    void setEnable(bool enabled);
    void meetHero();
    bool isTalkButtonShowed() const { return talkButtonTimer_ > 0; }
    void showButton(bool show);
    engine::ui::Button* getTalkButton() const { return talkButton_; }
    /// The talk button was pressed.
    void talk() { sendMessage(MSG_TALK); }
    const std::string& getSkeletonName() const { return skeleton_; }
    const std::string& getIcon() const { return icon_; }
    /// The face picture shown beside the conversation: "images/" + icon + ".png".
    std::string getPortraitFile() const;

    void update(float dt) override;

protected:
    std::string skeleton_;
    std::string icon_;
    std::map<int, std::vector<Talk>> talks_;
    Question question_;
    bool hasQuestion_ = false;
    engine::Node* skeletonNode_ = nullptr;
    engine::ClippingNode* clipper_ = nullptr;
    engine::Rect clipRect_;
    bool enabled_ = true;
    float talkButtonTimer_ = 0;
    int alternateId_ = NO_ALTERNATE;
    engine::ui::Button* talkButton_ = nullptr;
    /// The pointing hand while the button shows and the read help is on.
    HandHint* hand_ = nullptr;
};
