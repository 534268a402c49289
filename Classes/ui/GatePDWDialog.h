// The four-digit keypad of a code gate: a full-screen panel over a
// touch-swallowing backdrop. Digits build the entry (it never starts with
// 0); 0.3 s after the fourth digit the entry is compared with the code kept
// in the save. The right code opens the gate and the keypad reports (1, 0);
// a wrong one is cleared for a new try. The close button reports (1, 0) too.
//
// The keypad reports at most once: taps that land in the same frame as the
// success, or after it, report nothing more and open nothing more.
#pragma once

#include <memory>

#include "framework/ui/NodeCB.h"

class Delayer;
class GatePWD;

namespace engine {
class Label;
}
namespace engine::ui {
class Button;
}

class GatePDWDialog : public NodeCB {
public:
    static constexpr int CODE_DONE = 1;
    static constexpr int DIGITS = 4;
    /// Seconds between the fourth digit and the check.
    static constexpr float CHECK_DELAY = 0.3f;
    static constexpr float FRAME_WIDTH = 450;
    static constexpr float FRAME_HEIGHT = 440;

    /// A keypad of the screen size (w x h px) for the gate; autoreleased.
    GatePDWDialog(float w, float h, GatePWD* gate);
    ~GatePDWDialog() override;

    /// A digit button: the entry grows by the digit (see the top of the file).
    void pressButton(int digit);
    /// Compares the entry with the saved code.
    void check();
    void clear();
    /// The close button.
    void pressClose();

    int getEntry() const { return entry_; }
    int getDigitCount() const { return digits_; }
    bool hasReported() const { return reported_; }
    engine::ui::Button* getDigitButton(int digit) const;
    engine::ui::Button* getCloseButton() const { return closeButton_; }

    void onEnter() override;
    void update(float dt) override;

private:
    void report();

    int entry_ = 0;
    int digits_ = 0;
    bool checkPending_ = false;
    bool reported_ = false;
    GatePWD* gate_;
    std::unique_ptr<Delayer> delayer_;
    engine::Label* entryLabel_ = nullptr;
    engine::ui::Button* digitButtons_[10] = {};
    engine::ui::Button* closeButton_ = nullptr;
};
