/*
 * Assembles the whole completion panel in one factory: the shared mission frame first, then a
 * light inner panel, and on top of it the icon with its tick, the mission title and the reward
 * caption. Coordinates are measured from the dialog's centre, so the left edge is -WIDTH / 2 and
 * the top is HEIGHT / 2. The title is looked up by id while the panel is built and is not
 * refreshed later.
 */
#include "Classes/ui/MissionCompleted.h"

#include "Classes/data/Lang.h"
#include "Classes/map/MissionData.h"
#include "Classes/ui/ItemCounter.h"
#include "Classes/ui/NewMissionDialog.h"
#include "engine/label/Label.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"

namespace {
constexpr float PANEL_INSET = 15;
constexpr float PANEL_FROM_TOP = 57;
constexpr float PANEL_HEIGHT = 180;
constexpr float PANEL_TRIM = 32;
constexpr float ICON_X = 32;
constexpr float ICON_BOX = 72;
constexpr float TEXT_GAP = 12;
constexpr float TITLE_X = 125;
constexpr float TEXT_SIZE = 28;
const engine::Color4B PANEL_COLOUR(228, 224, 203, 255);
const engine::Color4B BLACK(0, 0, 0, 255);
}  // namespace

MissionCompleted* MissionCompleted::create(int id) {
    auto* dialog = new MissionCompleted();
    dialog->init();
    dialog->autorelease();
    dialog->id_ = id;
    const float w = WIDTH;
    const float h = HEIGHT;
    const int lang = Lang::getInstance()->getLang();
    NewMissionDialog::addPanel(dialog, lang == 1 ? "Misi Selesai" : "Completed", w, h);

    // With a height of 252 the inner panel runs from 126 - 57 - 180 = -111 up to 69; the icon and
    // title hang from its top and the caption stands on its bottom.
    const float bottom = h / 2 - PANEL_FROM_TOP - PANEL_HEIGHT;
    const float top = bottom + PANEL_HEIGHT;
    auto* panel = engine::LayerColor::create(PANEL_COLOUR, w - PANEL_TRIM, PANEL_HEIGHT);
    // The panel is 603 - 32 = 571 wide and starts 15 from the left edge, which leaves 17 at the
    // right.
    panel->setPosition(-w / 2 + PANEL_INSET, bottom);
    dialog->addChild(panel);

    engine::Sprite* icon = engine::Sprite::create("images/mission_icon.png");
    icon->setContentSize(engine::Size(ICON_BOX, ICON_BOX));
    icon->setAnchorPoint(engine::Vec2(0, 1));
    icon->setPosition(-w / 2 + ICON_X, top - TEXT_GAP);
    dialog->addChild(icon);
    engine::Sprite* tick = engine::Sprite::create("images/mission_tick.png");
    // The icon is anchored at its top-left corner, so half a box right and half a box down is its
    // middle: from (-269.5, 57) to (-233.5, 21).
    tick->setPosition(icon->getPositionX() + ICON_BOX / 2, icon->getPositionY() - ICON_BOX / 2);
    dialog->addChild(tick);

    // The lookup can give null for an id; the title is then left empty and the rest of the panel
    // is still built.
    const MissionDataEntry* entry = MissionData::getInstance()->get(id);
    engine::Label* title =
        engine::Label::createWithTTF(entry != nullptr ? entry->getTitle(lang) : "", ItemCounter::FONT, TEXT_SIZE);
    title->setTextColor(BLACK);
    title->setAnchorPoint(engine::Vec2(0, 1));
    title->setPosition(-w / 2 + TITLE_X, top - TEXT_GAP);
    dialog->addChild(title);
    engine::Label* reward = engine::Label::createWithTTF("Reward : ", ItemCounter::FONT, TEXT_SIZE);
    reward->setTextColor(BLACK);
    reward->setAnchorPoint(engine::Vec2(0, 0));
    reward->setPosition(-w / 2 + ICON_X, bottom + TEXT_GAP);
    dialog->addChild(reward);
    return dialog;
}
