/*
 * Runs what the challenges share: the flow at the start, the failure by a broken rule and the
 * record of a win. `build` schedules the difficulty chooser or the rules through `checkRuleShow`;
 * both pause the level, and closing the rules resumes it. A broken rule arrives at
 * `onSpecialFailed`, directly or through `failLater`, which shows the message and later the
 * failure dialog. `specialFailed` is never cleared here, so a level object fails this way once.
 */
#include "Classes/challenge/LevelBonus.h"

#include "Classes/app/Picture.h"
#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/Hero.h"
#include "Classes/ui/DialogBox.h"
#include "Classes/ui/DifficultySelect.h"
#include "engine/actions/ActionInterval.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

namespace {

const engine::Color4B RULE_COLOUR(52, 45, 31, 255);
const engine::Color4B FAIL_COLOUR(226, 229, 135, 255);
const engine::Color4B FAIL_OUTLINE(58, 58, 58, 255);
constexpr int FAIL_OUTLINE_WIDTH = 2;
constexpr float FAIL_LATER = 1;
constexpr float WHISTLE_VOLUME = 0.5f;
const engine::Size FORBIDDEN_PICTURE(64, 64);
constexpr int INDONESIAN = 1;

}  // namespace

LevelBonus::LevelBonus(const LevelConfig& config) : Level(config) {}

std::string LevelBonus::inLanguage(const std::string& english, const std::string& indonesian) {
    return Lang::getInstance()->getLang() == INDONESIAN ? indonesian : english;
}

void LevelBonus::build() {
    Level::build();
    // The black cover hides the map during the 0.5 s before the chooser opens. It goes up only
    // when the flow was really scheduled, because the choice is what takes it away.
    if (checkRuleShow() && showDifficultyChooser) {
        coverLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255));
        addOverlayChild(coverLayer);
    }
}

bool LevelBonus::checkRuleShow() {
    if (isRetryBuild || Settings::testerMode || !Level::isFirstInstance) return false;
    getDelayer()->addDelay(FLOW_DELAY, [this] {
        if (showDifficultyChooser) {
            showDifficultySelect();
        } else {
            showRules();
        }
    });
    return true;
}

void LevelBonus::onDifficultySelected(int) {}

void LevelBonus::showDifficultySelect() {
    pauseLevel(false, false, true);
    DifficultySelect* chooser =
        DifficultySelect::create(difficultyRewards[0], difficultyRewards[1], difficultyRewards[2]);
    chooser->setPosition(getWidth() / 2, getHeight() / 2);
    // The choice is applied before the rules open, so rule lines added by an override can depend
    // on it. Codes other than a choice leave the chooser open.
    chooser->setCallback([this, chooser](engine::Node*, int code, int arg) {
        if (code != DifficultySelect::CODE_CHOSEN) return;
        onDifficultySelected(arg);
        showRules();
        // The level stays paused under the rules, and a paused level detaches
        // nothing: the chooser must not show behind them meanwhile.
        chooser->setVisible(false);
        removeLater(chooser);
        if (coverLayer != nullptr) {
            removeOverlayChild(coverLayer);
            coverLayer = nullptr;
        }
    });
    addOverlayChild(chooser);
}

void LevelBonus::showRules() {
    pauseLevel(false, false, true);
    rulesDialog = DialogBox::create(inLanguage("Rules", "Peraturan"), RULES_WIDTH, RULES_HEIGHT);
    rulesDialog->setPosition(getWidth() / 2, getHeight() / 2);
    rulesDialog->showCloseButton(false);
    DialogBox* dialog = rulesDialog;
    engine::ui::Button* ok = Settings::createButton3("OK");
    ok->setPosition(engine::Vec2(0, -RULES_HEIGHT / 2 + OK_ABOVE_BOTTOM));
    ok->addClickEventListener([dialog](engine::Ref*) { dialog->close(); });
    dialog->addChild(ok);
    // The dialog is captured as well as the member, so that closing it clears `rulesDialog` only
    // while that still points to this dialog and not to a newer one.
    dialog->setCallback([this, dialog](engine::Node*, int, int) {
        if (rulesDialog == dialog) rulesDialog = nullptr;
        removeLater(dialog);
        resumeLevel();
    });
    addOverlayChild(dialog);
}

void LevelBonus::fitRuleLine(engine::Label* label) {
    if (label == nullptr) return;
    label->setMaxLineWidth(ruleWidth());
    label->setOverflow(engine::LabelOverflow::SHRINK);
}

