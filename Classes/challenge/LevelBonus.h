// The base of every challenge level: an ordinary map with one extra rule.
// After the build it may ask for a difficulty, then shows the rules with the
// level paused; a broken rule fails the level with a whistle and a big
// message (once); a cleared challenge is recorded in the save.
//
// Hooks for the challenges, called by this base:
// - `showRules`: opens the rules dialog; overrides call the base first and
//   then add their rule lines to `rulesDialog` (see `addRuleLine`).
// - `onSpecialFailed`: the challenge's own rule was broken; acts once, and
//   only while the level is playing.
// - `checkRuleShow`: decides whether the start-of-level flow runs (not on a
//   retry, in tester mode or for a map entered through a door) and
//   schedules it; overrides call the base.
// - `onDifficultySelected`: a difficulty was chosen; empty here.
#pragma once

#include <array>
#include <string>

#include "Classes/level/Level.h"

class DialogBox;

namespace engine {
class Label;
class LayerColor;
}  // namespace engine

class LevelBonus : public Level {
public:
    static constexpr float FLOW_DELAY = 0.5f;
    static constexpr float RULES_WIDTH = 530;
    static constexpr float RULES_HEIGHT = 380;
    static constexpr float RULE_FONT = 30;
    static constexpr float RULE_MARGIN_X = 30;
    static constexpr float RULE_FIRST_Y = 90;
    static constexpr float RULE_LINE_GAP = 30;
    static constexpr float OK_ABOVE_BOTTOM = 45;
    static constexpr float FAIL_MESSAGE_FONT = 50;
    static constexpr float FAIL_MESSAGE_RISE = 80;
    static constexpr float FAIL_BLOCK_SECONDS = 3;
    static constexpr float FAIL_FADE_AFTER = 2;
    static constexpr float FAIL_FADE_SECONDS = 0.6f;
    /// Text of the forbidden-items heading.
    static constexpr int TEXT_FORBIDDEN = 104;
    static constexpr const char* FONT = "fonts/Loosey Sans.otf";

    explicit LevelBonus(const LevelConfig& config);

    void setBonusId(int id) { bonusId = id; }
    int getBonusId() const { return bonusId; }

    void build() override;
    /// The level's own completion; only when it happened, the cleared
    /// challenge is recorded.
    void completed() override;

    virtual void showRules();
    virtual void onSpecialFailed(const std::string& message);
    virtual bool checkRuleShow();
    virtual void onDifficultySelected(int difficulty);

    void showDifficultySelect();
    /// Forgets every check point, so that a later failure has none to return to.
    void cancelCheckPoint();

    DialogBox* getRulesDialog() const { return rulesDialog; }
    engine::LayerColor* getCoverLayer() const { return coverLayer; }
    bool isSpecialFailed() const { return specialFailed; }
    const std::array<int, 3>& getDifficultyRewards() const { return difficultyRewards; }
    int getCompletionBonus() const { return bonusCoins; }

    /// A rule line in the rules dialog at (x, y) of the dialog's centre;
    /// `wrap` > 0 wraps the text at that width.
    engine::Label* addRuleLine(const std::string& text, float x, float y, float wrap = 0);
    /// The first line's place in the rules dialog.
    static float ruleX() { return -RULES_WIDTH / 2 + RULE_MARGIN_X; }
    static float ruleY() { return RULES_HEIGHT / 2 - RULE_FIRST_Y; }
    /// Room of a rule line, px: from `ruleX()` to as far from the right edge.
    static float ruleWidth() { return RULES_WIDTH - 2 * RULE_MARGIN_X; }
    /// A rule line too long for `ruleWidth()` keeps one line at a smaller size.
    static void fitRuleLine(engine::Label* label);
    /// "- " + the forbidden-items heading + " :" at (x, y), with `pictures`
    /// hung below it at the given x offsets.
    void addForbiddenLine(float x, float y, const std::vector<std::pair<std::string, float>>& pictures);
    /// The text in the current language (1 Indonesian).
    static std::string inLanguage(const std::string& english, const std::string& indonesian);
    /// Fails the challenge with text `textId` after 1 s; with `cancel` the
    /// check points are cancelled then too.
    void failLater(int textId, bool cancel);

protected:
    DialogBox* rulesDialog = nullptr;
    bool showDifficultyChooser = false;
    std::array<int, 3> difficultyRewards{0, 50, 100};
    engine::LayerColor* coverLayer = nullptr;
    bool specialFailed = false;
    int bonusId = 0;
};
