// Texts drawn with the real font stay inside the boxes they belong to, in
// both languages: button titles in their buttons, rule lines and titles in
// their dialog's frame, the credits in their window, shop prices in their
// tags. Each text's drawn pixels are found by drawing the screen with and
// without it (tests/Classes/ui/DrawnBox.h).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/app/Settings.h"
#include "Classes/challenge/RuleDialog.h"
#include "Classes/data/Lang.h"
#include "Classes/map/Market.h"
#include "Classes/map/MarketItem.h"
#include "Classes/ui/DialogBox.h"
#include "Classes/ui/DifficultySelect.h"
#include "Classes/ui/FailedDialog.h"
#include "Classes/ui/GiftDialog.h"
#include "Classes/ui/PauseDialog.h"
#include "Classes/ui/SettingDialog.h"
#include "Classes/ui/SettingDialogCredits.h"
#include "Classes/ui/SuccessDialog.h"
#include "Classes/ui/SuccessDialogDK.h"
#include "engine/draw/ClippingRectangleNode.h"
#include "engine/sprite/Sprite.h"
#include "tests/Classes/ui/DrawnBox.h"
#include "tests/Classes/ui/ScreenFixture.h"

namespace {

using drawn::drawnBox;
using drawn::screenBox;

/// A text and the box its drawing must stay in.
struct Fit {
    std::string what;
    engine::Node* text;
    engine::Rect box;
};

/// The frame of a dialog on the screen: its content size centred on its
/// origin.
engine::Rect frameBox(const engine::Node* dialog) {
    const engine::Size size = dialog->getContentSize();
    const engine::Vec2 low = dialog->convertToWorldSpace(engine::Vec2(-size.width / 2, -size.height / 2));
    const engine::Vec2 high = dialog->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

/// The frame's title plate of a `DialogBox` (the sample frame picture draws
/// it 48 to 388 px from the left edge and 6 to 50 px below the top).
engine::Rect titlePlate(const DialogBox* dialog) {
    const engine::Rect frame = frameBox(dialog);
    return engine::Rect(frame.getMinX() + 48, frame.getMaxY() - 50, 340, 44);
}

/// The frame less its 6 px border.
engine::Rect frameInside(const engine::Node* dialog) {
    const engine::Rect frame = frameBox(dialog);
    return engine::Rect(frame.getMinX() + 6, frame.getMinY() + 6, frame.size.width - 12, frame.size.height - 12);
}

/// The plate's fill in the sample frame picture.
constexpr engine::Color4B PLATE_FILL{222, 200, 150, 255};

void addTitle(std::vector<Fit>* fits, DialogBox* dialog) {
    fits->push_back(
        {"title \"" + dialog->getTitleLabel()->getString() + "\"", dialog->getTitleLabel(), titlePlate(dialog)});
}

void addButton(std::vector<Fit>* fits, engine::ui::Button* button) {
    ASSERT_NE(button, nullptr);
    fits->push_back({"button \"" + button->getTitleText() + "\"", button->getTitleLabel(), screenBox(button)});
}

class TextFitScreenshotTest : public ScreenFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        start(GetParam());
        Lang::getInstance()->setLang(GetParam());
    }

    /// Adds the node at the screen centre of the running screen's overlay.
    template <class T>
    T* show(T* node) {
        node->setPosition(480, 270);
        screen()->addOverlayChild(node);
        return node;
    }

    void expectFits(const std::vector<Fit>& fits) {
        for (const Fit& fit : fits) {
            // A title's plate shows around it: the title sits centred on it.
            const bool title = fit.what.rfind("title", 0) == 0;
            if (title) {
                EXPECT_GT(drawn::pixelsLike(fit.box, PLATE_FILL), 5000) << fit.what << ": the plate under it";
            }
            ASSERT_NE(fit.text, nullptr) << fit.what;
            const engine::Rect ink = drawnBox(fit.text);
            if (ink.size.width <= 0) continue;  // scrolled out of its window
            EXPECT_TRUE(drawn::inside(ink, fit.box))
                << fit.what << " is drawn over " << drawn::describe(ink) << ", outside " << drawn::describe(fit.box);
            if (title) {
                EXPECT_NEAR(ink.getMidX(), fit.box.getMidX(), 3)
                    << fit.what << " is drawn over " << drawn::describe(ink) << ", off the middle of its plate";
            }
        }
    }
};

