// The conversation dialog, the sign and newspaper readers, the book and
// the thought screen, shown in a running screen and driven by taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/app/Settings.h"
#include "Classes/app/Util.h"
#include "Classes/ui/Book.h"
#include "Classes/ui/HandHint.h"
#include "Classes/ui/NPC.h"
#include "Classes/ui/NPCDialog.h"
#include "Classes/ui/Newspaper.h"
#include "Classes/ui/Owl.h"
#include "Classes/ui/ReadNewspaper.h"
#include "Classes/ui/ReadSign.h"
#include "Classes/ui/Sign.h"
#include "Classes/ui/Thinker.h"
#include "Classes/ui/ThinkerScreen.h"
#include "engine/audio/AudioEngine.h"
#include "engine/draw/ClippingNode.h"
#include "engine/label/Label.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "framework/audio/MediaMap.h"
#include "tests/framework/ui/UiFixture.h"

namespace {

// The middle of the 960 x 540 screen that the panels are created for.
const engine::Vec2 CENTRE(480, 270);

// Puts a panel on the overlay of a running screen and taps it. The panels' callbacks append to
// `codes`, and sounds are read back from the audio engine's call log, so a test can check how
// often something happened as well as whether it did.
class TalkPanelsTest : public UiFixture {
protected:
    // The old sound map goes before the new one is created, and the log is cleared last so that
    // `played` counts from the start of the test.
    void SetUp() override {
        UiFixture::SetUp();
        Settings::restoreDefaults();
        MediaMap::destroyInstance();
        // No sound map: every key is played as a file of its own name.
        MediaMap::create("sounds", "musics", "no-sound-map.csv");
        engine::AudioEngine::clearCallLog();
    }
    // The settings are static, so a value such as `useReadHelp` set by one test would otherwise
    // reach the next.
    void TearDown() override {
        MediaMap::destroyInstance();
        Settings::restoreDefaults();
    }

    // Counts the log lines that begin with the sound's path. The blank at the end of the prefix
    // keeps "button" from counting a longer key that starts the same way.
    static int played(const std::string& key) {
        const std::string prefix = "play2d sounds/" + key + " ";
        int n = 0;
        for (const std::string& line : engine::AudioEngine::getCallLog()) {
            if (line.rfind(prefix, 0) == 0) ++n;
        }
        return n;
    }
    // The frame after the tap lets its effects take place before the test looks at them.
    void tapAt(const engine::Vec2& at) {
        driver.tap(at);
        driver.step(1, FRAME);
    }
    // A node's position is in its parent's space, so the parent converts it. The assertion leaves
    // this helper only; the calling test goes on.
    void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        tapAt(node->getParent()->convertToWorldSpace(node->getPosition()));
    }
    // The dialog is handed a plain pointer, so callers keep their NPC alive for as long as they
    // tap.
    NPCDialog* talkTo(NPC* npc) {
        NPCDialog* dialog = NPCDialog::create(960, 540, npc, [this](NPCDialog*, int code) { codes.push_back(code); });
        dialog->setPosition(CENTRE);
        screen->getOverlayLayer()->addChild(dialog);
        driver.step(1, FRAME);
        return dialog;
    }
    static std::string text(NPCDialog* dialog) { return dialog->getTextLabel()->getString(); }

    // The reported codes in order. A test with more than one conversation clears it in between.
    std::vector<int> codes;
};