engine::Label* LevelBonus::addRuleLine(const std::string& text, float x, float y, float wrap) {
    engine::Label* label = engine::Label::createWithTTF(text, FONT, RULE_FONT, engine::Size(wrap, 0));
    // A line without a wrap width is shrunk to fit the 530 - 2 * 30 = 470 px between the margins;
    // a wrapped one may grow in height instead.
    if (wrap <= 0) fitRuleLine(label);
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    label->setTextColor(RULE_COLOUR);
    label->setPosition(x, y);
    if (rulesDialog != nullptr) rulesDialog->addChild(label);
    return label;
}

void LevelBonus::addForbiddenLine(float x, float y, const std::vector<std::pair<std::string, float>>& pictures) {
    addRuleLine("- " + Lang::getInstance()->getText(TEXT_FORBIDDEN) + " :", x, y);
    for (const auto& [file, at] : pictures) {
        engine::Sprite* picture = Picture::file(file, FORBIDDEN_PICTURE);
        // Hung by the middle of its top edge: under a heading at y = 70 a picture reaches from 40
        // down to -24.
        picture->setAnchorPoint(engine::Vec2(0.5f, 1));
        picture->setPosition(at, y - RULE_LINE_GAP);
        if (rulesDialog != nullptr) rulesDialog->addChild(picture);
    }
}

void LevelBonus::onSpecialFailed(const std::string& message) {
    // The phase matters for `failLater` too: the level may have been won or lost during its 1 s
    // wait.
    if (phase != LevelPhase::PLAYING || specialFailed) return;
    specialFailed = true;
    // Control and collisions are off for the same 3 s that the failure dialog waits; the
    // collisions come back together with the dialog.
    if (hero != nullptr) {
        hero->setUncontrollable(FAIL_BLOCK_SECONDS);
        hero->setCollision(false);
    }
    pauseMusic(1.0f);
    if (MediaMap* media = MediaMap::getInstance()) media->playSound("abs-whistle", WHISTLE_VOLUME, 0);
    // The message stands for 2 s, has faded out at 2.6 s, and the dialog follows at 3 s.
    engine::Label* label = engine::Label::createWithTTF(message, FONT, FAIL_MESSAGE_FONT);
    label->setTextColor(FAIL_COLOUR);
    label->enableOutline(FAIL_OUTLINE, FAIL_OUTLINE_WIDTH);
    label->setPosition(getWidth() / 2, getHeight() / 2 + FAIL_MESSAGE_RISE);
    label->setName("special failure");
    addOverlayChild(label);
    // The failure dialog pauses the level; the message still fades.
    getDelayer()
        ->addDelay(FAIL_FADE_AFTER, [label] { label->runAction(engine::FadeOut::create(FAIL_FADE_SECONDS)); })
        ->runOnPause = true;
    getDelayer()->addDelay(FAIL_BLOCK_SECONDS, [this] {
        showFailedDialog();
        if (hero != nullptr) hero->setCollision(true);
    });
}

void LevelBonus::failLater(int textId, bool cancel) {
    // The check points go even if `onSpecialFailed` refuses to act. When it does act, they are
    // gone well before its dialog opens 3 s later.
    getDelayer()->addDelay(FAIL_LATER, [this, textId, cancel] {
        onSpecialFailed(Lang::getInstance()->getText(textId));
        if (cancel) cancelCheckPoint();
    });
}

void LevelBonus::cancelCheckPoint() {
    // The hero gets an empty check point and the level forgets its last one. The markers on the
    // map are hidden and stop colliding, so that he cannot take one again.
    if (hero != nullptr) hero->hitCheckPoint("", 0, 0);
    lastCheckPoint = nullptr;
    for (Entity* e : getEntityList()) {
        if (e->getType() != EntityType::CHECKPOINT) continue;
        e->setVisible(false);
        e->setCollision(false);
    }
}

void LevelBonus::completed() {
    // The phase is tested on both sides of the base call: before it, so that a repeated call
    // records nothing, and after it, because the base returns no result and the phase alone tells
    // whether the completion took place.
    if (phase != LevelPhase::PLAYING) return;
    Level::completed();
    if (phase != LevelPhase::COMPLETED) return;
    // Saved at once: the level's own save came before this record.
    GData* data = GData::getInstance();
    data->setBonusLevelCleared(stageId, bonusId);
    data->flush();
}
