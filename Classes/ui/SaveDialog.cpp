/*
 * Builds one of two forms, chosen once by the signed-in flag, and reports each button as a code.
 * The signed-in form moves between waiting and summary: ready() asks for the texts,
 * onGoogleGameLoaded replaces the waiting label with a summary, and a save hides that and waits
 * again. Summary nodes are held in members that are null while absent, so clearing works at any
 * time.
 */
#include "Classes/ui/SaveDialog.h"

#include <vector>

#include "Classes/app/Settings.h"
#include "Classes/app/Util.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"

namespace {

constexpr const char* FONT = "fonts/Loosey Sans.otf";
const engine::Color4B BLACK(0, 0, 0, 255);
const engine::Color4B TEXT_COLOUR(49, 54, 35, 255);
constexpr float SIGN_IN_BELOW_MIDDLE = 40;
constexpr float SIGN_IN_TEXT_Y = -55;
constexpr float SIGN_IN_TEXT_WIDTH = 300;
constexpr float TEXT_SIZE = 24;
const engine::Size SIGN_OUT_SIZE(158, 45);
constexpr float SIGN_OUT_ABOVE_BOTTOM = 50;
constexpr float STAGE_SIZE = 30;
constexpr float INFO_SIZE = 20;
constexpr float GAP = 20;
constexpr float LOAD_BELOW_INFO = 40;

engine::Label* makeLabel(const std::string& text, float size, const engine::Color4B& colour) {
    engine::Label* label = engine::Label::createWithTTF(text, FONT, size);
    label->setTextColor(colour);
    return label;
}

/// "stage-level" as two decimal numbers; false for any other shape.
bool readSummary(const std::string& summary, int* stage, int* level) {
    const std::vector<std::string> pieces = Util::splitAll(summary, '-');
    // "3-4" gives stage 3 and level 4, while "3" and "3-4-5" fail. Reading stops at the first
    // failure, so the two numbers count only when this returns true.
    return pieces.size() == 2 && Util::readDecimal(pieces[0], stage) && Util::readDecimal(pieces[1], level);
}

// Takes the pointer by reference, so the member itself becomes null and a second removal does
// nothing.
template <class T>
void removeNode(T*& node) {
    if (node) node->removeFromParent();
    node = nullptr;
}

}  // namespace

