/*
 * Stacks a background, a pole, a board and the sign's own text and picture around the middle of
 * the area. A touch area over all of it turns a click into close(), which passes the closing code
 * to the callback a single time.
 */
#include "Classes/ui/ReadSign.h"

#include "Classes/ui/Sign.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "framework/ui/InvButton.h"

namespace {

const engine::Rect BACK_CENTRE(4, 4, 8, 8);
const engine::Rect POLE_CENTRE(5, 5, 8, 8);
const engine::Size POLE_SIZE(47, 450);
constexpr float POLE_SINK = 6;
const engine::Rect BOARD_CENTRE(16, 16, 8, 8);
const engine::Color4B TEXT_COLOUR(127, 61, 0, 255);

}  // namespace

ReadSign* ReadSign::create(float width, float height, Sign* sign, Callback callback) {
    auto* reader = new ReadSign();
    if (!reader->initReader(width, height, sign, std::move(callback))) {
        // Not autoreleased yet, so a failed reader is deleted by hand.
        delete reader;
        return nullptr;
    }
    reader->autorelease();
    return reader;
}

bool ReadSign::initReader(float width, float height, Sign* sign, Callback callback) {
    if (!init()) return false;
    setContentSize(engine::Size(width, height));
    setAnchorPoint(engine::Vec2(0, 0));
    callback_ = std::move(callback);
    if (auto* back = engine::Scale9Sprite::create(BACK_CENTRE, "images/npc_dialog_bg.png")) {
        back->setContentSize(engine::Size(width, height));
        addChild(back);
    }
    if (auto* pole = engine::Scale9Sprite::create(POLE_CENTRE, "images/sign_pole.png")) {
        pole->setContentSize(POLE_SIZE);
        pole->setAnchorPoint(engine::Vec2(0.5f, 0));
        // The pole stands on its bottom edge, 6 px below the area: with a height of 480 it runs
        // from -246 up to 204.
        pole->setPositionY(-height / 2 - POLE_SINK);
        addChild(pole);
    }
    if (auto* board = engine::Scale9Sprite::create(BOARD_CENTRE, "images/sign.png")) {
        board->setName("board");
        board->setContentSize(engine::Size(BOARD_WIDTH, BOARD_HEIGHT));
        // Added after the pole at the same z, so the board covers it.
        addChild(board);
    }
    // A null sign, or one without text and picture, still gives an empty board that can be closed.
    if (sign && !sign->getText().empty()) {
        text_ = engine::Label::createWithTTF(sign->getText(), "fonts/Loosey Sans.otf", TEXT_SIZE);
        if (text_) {
            text_->setName("text");
            text_->setDimensions(BOARD_WIDTH - 2 * BOARD_INSET, 0);
            text_->setTextColor(TEXT_COLOUR);
            text_->setAnchorPoint(engine::Vec2(0, 1));
            // The top left corner of the text lies at (-194, 114), 16 px inside the board, and
            // lines wrap at 388 px.
            text_->setPosition(-BOARD_WIDTH / 2 + BOARD_INSET, BOARD_HEIGHT / 2 - BOARD_INSET);
            addChild(text_, 1);
        }
    }
    if (sign && !sign->getImage().empty()) {
        if (engine::Sprite* picture = engine::Sprite::create(sign->getImage())) {
            picture->setName("picture");
            // Shares the text's z but is added later, so it is drawn over the text where they
            // overlap.
            addChild(picture, 1);
            picture_ = picture;
        }
    }
    if (InvButton* area = InvButton::create(width, height, false)) {
        area->setListener([this](int code) {
            // The area may report other codes; only a finished click closes the reader.
            if (code == InvButton::CLICKED) close();
        });
        addChild(area, 2);
    }
    return true;
}

void ReadSign::close() {
    // Once: the owner removes the panel a frame later, taps meanwhile count for nothing.
    if (closed_) return;
    // Set before the callback, so a close() called from inside it returns at once.
    closed_ = true;
    if (callback_) callback_(CODE_CLOSED);
}