TEST_F(TalkPanelsTest, AConversationShowsALinePerTapAndEndsAfterTheLast) {
    NPC npc("", "villager");
    npc.addTalk("one", "");
    // The text holds a backslash and an "n" as two characters, as a data file would; the dialog
    // turns them into a line break.
    npc.addTalk("two\\nlines", "map.png");
    npc.addTalk("three", "");
    NPCDialog* dialog = talkTo(&npc);
    EXPECT_EQ(text(dialog), "one");       // on screen from the start
    EXPECT_EQ(played("abs-npc.ogg"), 1);
    // Opening has a sound of its own, and the button sound comes with the taps.
    EXPECT_EQ(played("button"), 0);
    ASSERT_NE(dialog->getPortrait(), nullptr);

    tapAt(CENTRE);
    EXPECT_EQ(text(dialog), "two\nlines");
    ASSERT_NE(dialog->getLinePicture(), nullptr);
    EXPECT_FLOAT_EQ(dialog->getLinePicture()->getPositionY(), -NPCDialog::BALLOON_HEIGHT / 2 + 35);
    EXPECT_EQ(played("button"), 1);
    tapAt(CENTRE);
    EXPECT_EQ(text(dialog), "three");
    // The third line names no picture, so the one of the line before must be gone.
    EXPECT_EQ(dialog->getLinePicture(), nullptr);
    EXPECT_TRUE(codes.empty());
    // Three lines take three taps: two to move on and one to end.
    tapAt(CENTRE);
    EXPECT_EQ(codes, std::vector<int>{NPCDialog::CODE_ENDED});
    tapAt(CENTRE);  // still on screen until its owner removes it
    EXPECT_EQ(codes, std::vector<int>{NPCDialog::CODE_ENDED});
}

TEST_F(TalkPanelsTest, TheQuestionIsAnsweredOnceWithYesOrNo) {
    // Each round has its own NPC and dialog, and the dialog is removed at the end so that the next
    // round's taps do not reach it.
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        codes.clear();
        NPC npc("", "villager");
        npc.addTalk("hello", "");
        npc.setQuestion("Help us?", "Yes", "No");
        NPCDialog* dialog = talkTo(&npc);
        tapAt(CENTRE);
        EXPECT_TRUE(dialog->isAsking());
        EXPECT_EQ(text(dialog), "Help us?");
        ASSERT_NE(dialog->getYesButton(), nullptr);
        ASSERT_NE(dialog->getNoButton(), nullptr);
        EXPECT_EQ(dialog->getYesButton()->getTitleText(), "Yes");
        tapAt(CENTRE + engine::Vec2(0, 100));  // the balloon does nothing now
        EXPECT_TRUE(codes.empty());

        engine::ui::Button* answer = yes ? dialog->getYesButton() : dialog->getNoButton();
        tap(answer);
        tap(answer);  // a second press, a toll paid twice
        // The other button is dead too once an answer has been given.
        tap(yes ? dialog->getNoButton() : dialog->getYesButton());
        // "No" reports the same code as a conversation that simply ran out, so the owner cannot
        // tell the two apart.
        EXPECT_EQ(codes, std::vector<int>{yes ? NPCDialog::CODE_YES : NPCDialog::CODE_ENDED});
        dialog->removeFromParent();
    }
}

TEST_F(TalkPanelsTest, AnAlternateSetEndsWithoutTheQuestionAndAnEmptySetAtTheFirstTap) {
    NPC npc("", "villager");
    npc.addTalk("default", "");
    npc.addTalk(2, "later", "");
    npc.setQuestion("Help us?", "Yes", "No");
    // From here the lines stored under 2 are spoken in place of the default ones, and the question
    // is left out although it is set.
    npc.setAlternateId(2);
    NPCDialog* dialog = talkTo(&npc);
    EXPECT_EQ(text(dialog), "later");
    tapAt(CENTRE);
    EXPECT_EQ(codes, std::vector<int>{NPCDialog::CODE_ENDED});
    dialog->removeFromParent();

    codes.clear();
    // No lines at all: the balloon opens empty and still needs one tap to report its end.
    NPC silent("", "villager");
    dialog = talkTo(&silent);
    EXPECT_EQ(text(dialog), "");
    tapAt(CENTRE);
    EXPECT_EQ(codes, std::vector<int>{NPCDialog::CODE_ENDED});
}

