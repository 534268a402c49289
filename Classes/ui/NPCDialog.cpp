/*
 * Plays a character's talk over the whole screen. create() builds the fixed parts, onEnter() shows
 * the first line, and each tap goes through next() to showNext(), which walks line_ through the
 * current talk set and then asks the question or reports the end. asking_ holds back taps while an
 * answer is awaited, and done_ does so after report(). The lines are read from the NPC at each
 * step through a plain pointer, so the NPC must outlive the talk.
 */
#include "Classes/ui/NPCDialog.h"

#include "Classes/app/Picture.h"
#include "Classes/app/Settings.h"
#include "Classes/app/Util.h"
#include "Classes/ui/NPC.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "framework/audio/MediaMap.h"
#include "framework/ui/InvButton.h"
#include "framework/ui/LayerBlock.h"

namespace {

const engine::Color4B BACKDROP(49, 57, 73, 255);
const engine::Color4B TEXT_COLOUR(17, 55, 57, 255);
const engine::Rect BALLOON_CENTRE(93, 51, 4, 4);
/// The answer buttons' centres: yes 160 px in from the balloon's right edge,
/// no 120 px in from its left, both 50 px above its bottom.
constexpr float YES_X = NPCDialog::BALLOON_WIDTH / 2 - 160;
constexpr float NO_X = -NPCDialog::BALLOON_WIDTH / 2 + 120;
// In numbers: yes at x = 309 - 160 = 149, no at x = -309 + 120 = -189, both at y = -165 + 50 =
// -115.
constexpr float ANSWER_Y = -NPCDialog::BALLOON_HEIGHT / 2 + 50;
constexpr int TEXT_Z = 2;
/// A missing portrait shows its named box this big, px.
const engine::Size PORTRAIT_BOX(128, 128);
// Above the full-screen tap area, which sits at 1, so that the answer buttons get their own
// clicks.
constexpr int BUTTON_Z = 3;

void playSound(const char* key) {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(key, 1, 0);
}

}  // namespace

