// A talking character (64 x 128 px). It holds its lines: a default talk set
// and alternate sets by id, and one yes/no question asked after the last line.
// The level shows its talk button while the hero stands near.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "framework/physics/Entity.h"

class NPC : public Entity {
public:
    static constexpr float WIDTH = 64;
    static constexpr float HEIGHT = 128;
    /// The talk button stays this long after the last meeting (s).
    static constexpr float TALK_BUTTON_TIME = 0.6f;
    /// Id of the default talk set.
    static constexpr int DEFAULT_SET = 0;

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
    const std::vector<Talk>& getTalks(int setId = DEFAULT_SET) const;
    void setQuestion(const std::string& question, const std::string& yes, const std::string& no);
    bool hasQuestion() const { return hasQuestion_; }
    const Question& getQuestion() const { return question_; }

    /// Shows only the part of the character inside the rectangle of `size`
    /// centred at `offset` from its position.
    void clip(const engine::Vec2& offset, const engine::Size& size);
    bool isClipped() const { return clipped_; }
    const engine::Rect& getClipRect() const { return clipRect_; }

    bool isEnable() const { return enabled_; }
    void setEnable(bool enabled) { enabled_ = enabled; }
    void meetHero() { talkButtonTimer_ = TALK_BUTTON_TIME; }
    bool isTalkButtonShowed() const { return talkButtonTimer_ > 0; }
    const std::string& getSkeletonName() const { return skeleton_; }
    const std::string& getIcon() const { return icon_; }

    void update(float dt) override;

protected:
    std::string skeleton_;
    std::string icon_;
    std::map<int, std::vector<Talk>> talks_;
    Question question_;
    bool hasQuestion_ = false;
    bool clipped_ = false;
    engine::Rect clipRect_;
    bool enabled_ = true;
    float talkButtonTimer_ = 0;
};