TEST_P(TextFitScreenshotTest, DialogTitlesAndButtonTitlesStayInTheirPlatesAndButtons) {
    std::vector<Fit> fits;
    PauseDialog* pause = show(PauseDialog::create());
    addTitle(&fits, pause);
    addButton(&fits, pause->getResumeButton());
    addButton(&fits, pause->getQuitButton());
    expectFits(fits);
    pause->removeFromParent();

    fits.clear();
    FailedDialog* failed = show(FailedDialog::create(2, 1, 1, {}, 0, false));
    addTitle(&fits, failed);
    addButton(&fits, failed->getRetryButton());
    addButton(&fits, failed->getQuitButton());
    expectFits(fits);
    failed->removeFromParent();

    fits.clear();
    GiftDialog* gift = show(GiftDialog::create("Food", "images/items_food.png"));
    addTitle(&fits, gift);
    expectFits(fits);
    gift->removeFromParent();

    fits.clear();
    DifficultySelect* chooser = show(DifficultySelect::create(0, 50, 100));
    addTitle(&fits, chooser);
    addButton(&fits, chooser->getOkButton());
    expectFits(fits);
    chooser->removeFromParent();
}

TEST_P(TextFitScreenshotTest, TheRaceRulesStayInsideTheirFrame) {
    for (int seconds : {45, 125}) {
        SCOPED_TRACE(seconds);
        RuleDialog* rules = show(RuleDialog::create(seconds));
        std::vector<Fit> fits;
        addTitle(&fits, rules);
        for (engine::Node* child : rules->getChildren()) {
            auto* label = dynamic_cast<engine::Label*>(child);
            if (label != nullptr && label != rules->getTitleLabel())
                fits.push_back({"rule \"" + label->getString() + "\"", label, frameInside(rules)});
        }
        expectFits(fits);
        rules->removeFromParent();
    }
}

TEST_P(TextFitScreenshotTest, TheSuccessBonusBoxStaysInsideTheDialogAndHoldsItsNumber) {
    SuccessDialog* dialog = show(SuccessDialog::create(10, 50));
    run(3.5f);  // the bonus box has faded in
    engine::Label* amount = drawn::findLabel(dialog, "50");
    ASSERT_NE(amount, nullptr);
    engine::Node* group = amount->getParent();
    engine::Sprite* tag = nullptr;
    for (engine::Node* child : group->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) tag = sprite;
    ASSERT_NE(tag, nullptr);
    std::vector<Fit> fits;
    addTitle(&fits, dialog);
    fits.push_back({"the bonus box", tag, frameInside(dialog)});
    fits.push_back({"the bonus number", amount, screenBox(tag)});
    fits.push_back({"the word Bonus", drawn::findLabel(group, "Bonus"), frameInside(dialog)});
    expectFits(fits);
}

