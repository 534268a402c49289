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
            if (fit.what.rfind("title", 0) == 0)
                EXPECT_GT(drawn::pixelsLike(fit.box, PLATE_FILL), 5000) << fit.what << ": the plate under it";
            ASSERT_NE(fit.text, nullptr) << fit.what;
            const engine::Rect ink = drawnBox(fit.text);
            if (ink.size.width <= 0) continue;  // scrolled out of its window
            EXPECT_TRUE(drawn::inside(ink, fit.box))
                << fit.what << " is drawn over " << drawn::describe(ink) << ", outside " << drawn::describe(fit.box);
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