TEST_F(TalkPanelsTest, ReplaceStringSkipsWhatItInserted) {
    struct Row {
        std::string text, pattern, replacement, result;
    };
    // In the first row each "a" becomes two and the search goes on behind them, giving six;
    // looking again at inserted text would never end. An empty pattern would match everywhere, so
    // it has to leave the text as it is.
    for (const Row& row : {Row{"aaa", "a", "aa", "aaaaaa"}, Row{"one\\ntwo", "\\n", "\n", "one\ntwo"},
                           Row{"plain", "x", "y", "plain"}, Row{"keep", "", "y", "keep"}}) {
        std::string text = row.text;
        Util::replaceString(text, row.pattern, row.replacement);
        EXPECT_EQ(text, row.result);
    }
}

TEST_F(TalkPanelsTest, TheTalkButtonShowsNearAndGoesAfterTheHeroLeft) {
    auto* npc = new NPC("", "villager");
    screen->getOverlayLayer()->addChild(npc);
    // `new` holds a reference of its own. Giving it up after `addChild` leaves the overlay as the
    // owner; done before, it would destroy the node.
    npc->release();
    npc->meetHero();
    EXPECT_TRUE(npc->getTalkButton()->isVisible());
    npc->update(0.5f);
    EXPECT_TRUE(npc->getTalkButton()->isVisible());
    // The button outlasts 0.5 s without the hero but not 0.7 s, so a short gap between two
    // meetings does not make it flicker.
    npc->update(0.2f);
    EXPECT_FALSE(npc->getTalkButton()->isVisible());
    npc->meetHero();
    // Disabling hides the button at once, without waiting for that time to run out.
    npc->setEnable(false);
    EXPECT_FALSE(npc->getTalkButton()->isVisible());

    auto* sign = new Sign("s", 64, 64);
    screen->getOverlayLayer()->addChild(sign);
    sign->release();
    sign->meetHero();
    EXPECT_TRUE(sign->getButton()->isVisible());
    EXPECT_FLOAT_EQ(sign->getButton()->getPositionY(), Sign::BUTTON_Y);
    // A sign lets go sooner than a villager: 0.31 s is enough here.
    sign->update(0.31f);
    EXPECT_FALSE(sign->getButton()->isVisible());
}

TEST_F(TalkPanelsTest, TheReadHelpHandPointsAtAShownButtonOnly) {
    auto* npc = new NPC("", "villager");
    screen->getOverlayLayer()->addChild(npc);
    npc->release();
    npc->meetHero();
    EXPECT_EQ(npc->getChildByName("hand"), nullptr);  // no read help: no hand
    // Switching off and on hides the button, so the next meeting shows it afresh, this time with
    // read help turned on.
    npc->setEnable(false);
    npc->setEnable(true);

    Settings::useReadHelp = true;
    npc->meetHero();
    auto* hand = dynamic_cast<HandHint*>(npc->getChildByName("hand"));
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getHand()->getOpacity(), 0);
    npc->update(0.01f);  // the first step points at once
    // The hand's place is given relative to the talk button's height, 93 below it.
    EXPECT_EQ(hand->getHand()->getPosition(), engine::Vec2(68, NPC::TALK_BUTTON_Y - 93));
    driver.step(30, FRAME);  // half a second: faded in and moving
    EXPECT_GT(hand->getHand()->getOpacity(), 0);
    npc->setEnable(false);
    EXPECT_EQ(npc->getChildByName("hand"), nullptr);

    auto* spot = new Thinker(1);
    screen->getOverlayLayer()->addChild(spot);
    spot->release();
    spot->meetHero(nullptr);
    EXPECT_NE(spot->getChildByName("hand"), nullptr);
    // The thinking spot drops its hand after the same short time without the hero that hides a
    // sign's button.
    spot->update(0.31f);
    EXPECT_EQ(spot->getChildByName("hand"), nullptr);
}