NPCDialog* NPCDialog::create(float width, float height, NPC* npc, Callback callback) {
    if (!npc) return nullptr;
    auto* dialog = new NPCDialog();
    if (!dialog->initDialog(width, height, npc, std::move(callback))) {
        // Not autoreleased yet, so after a failed setup nothing else would free it.
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool NPCDialog::initDialog(float width, float height, NPC* npc, Callback callback) {
    if (!init()) return false;
    setContentSize(engine::Size(width, height));
    // Children are placed around the origin, the screen's centre.
    setAnchorPoint(engine::Vec2(0, 0));
    npc_ = npc;
    callback_ = std::move(callback);

    if (LayerBlock* backdrop = LayerBlock::create(BACKDROP)) {
        backdrop->setContentSize(engine::Size(width, height));
        backdrop->setPosition(-width / 2, -height / 2);
        addChild(backdrop);
    }
    balloon_ = engine::Scale9Sprite::create(BALLOON_CENTRE, "images/hero_dialog_baloon.png");
    if (balloon_) {
        balloon_->setName("balloon");
        balloon_->setContentSize(engine::Size(BALLOON_WIDTH, BALLOON_HEIGHT));
        // Mirrors the balloon alone; the text and pictures are children of the dialog, so they are
        // not flipped.
        balloon_->setScaleX(-1);
        addChild(balloon_);
    }
    if (npc_) {
        if (engine::Sprite* portrait = Picture::file(npc_->getPortraitFile(), PORTRAIT_BOX)) {
            const engine::Size size = portrait->getContentSize();
            portrait->setName("portrait");
            // Right of the balloon with the tops level: a 128 px portrait is centred at x = 309 +
            // 64 + 20 = 393, y = 165 - 64 = 101.
            portrait->setPosition(BALLOON_WIDTH / 2 + size.width / 2 + PORTRAIT_GAP,
                                  BALLOON_HEIGHT / 2 - size.height / 2);
            addChild(portrait);
            portrait_ = portrait;
        }
    }
    text_ = engine::Label::createWithTTF("", FONT, TEXT_SIZE);
    if (text_) {
        // Anchored at its top with a free height, so longer text grows downwards from y = 165 - 35
        // = 130.
        text_->setAnchorPoint(engine::Vec2(0.5f, 1));
        text_->setDimensions(TEXT_WIDTH, 0);
        text_->setHorizontalAlignment(engine::TextHAlignment::CENTER);
        text_->setTextColor(TEXT_COLOUR);
        text_->setPosition(-TEXT_LEFT, BALLOON_HEIGHT / 2 - TEXT_BELOW_TOP);
        addChild(text_, TEXT_Z);
    }
    if (InvButton* area = InvButton::create(width, height, false)) {
        area->setListener([this](int code) {
            // next() makes the same checks; testing here also keeps the click sound from playing
            // for an ignored tap.
            if (code != InvButton::CLICKED || asking_ || done_) return;
            next();
            playSound("button");
        });
        addChild(area, 1);
    }
    return true;
}

void NPCDialog::onEnter() {
    engine::Node::onEnter();
    // The first line is on screen from the start.
    if (!started_) {
        // Keeps a second onEnter() from moving on a line. When there are no lines nothing is shown
        // here, and the first tap leads to the question or the end.
        started_ = true;
        if (npc_ && !npc_->getTalks().empty()) showNext();
    }
}

void NPCDialog::next() {
    if (done_ || asking_) return;
    started_ = true;
    showNext();
}

void NPCDialog::removePicture() {
    if (!picture_) return;
    removeChild(picture_, true);
    picture_ = nullptr;
}

void NPCDialog::showNext() {
    if (done_ || asking_) return;
    const size_t lines = npc_ ? npc_->getTalks().size() : 0;
    if (line_ < lines) {
        playSound("abs-npc.ogg");
        const NPC::Talk& talk = npc_->getTalks()[line_];
        std::string text = talk.text;
        // Lines carry a break as a backslash and an n. It is replaced in a copy, so the stored
        // line stays as it was.
        Util::replaceString(text, "\\n", "\n");
        if (text_) text_->setString(text);
        // Done for each line, so one without a picture clears the picture before it.
        removePicture();
        if (!talk.img.empty()) {
            if (engine::Sprite* picture = engine::Sprite::create("images/" + talk.img)) {
                picture->setName("picture");
                picture->setAnchorPoint(engine::Vec2(0.5f, 0));
                picture->setPosition(0, -BALLOON_HEIGHT / 2 + PICTURE_ABOVE_BOTTOM);
                addChild(picture, TEXT_Z);
                picture_ = picture;
            }
        }
        ++line_;
        return;
    }
    if (showQuestion()) {
        // answer() does nothing unless this is set, and next() does nothing while it is.
        asking_ = true;
        return;
    }
    report(CODE_ENDED);
}

bool NPCDialog::showQuestion() {
    std::string question, yes, no;
    if (!npc_ || !npc_->getQuestion(question, yes, no)) return false;
    removePicture();
    // An empty question counts as none, so showNext() ends the talk instead.
    if (question.empty()) return false;
    if (text_) text_->setString(question);
    yes_ = Settings::createButton3(yes);
    if (yes_) {
        yes_->setName("yes");
        yes_->setPosition(engine::Vec2(YES_X, ANSWER_Y));
        yes_->addClickEventListener([this](engine::Ref*) { answer(true); });
        addChild(yes_, BUTTON_Z);
    }
    no_ = Settings::createButton2(no);
    if (no_) {
        no_->setName("no");
        no_->setPosition(engine::Vec2(NO_X, ANSWER_Y));
        no_->addClickEventListener([this](engine::Ref*) { answer(false); });
        addChild(no_, BUTTON_Z);
    }
    return true;
}

void NPCDialog::answer(bool yes) {
    if (done_ || !asking_) return;
    asking_ = false;
    // "No" gives the same code as a talk without a question, so the owner cannot tell the two
    // apart.
    report(yes ? CODE_YES : CODE_ENDED);
}

void NPCDialog::report(int code) {
    // Once only: a toll or a purchase behind the answer must not run twice
    // while the owner has not removed the dialog yet.
    done_ = true;
    if (yes_) yes_->setTouchEnabled(false);
    if (no_) no_->setTouchEnabled(false);
    // done_ is already set here, so a call to next() or answer() from inside the callback returns
    // at once.
    if (callback_) callback_(this, code);
}
