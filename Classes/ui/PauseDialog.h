// The dialog of a paused level: quit (101), resume (0, also the close
// button) and, only while `Settings::debug` is set, finish (102). Every
// press reports, then plays "button"; the buttons stay active until quit
// is pressed, after which the dialog takes no more presses.
#pragma once

#include <string>

#include "Classes/ui/DialogBox.h"

class PauseDialog : public DialogBox {
public:
    static constexpr int CODE_CONTINUE = 0;
    static constexpr int CODE_QUIT = 101;
    static constexpr int CODE_FINISH = 102;
    static constexpr float WIDTH = 530;
    static constexpr float HEIGHT = 380;
    static constexpr const char* TITLE = "Paused";
    static constexpr int TEXT_QUIT = 16;
    static constexpr int TEXT_RESUME = 17;
    static constexpr const char* PICTURE = "images/pause_img.png";
    /// Button centres: this far in from the side edges and above the bottom edge, px.
    static constexpr float BUTTON_INSET = 122;
    static constexpr float BUTTON_RAISE = 45;
    /// The finish button's centre lies this far below the bottom edge, px.
    static constexpr float FINISH_BELOW = 40;

    static PauseDialog* create();

    bool hasFinishButton() const { return finishButton_ != nullptr; }
    /// What a press of the button with that code does; the finish code only
    /// when that button exists.
    void press(int code);
    /// Replaces the quit button's text.
    void setNegativeLabel(const std::string& text);

    engine::ui::Button* getQuitButton() const { return quitButton_; }
    engine::ui::Button* getResumeButton() const { return resumeButton_; }
    engine::ui::Button* getFinishButton() const { return finishButton_; }

private:
    PauseDialog() = default;
    void onCloseButton() override;

    engine::ui::Button* quitButton_ = nullptr;
    engine::ui::Button* resumeButton_ = nullptr;
    engine::ui::Button* finishButton_ = nullptr;
    bool quitting_ = false;
};