// A villager is the standing 40 x 96 walking character; a clip rectangle
// takes its skeleton into a clipping node stencilled by that rectangle.
TEST_F(TalkPanelsTest, ACharacterStandsAsAWalkerAndClipsItsSkeleton) {
    auto* npc = new NPC("villager", "villager_face");
    screen->getOverlayLayer()->addChild(npc);
    npc->release();
    EXPECT_EQ(npc->getContentSize(), engine::Size(40, 96));
    EXPECT_FALSE(npc->isAllowCollision());
    EXPECT_TRUE(npc->isAllowStaticCollision());
    EXPECT_EQ(npc->getGravityRatio(), 0);
    engine::Node* skeleton = npc->getSkeleton();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->getParent(), npc);
    // The character's box is centred on its origin, so its lower edge is at -48 and the skeleton
    // stands 6 below that, at -54.
    EXPECT_FLOAT_EQ(skeleton->getPositionY(), -96 / 2 - 6);

    npc->clip(engine::Vec2(0, 20), engine::Size(60, 50));
    engine::ClippingNode* clipper = npc->getClipper();
    ASSERT_NE(clipper, nullptr);
    EXPECT_EQ(clipper->getParent(), npc);
    // The very same skeleton has moved from the character to the clipper; it is not built again.
    EXPECT_EQ(skeleton->getParent(), clipper);
    ASSERT_NE(clipper->getStencil(), nullptr);
    EXPECT_EQ(clipper->getStencil()->getPosition(), engine::Vec2(0, 20));
    EXPECT_EQ(clipper->getStencil()->getContentSize(), engine::Size(60, 50));
    // The rectangle is given by its centre and size but kept by its lower left corner: 0 - 60 / 2
    // = -30 and 20 - 50 / 2 = -5.
    EXPECT_EQ(npc->getClipRect(), engine::Rect(-30, -5, 60, 50));
    // The talk button stays outside the clip.
    EXPECT_EQ(npc->getTalkButton()->getParent(), npc);

    auto* plain = new NPC("", "villager_face");
    screen->getOverlayLayer()->addChild(plain);
    plain->release();
    // Without a skeleton there is nothing to move, yet the clipper is still made and stays empty.
    plain->clip(engine::Vec2(0, 0), engine::Size(10, 10));
    EXPECT_TRUE(plain->isClipped());
    EXPECT_TRUE(plain->getClipper()->getChildren().empty());
}

// The owl's picture rides on its flying body: it keeps its height over the
// "body" bone while the bone bobs.
TEST_F(TalkPanelsTest, TheOwlsCarriedPictureFollowsItsBody) {
    auto* owl = new Owl();
    screen->getOverlayLayer()->addChild(owl);
    owl->release();
    EXPECT_EQ(owl->getIcon(), "owl_icon");
    EXPECT_EQ(owl->getPortraitFile(), "images/owl_icon.png");
    auto* anim = dynamic_cast<spine::SkeletonAnimation*>(owl->getFlyer());
    ASSERT_NE(anim, nullptr);
    EXPECT_FLOAT_EQ(anim->getTimeScale(), Owl::FLY_TIME_SCALE);
    spine::Bone* body = anim->findBone(Owl::CARRY_BONE);
    ASSERT_NE(body, nullptr);

    engine::Sprite* picture = engine::Sprite::create();
    picture->setPositionY(-50);
    owl->bring(picture);
    // Taken after `bring`, so it is the distance the owl itself has to keep.
    const float offset = picture->getPositionY() - body->getY();
    std::vector<float> heights;
    for (int i = 0; i < 6; ++i) {
        driver.step(4, FRAME);
        // Updated after the animation has moved on, so that the picture is compared with the
        // bone's present place and not with that of an earlier frame.
        owl->update(FRAME);
        EXPECT_NEAR(picture->getPositionY() - body->getY(), offset, 0.001f);
        heights.push_back(picture->getPositionY());
    }
    // Without this the test would also pass with a bone that stands still, where a fixed distance
    // proves nothing.
    EXPECT_GT(*std::max_element(heights.begin(), heights.end()) - *std::min_element(heights.begin(), heights.end()), 1)
        << "the body bobs while flying";
}

