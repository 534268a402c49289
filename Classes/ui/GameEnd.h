// The scene shown once the story is over. Over a full-window picture it
// shows the ending texts of "tiled/game_end.xml" one at a time, each
// advanced by a touch (the last one cannot be skipped); then a thanks
// screen with the title picture and two texts of the text table; a last
// touch fades to black and reports `GameEndEvent::BACK`.
//
// Every step runs on the scene's delayer, counted from the call that
// schedules it; a touch acts only while touch is enabled, and every action
// disables it first, so one touch never starts two steps.
#pragma once

#include <string>
#include <vector>

#include "framework/scene/StageGame.h"

namespace engine {
class Label;
class LayerColor;
class Sprite;
}  // namespace engine

class GameEnd : public StageGame {
public:
    static constexpr const char* FILE_NAME = "tiled/game_end.xml";
    static constexpr const char* FONT = "fonts/Loosey Sans.otf";
    static constexpr float TEXT_SIZE = 32;
    static constexpr float TEXT_WIDTH = 612;
    static constexpr float TEXT_BELOW_TOP = 24;
    /// Timeline, s.
    static constexpr float WHITE_WAIT = 2;
    static constexpr float WHITE_FADE = 3;
    static constexpr float FIRST_TEXT_DELAY = 5;
    static constexpr float TEXT_FADE = 0.4f;
    static constexpr float TOUCH_AFTER_TEXT = 2;
    static constexpr float LAST_TEXT_FADE_AFTER = 4;
    static constexpr float THANKS_AFTER_LAST = 5;
    static constexpr float NEXT_TEXT_DELAY = 1;
    static constexpr float PICTURE_FADE = 3;
    static constexpr float THANKS_COINS_AFTER = 5;
    static constexpr float THANKS_TEXT_AFTER = 8;
    static constexpr float THANKS_TOUCH_AFTER = 11;
    static constexpr float BLACK_FADE = 0.4f;
    static constexpr float REPORT_AFTER_BLACK = 1;
    /// Text-table ids of the thanks screen.
    static constexpr int BONUS_TEXT_ID = 99;
    static constexpr int THANKS_TEXT_ID = 100;

    GameEnd();

    void showText(int i);
    void touched();
    void showThanks();
    void back();

    /// The ending texts of a language (1 Indonesian, else English) from the
    /// XML text; a missing or malformed document or list gives none.
    static std::vector<std::string> readTexts(const std::string& xml, int language);

    const std::vector<std::string>& getTexts() const { return texts_; }
    int getIndex() const { return index_; }
    engine::Label* getTextLabel() const { return textLabel_; }
    bool isTouchEnabled() const { return touchEnabled_; }
    bool isThanksDone() const { return thanksDone_; }
    /// Acts as a touch on the scene's touch area.
    void onTouch();

private:
    std::vector<std::string> texts_;
    int index_ = 0;
    engine::Label* textLabel_ = nullptr;
    bool touchEnabled_ = false;
    bool thanksDone_ = false;
    engine::Sprite* endingPicture_ = nullptr;
};
