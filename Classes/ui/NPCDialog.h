// The full-screen conversation with a non-player character: a speech
// balloon with the character's face beside it, one line per tap, then the
// character's yes/no question when it has one. Reports 1 when the talk
// ended (or on "no") and 2 on "yes", once: after the first report the
// dialog ignores every tap until its owner removes it.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"

class NPC;

namespace engine {
class Label;
class Scale9Sprite;
class Sprite;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

class NPCDialog : public engine::Node {
public:
    static constexpr int CODE_ENDED = 1;
    static constexpr int CODE_YES = 2;
    static constexpr float BALLOON_WIDTH = 618;
    static constexpr float BALLOON_HEIGHT = 330;
    static constexpr float PORTRAIT_GAP = 20;
    static constexpr float TEXT_SIZE = 32;
    static constexpr float TEXT_WIDTH = 480;
    /// The line hangs this far below the balloon's top and left of its centre, px.
    static constexpr float TEXT_BELOW_TOP = 35;
    static constexpr float TEXT_LEFT = 20;
    /// A line's picture stands this far above the balloon's bottom, px.
    static constexpr float PICTURE_ABOVE_BOTTOM = 35;
    static constexpr const char* FONT = "fonts/Loosey Sans.otf";
    using Callback = std::function<void(NPCDialog* dialog, int code)>;

    /// Size in px of the screen it covers; null without a character.
    static NPCDialog* create(float width, float height, NPC* npc, Callback callback);

    NPC* getNPC() const { return npc_; }
    /// Index of the line shown.
    size_t getLine() const { return line_ > 0 ? line_ - 1 : 0; }
    /// A tap: the next line; after the last one the question when there is
    /// one, otherwise the talk ends. Taps while asking do nothing.
    void next();
    /// The next line or, after the last, the question or the end.
    void showNext();
    /// Shows the current set's question with its two buttons; false when
    /// there is none.
    bool showQuestion();
    /// The answer to the question: yes reports 2, no ends the talk.
    void answer(bool yes);
    bool isAsking() const { return asking_; }
    bool isDone() const { return done_; }

    engine::Label* getTextLabel() const { return text_; }
    engine::Node* getPortrait() const { return portrait_; }
    engine::Node* getLinePicture() const { return picture_; }
    engine::ui::Button* getYesButton() const { return yes_; }
    engine::ui::Button* getNoButton() const { return no_; }

    void onEnter() override;

private:
    NPCDialog() = default;
    bool initDialog(float width, float height, NPC* npc, Callback callback);
    void report(int code);
    void removePicture();

    NPC* npc_ = nullptr;
    Callback callback_;
    size_t line_ = 0;
    bool asking_ = false;
    bool done_ = false;
    bool started_ = false;
    engine::Scale9Sprite* balloon_ = nullptr;
    engine::Label* text_ = nullptr;
    engine::Node* portrait_ = nullptr;
    engine::Node* picture_ = nullptr;
    engine::ui::Button* yes_ = nullptr;
    engine::ui::Button* no_ = nullptr;
};