TEST_F(TalkPanelsTest, TheOwlDropsItsPictureAndRisesAwaySilent) {
    auto* owl = new Owl();
    screen->getOverlayLayer()->addChild(owl);
    owl->release();
    EXPECT_FLOAT_EQ(owl->getTalkButton()->getPositionY(), Owl::OWL_TALK_BUTTON_Y);
    engine::Sprite* picture = engine::Sprite::create();
    owl->bring(picture);
    EXPECT_EQ(picture->getParent(), owl);
    owl->bring(nullptr);
    EXPECT_EQ(owl->getBrought(), nullptr);
    // No frame runs between the drop and this read, as the test holds no reference to the picture.
    EXPECT_EQ(picture->getParent(), nullptr);
    // The button is brought up first, so that leaving really has something to hide.
    owl->meetHero();
    owl->leave();
    EXPECT_EQ(owl->getState(), Owl::STATE_LEAVING);
    EXPECT_EQ(owl->getV(), engine::Vec2(0, Owl::LEAVE_SPEED));
    EXPECT_FALSE(owl->isEnable());
    EXPECT_FALSE(owl->getTalkButton()->isVisible());
}

TEST_F(TalkPanelsTest, ASignReaderShowsTheBoardAndClosesOnceOnATap) {
    Sign sign("s", 64, 64);
    sign.setText("Storeroom");
    sign.setImage("images/map.png");
    ReadSign* reader = ReadSign::create(960, 540, &sign, [this](int code) { codes.push_back(code); });
    reader->setPosition(CENTRE);
    screen->getOverlayLayer()->addChild(reader);
    ASSERT_NE(reader->getTextLabel(), nullptr);
    EXPECT_EQ(reader->getTextLabel()->getString(), "Storeroom");
    EXPECT_FLOAT_EQ(reader->getTextLabel()->getPositionX(), -210 + 16);
    EXPECT_NE(reader->getPicture(), nullptr);
    // A corner far from the board: a tap anywhere on the screen closes the reader. The second tap
    // finds it still there and must add no further code.
    tapAt(engine::Vec2(20, 20));
    tapAt(engine::Vec2(20, 20));
    EXPECT_EQ(codes, std::vector<int>{ReadSign::CODE_CLOSED});

    Sign bare("b", 64, 64);
    // With neither text nor image the reader is built without a label and a picture, and it can be
    // created without a callback.
    ReadSign* empty = ReadSign::create(960, 540, &bare, nullptr);
    EXPECT_EQ(empty->getTextLabel(), nullptr);
    EXPECT_EQ(empty->getPicture(), nullptr);
}

TEST_F(TalkPanelsTest, ANewspaperPageGrowsWithItsArticle) {
    Newspaper headline("n", 64, 64);
    headline.setTitle("Village Daily");
    ReadNewspaper* page = ReadNewspaper::create(960, 540, &headline, [this](int code) { codes.push_back(code); });
    page->setPosition(CENTRE);
    screen->getOverlayLayer()->addChild(page);
    ASSERT_NE(page->getTitleLabel(), nullptr);
    EXPECT_FLOAT_EQ(page->getTitleLabel()->getPositionY(), -45);
    EXPECT_FLOAT_EQ(page->getPaperHeight(), ReadNewspaper::PAPER_HEIGHT);
    EXPECT_EQ(page->getArticleLabel(), nullptr);
    // The page is closed by its button, and a second press reports nothing more.
    tap(page->getCloseButton());
    tap(page->getCloseButton());
    EXPECT_EQ(codes, std::vector<int>{ReadNewspaper::CODE_CLOSED});

    Newspaper long_("l", 64, 64);
    long_.setTitle("News");
    std::string article;
    for (int i = 0; i < 30; ++i) article += "Line " + std::to_string(i) + "\n";
    long_.setContent("  " + article + "  ");
    EXPECT_EQ(long_.getContent().front(), 'L');  // kept without the blanks around it
    ReadNewspaper* grown = ReadNewspaper::create(960, 540, &long_, nullptr);
    ASSERT_NE(grown->getArticleLabel(), nullptr);
    // The label hangs down from its position, so its lower edge is the position less its height.
    const float bottom = grown->getArticleLabel()->getPositionY() - grown->getArticleLabel()->getContentSize().height;
    // Makes sure that the article really is longer than the plain paper; otherwise the growth
    // below would not be tested.
    ASSERT_LT(bottom, -ReadNewspaper::PAPER_HEIGHT);
    // Heights count down from the paper's top at 0, with 20 left under the text: an article ending
    // at -700 needs a paper of 720.
    EXPECT_NEAR(grown->getPaperHeight(), 20 - bottom, 1);
}