// The success dialog's double-coins offer, slid in beside the dialog: its
// words in its frame, the button's title in the button, "X2" legible on what
// it stands on, and the video picture on the button's left end, clear of its
// title. The failure dialog's continues (by video, for coins) carry their
// picture the same way.
TEST_P(TextFitScreenshotTest, TheOffersHoldTheirTextsAndTheirPictureSitsOnTheButtonClearOfItsTitle) {
    Settings::videoReady = true;
    SuccessDialog* dialog = show(SuccessDialog::create(10, 0));
    run(SuccessDialog::DANCE_AT + 1.5f);  // the offer has slid in
    SuccessDialogDK* offer = dialog->getOffer();
    ASSERT_NE(offer, nullptr);
    drawn::save(testing::TempDir() + "success_offer_" + std::string(GetParam() == 0 ? "en" : "id") + ".png");
    engine::ui::Button* button = offer->getButton();
    ASSERT_NE(button, nullptr);
    std::vector<Fit> fits;
    addTitle(&fits, dialog);
    fits.push_back({"the offer", drawn::findLabel(offer, Lang::getInstance()->getText(SuccessDialogDK::TEXT_OFFER)),
                    frameInside(offer)});
    addButton(&fits, button);
    expectFits(fits);

    engine::Label* x2 = drawn::findLabel(offer, "X2");
    ASSERT_NE(x2, nullptr);
    const engine::Rect x2Ink = drawnBox(x2);
    ASSERT_GT(x2Ink.size.width, 0);
    const engine::Color4B under = drawn::meanUnder(x2, x2Ink);
    EXPECT_GE(drawn::contrast(x2->getTextColor(), under), 3.0f)
        << "\"X2\" on (" << int(under.r) << ", " << int(under.g) << ", " << int(under.b) << ")";

    auto expectPictureBesideTitle = [](engine::ui::Button* button, engine::Node* picture) {
        ASSERT_NE(button, nullptr);
        ASSERT_NE(picture, nullptr);
        const engine::Rect title = drawnBox(button->getTitleLabel());
        const engine::Rect drawnPicture = drawnBox(picture);
        ASSERT_GT(title.size.width, 0);
        ASSERT_GT(drawnPicture.size.width, 0);
        EXPECT_FALSE(drawnPicture.intersectsRect(title))
            << "the picture " << drawn::describe(drawnPicture) << " covers the title " << drawn::describe(title);
        EXPECT_TRUE(screenBox(button).containsPoint(engine::Vec2(drawnPicture.getMidX(), drawnPicture.getMidY())))
            << "the picture " << drawn::describe(drawnPicture) << " is off the button "
            << drawn::describe(screenBox(button));
    };
    {
        SCOPED_TRACE("double coins");
        expectPictureBesideTitle(button, drawn::findPicture(offer, "images/video_icon.png"));
    }
    dialog->removeFromParent();
    for (bool video : {true, false}) {
        SCOPED_TRACE(video ? "continue by video" : "continue for coins");
        Settings::videoReady = video;
        FailedDialog* failed = show(FailedDialog::create(0, 1, 1, {}, 25, true));
        drawn::save(testing::TempDir() + (video ? "continue_by_video_" : "continue_for_coins_") +
                    std::string(GetParam() == 0 ? "en" : "id") + ".png");
        expectPictureBesideTitle(failed->getContinueButton(),
                                 drawn::findPicture(failed, video ? "images/video_icon.png" : "images/coin_retry.png"));
        failed->removeFromParent();
    }
}

TEST_P(TextFitScreenshotTest, SettingsTitleSitsOnItsPlateAndTheCreditsStayInTheirWindow) {
    SettingDialog* dialog = show(SettingDialog::create(604, 448));
    engine::Node* plate = dialog->getChildByName("title plate");
    ASSERT_NE(plate, nullptr);
    engine::Label* title = drawn::findLabel(dialog, "Settings");
    ASSERT_NE(title, nullptr);
    expectFits({{"title \"Settings\"", title, screenBox(plate)}});

    dialog->showSettingCredit();
    SettingDialogCredits* credits = nullptr;
    for (engine::Node* child : dialog->getContent()->getChildren())
        if (auto* c = dynamic_cast<SettingDialogCredits*>(child)) credits = c;
    ASSERT_NE(credits, nullptr);
    engine::Node* window = credits->getContent()->getParent();
    auto* clip = dynamic_cast<engine::ClippingRectangleNode*>(window);
    ASSERT_NE(clip, nullptr) << "the credits scroll inside a clipped window";
    const engine::Rect region = clip->getWorldClippingRegion(clip->getNodeToWorldTransform());
    // Half-way through, lines enter at the bottom and leave at the top.
    for (float seconds : {2.0f, 6.0f}) {
        run(seconds);
        std::vector<Fit> fits;
        for (engine::Node* child : credits->getContent()->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child))
                fits.push_back({"credits line \"" + label->getString() + "\"", label, region});
        expectFits(fits);
    }
}

TEST_P(TextFitScreenshotTest, ShopPricesStayInTheirTagsClearOfTheHelpMarkAndTheNextCard) {
    engine::Node* row = show(engine::Node::create());
    MarketItem* first = MarketItem::create(16, 75);
    MarketItem* second = MarketItem::create(17, 1250);
    second->setPositionX(Market::CARD_SPACING);
    row->addChild(first);
    row->addChild(second);
    for (MarketItem* card : {first, second}) {
        SCOPED_TRACE(card->getPrice());
        const engine::Rect price = drawnBox(card->getPriceLabel());
        const engine::Rect help = drawnBox(card->getHelpLabel());
        EXPECT_TRUE(drawn::inside(price, screenBox(card->getPriceBackground())))
            << "price drawn over " << drawn::describe(price);
        EXPECT_FALSE(price.intersectsRect(help)) << "the \"?\" sits on the price";
    }
    EXPECT_FALSE(screenBox(first->getPriceBackground()).intersectsRect(screenBox(second->getPriceBackground())))
        << "neighbouring price tags overlap";
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, TextFitScreenshotTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param == 0 ? "en" : "id"; });

}  // namespace