SaveDialog* SaveDialog::create(float width, float height, bool signedIn) {
    auto* panel = new SaveDialog();
    if (!panel->initPanel(width, height, signedIn)) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool SaveDialog::initPanel(float width, float height, bool signedIn) {
    if (!init()) return false;
    setContentSize(engine::Size(width, height));
    setAnchorPoint(engine::Vec2(0, 0));
    signedIn_ = signedIn;
    // Nothing is reported while building, as the callback isn't installed yet; ready() does that
    // later.
    if (signedIn_) {
        buildSignedIn();
    } else {
        buildSignedOut();
    }
    return true;
}

void SaveDialog::buildSignedOut() {
    const float w = getContentSize().width, h = getContentSize().height;
    signInButton_ = engine::ui::Button::create("images/g_btn.png", "images/g_btn_down.png");
    signInButton_->setName("sign in");
    // y 0 is the panel's top, so a height of 300 puts the button at -190, 40 px below the middle.
    signInButton_->setPosition(engine::Vec2(w / 2, -h / 2 - SIGN_IN_BELOW_MIDDLE));
    signInButton_->addClickEventListener([this](engine::Ref*) {
        // Switched off before the report, so a second tap can't send the code again. The panel
        // never switches it back on.
        signInButton_->setTouchEnabled(false);
        call(CODE_SIGN_IN, 0);
    });
    addChild(signInButton_);
    const bool indonesian = Lang::getInstance()->getLang() == 1;
    engine::Label* text = makeLabel(
        indonesian ? "Simpan progres kamu di Google Cloud" : "Save your progress on Google Cloud by signing in",
        TEXT_SIZE, BLACK);
    text->setWidth(SIGN_IN_TEXT_WIDTH);
    text->setAlignment(engine::TextHAlignment::CENTER);
    text->setPosition(w / 2, SIGN_IN_TEXT_Y);
    addChild(text);
}

void SaveDialog::buildSignedIn() {
    const float w = getContentSize().width, h = getContentSize().height;
    signOutButton_ = Settings::createButton5("Sign Out");
    signOutButton_->setName("sign out");
    signOutButton_->setContentSize(SIGN_OUT_SIZE);
    signOutButton_->setPosition(engine::Vec2(w / 2 - BUTTON_SPREAD, SIGN_OUT_ABOVE_BOTTOM - h));
    // Stays hidden until the first texts arrive.
    signOutButton_->setVisible(false);
    signOutButton_->addClickEventListener([this](engine::Ref*) {
        signOutButton_->setTouchEnabled(false);
        call(CODE_SIGN_OUT, 0);
    });
    addChild(signOutButton_);
    waitingLabel_ = addWaitingLabel();
}

engine::Label* SaveDialog::addWaitingLabel() {
    engine::Label* label = makeLabel("..please wait..", TEXT_SIZE, BLACK);
    label->setName("waiting");
    label->setPosition(getContentSize().width / 2, WAITING_Y);
    addChild(label);
    return label;
}

void SaveDialog::ready() {
    if (signedIn_) call(CODE_SUMMARY_WANTED, 0);
}

std::string SaveDialog::stageText(int stage, int level) {
    const bool indonesian = Lang::getInstance()->getLang() == 1;
    const std::string name = Settings::getStageName(stage);
    std::string text = name + ", Level " + Util::to_string(level);
    // The later cases override the earlier ones: stage 8 shows only its name, but its level 11
    // still gets the boss text from below.
    if (stage == NAMED_ALONE_STAGE) text = name;
    // Level 1 of the forest stage returns from here in either case: with its own name up to phase
    // 9, afterwards with the usual "name, Level 1".
    if (stage == FOREST_STAGE && level == 1) {
        if (GData::getInstance()->getPhase() <= FOREST_LAST_PHASE)
            text = indonesian ? "Hutan Misterius" : "Mysterious Forrest";
        return text;
    }
    if (level == BOSS_LEVEL) text = name + (indonesian ? ", Level Bos" : ", Boss Level");
    return text;
}

void SaveDialog::onGoogleGameLoaded(const std::string& summary, const std::string&, const std::string& info) {
    // The signed-out form has no sign-out button to place the summary by.
    if (!signedIn_) return;
    signOutButton_->setVisible(true);
    // The waiting label goes even if the summary turns out unreadable, so the panel doesn't wait
    // forever.
    removeNode(waitingLabel_);
    clearSummary();
    int stage = 0, level = 0;
    // A stage of 0 counts as no summary: only the sign-out button is left on the panel.
    if (!readSummary(summary, &stage, &level) || stage == 0) return;
    showSummary(stage, level, info);
}

void SaveDialog::clearSummary() {
    removeNode(stageLabel_);
    removeNode(cloudPicture_);
    removeNode(infoLabel_);
    removeNode(loadButton_);
    removeNode(saveButton_);
    // An earlier summary may have centred the button; this puts it back to the left.
    signOutButton_->setPositionX(getContentSize().width / 2 - BUTTON_SPREAD);
}

void SaveDialog::showSummary(int stage, int level, const std::string& info) {
    const float w = getContentSize().width;
    stageLabel_ = makeLabel(stageText(stage, level), STAGE_SIZE, TEXT_COLOUR);
    stageLabel_->setName("stage");
    stageLabel_->setPosition(w / 2, STAGE_LABEL_Y);
    addChild(stageLabel_);
    cloudPicture_ = engine::Sprite::create("images/save_cloud.png");
    const float cloudHeight = cloudPicture_->getContentSize().height;
    // Each part hangs below the one before. With a cloud 80 high its centre is at -70, its bottom
    // at -110 and the info text at -130.
    cloudPicture_->setPosition(stageLabel_->getPosition() + engine::Vec2(0, -cloudHeight / 2 - GAP));
    addChild(cloudPicture_);
    infoLabel_ = makeLabel(info, INFO_SIZE, TEXT_COLOUR);
    infoLabel_->setName("info");
    infoLabel_->setPosition(w / 2, cloudPicture_->getBoundingBox().getMinY() - GAP);
    addChild(infoLabel_);

    int localStage = 0, localLevel = 0;
    GData* data = GData::getInstance();
    data->getPlayProgress(&localStage, &localLevel);
    const int next = data->getStageProgress(localStage);
    // The cloud is ahead on a later stage, or on the same stage past the local progress there.
    // With local stage 3 at progress 5, 3-6 and 4-1 are ahead, but 3-5 isn't.
    const bool cloudAhead = stage > localStage || (stage == localStage && level > next);
    if (cloudAhead) {
        loadButton_ = engine::ui::Button::create("images/load_btn.png", "images/load_btn_down.png");
        loadButton_->setName("load");
        // Placed under the info label's real bottom edge, so an info text of several lines pushes
        // it down.
        loadButton_->setPosition(engine::Vec2(w / 2, infoLabel_->getBoundingBox().getMinY() - LOAD_BELOW_INFO));
        loadButton_->addClickEventListener([this](engine::Ref*) {
            loadButton_->setTouchEnabled(false);
            call(CODE_LOAD, 0);
        });
        addChild(loadButton_);
    }
    // Created in both cases and only hidden when the cloud is ahead, so after a shown summary
    // saveButton_ isn't null, while loadButton_ may be.
    saveButton_ = engine::ui::Button::create("images/save_btn.png", "images/save_btn_down.png");
    saveButton_->setName("save");
    saveButton_->setPosition(engine::Vec2(w / 2 + BUTTON_SPREAD, signOutButton_->getPositionY()));
    saveButton_->addClickEventListener([this](engine::Ref*) {
        saveButton_->setTouchEnabled(false);
        manualSave();
    });
    addChild(saveButton_);
    if (cloudAhead) {
        saveButton_->setVisible(false);
        // With the save button hidden, the sign-out button takes the centre.
        signOutButton_->setPositionX(w / 2);
    }
}

void SaveDialog::manualSave() {
    for (engine::Node* node : std::initializer_list<engine::Node*>{infoLabel_, stageLabel_, cloudPicture_,
                                                                   signOutButton_, saveButton_, loadButton_}) {
        // Hidden, not removed: this runs inside the save button's own click listener, so the
        // button must outlive the call. The next arrival of texts removes the summary nodes and
        // shows the sign-out button again. loadButton_ is null unless the cloud was ahead.
        if (node) node->setVisible(false);
    }
    // The arrival that showed the save button has already removed the old label, so the pointer
    // overwritten here is null.
    waitingLabel_ = addWaitingLabel();
    call(CODE_SAVE, 0);
}