TEST_F(TalkPanelsTest, ABookTurnsItsPagesAndReportsAfterTheLast) {
    Book* book = Book::create(600, 500, {"page 1", "page 2", "page 3"});
    book->setCallback([this](engine::Node*, int code, int) { codes.push_back(code); });
    book->setPosition(CENTRE);
    screen->getOverlayLayer()->addChild(book);
    EXPECT_EQ(book->getTextLabel()->getString(), "page 1");
    tap(book->getNextButton());
    EXPECT_EQ(book->getTextLabel()->getString(), "page 2");
    tap(book->getNextButton());
    EXPECT_EQ(book->getTextLabel()->getString(), "page 3");
    EXPECT_TRUE(codes.empty());
    tap(book->getNextButton());
    tap(book->getNextButton());
    // Unlike the talk dialog, the book reports each press after its last page, so its owner has to
    // cope with repeats.
    EXPECT_EQ(codes, (std::vector<int>{Book::CODE_FINISHED, Book::CODE_FINISHED}));
    // Two presses turned a page and two reported the end; all four make the sound.
    EXPECT_EQ(played("button"), 4);
    // Pages count from 0, so 3 is one past the last. It is refused, while going back to 0 works
    // even after the end was reported.
    EXPECT_FALSE(book->showPage(3));
    EXPECT_TRUE(book->showPage(0));
    EXPECT_EQ(book->getTextLabel()->getString(), "page 1");
}

TEST_F(TalkPanelsTest, AThoughtShowsLineByLineAndReportsAfterTheLast) {
    // Lines and pictures go together by position, and an empty name means no picture for that
    // line.
    ThinkerScreen* thought = ThinkerScreen::create(0, 960, 540, {"Hmm.", "A dead end."}, {"face.png", ""});
    thought->setCallback([this](engine::Node*, int code, int) { codes.push_back(code); });
    screen->getOverlayLayer()->addChild(thought);
    EXPECT_EQ(thought->getTextLabel()->getString(), "Hmm.");
    ASSERT_NE(thought->getLinePicture(), nullptr);
    tapAt(CENTRE);
    EXPECT_EQ(thought->getTextLabel()->getString(), "A dead end.");
    EXPECT_EQ(thought->getLinePicture(), nullptr);
    EXPECT_TRUE(codes.empty());
    tapAt(CENTRE);
    EXPECT_EQ(codes, std::vector<int>{ThinkerScreen::CODE_FINISHED});
    engine::Node* head = thought->getHead();
    ASSERT_NE(head, nullptr);
    // The position is copied before the change, and the head is asked for again afterwards,
    // because `changeFace` may put a new node in its place.
    const engine::Vec2 at = head->getPosition();
    thought->changeFace("images/hero_think_sad.png");
    EXPECT_NE(thought->getHead(), nullptr);
    EXPECT_EQ(thought->getHead()->getPosition(), at);
}

}  // namespace
