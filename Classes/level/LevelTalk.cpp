// Talking characters, signs, newspapers and thought screens.
//
// Every reading panel and dialog is read over a paused level: opening pauses
// (without the pause dialog), closing resumes, and the panel leaves the HUD
// on the next delayed call so that the press that closed it ends first.
#include "Classes/level/Level.h"

#include <algorithm>
#include <cmath>

#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/hero/Hero.h"
#include "Classes/map/MissionData.h"
#include "Classes/ui/LanternButton.h"
#include "Classes/ui/LiveIcon.h"
#include "Classes/ui/MissionIcon.h"
#include "Classes/ui/NPC.h"
#include "Classes/ui/NPCDialog.h"
#include "Classes/ui/Newspaper.h"
#include "Classes/ui/Sign.h"
#include "Classes/ui/WaterGunCounter.h"
#include "engine/label/Label.h"
#include "engine/scene/Scene.h"
#include "framework/analytics/EventTracker.h"
#include "framework/physics/EntityType.h"

namespace {

constexpr float MEET_HEIGHT = 150;
constexpr float MEET_WIDTH = 100;

/// A full-screen panel: a black backing of the screen size, named for what it shows.
engine::Node* makePanel(float width, float height, const std::string& name) {
    engine::Node* panel = engine::Node::create();
    panel->setName(name);
    panel->setContentSize(engine::Size(width, height));
    panel->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), width, height));
    return panel;
}

}  // namespace

void Level::setHudShown(bool shown) {
    engine::Node* hud = getOverlayLayer();
    if (!hud) return;
    if (shown) {
        for (engine::Node* child : hud->getChildren()) {
            if (std::find(hudHiddenNodes.begin(), hudHiddenNodes.end(), child) != hudHiddenNodes.end())
                child->setVisible(true);
        }
        hudHiddenNodes.clear();
        return;
    }
    const engine::Node* open[] = {shade, curtain, pleaseWaitNode, signPanel, newspaperPanel, thinkScreen, npcDialog};
    for (engine::Node* child : hud->getChildren()) {
        if (!child->isVisible() || std::find(std::begin(open), std::end(open), child) != std::end(open)) continue;
        if (child->getLocalZOrder() >= PLEASE_WAIT_Z) continue;
        child->setVisible(false);
        hudHiddenNodes.push_back(child);
    }
}

void Level::showThinkScreen(int, const std::vector<std::string>& texts, const std::vector<std::string>&) {
    if (thinkScreen) return;
    pauseLevel(false, false, true);
    thinkScreen = makePanel(getWidth(), getHeight(), texts.empty() ? std::string() : texts.front());
    addOverlayChild(thinkScreen);
}

void Level::hideThinkScreen(int) {
    if (thinkScreen) {
        removeLater(thinkScreen);
        thinkScreen = nullptr;
    }
    resumeLevel();
}

void Level::readNewspaper(Newspaper* newspaper) {
    if (!newspaper || newspaperPanel) return;
    Kerno::EventTracker::getInstance()->trackEvent("read_newspaper_" + newspaper->getTitle(), 1);
    pauseLevel(false, false, true);
    newspaperPanel = makePanel(getWidth(), getHeight(), newspaper->getTitle());
    readingNewspaper = newspaper;
    addOverlayChild(newspaperPanel);
    setHudShown(false);
}

void Level::removeNPCS() {
    for (Entity* e : getEntityList()) {
        if (e->getType() == EntityType::NPC) e->setVisible(false);
    }
    npcsHidden = true;
}

// --- NPCs, signs, newspapers, thoughts and HUD ---------------------------------------------------------------------

void Level::checkMeetNPC() {
    if (!hero) return;
    const float heroFeet = hero->getBottom();
    const float heroX = hero->getPositionX();
    for (NPC* npc : npcs) {
        if (!npc->isEnable()) continue;
        if (std::fabs(npc->getBottom() - heroFeet) < MEET_HEIGHT &&
            std::fabs(npc->getPositionX() - heroX) < MEET_WIDTH) {
            npc->meetHero();
            return;
        }
    }
}

void Level::onHeroMeetNPC(NPC* npc) { npc->meetHero(); }

void Level::onNPCTalk(NPC* npc) {
    pauseLevel(false, false, true);
    showNPCDialog(npc);
}

void Level::showNPCDialog(NPC* npc) {
    if (npcDialog) return;
    onBeforeTalking(npc);
    npcDialog = NPCDialog::create(getWidth(), getHeight(), npc, [this](NPCDialog* dialog, int code) {
        NPC* talker = dialog->getNPC();
        if (code == NPCDialog::CODE_ENDED) {
            hideNPCDialog();
        } else if (code == NPCDialog::CODE_YES) {
            hideNPCDialog();
            onAfterTalkingWithAnswer(talker, true);
        }
    });
    npcDialog->setPosition(getWidth() / 2, getHeight() / 2);
    addOverlayChild(npcDialog);
    setHudShown(false);
}

void Level::hideNPCDialog() {
    if (!npcDialog) return;
    NPCDialog* dialog = npcDialog;
    NPC* npc = dialog->getNPC();
    npcDialog = nullptr;
    DelayerCallbackEntry* entry = getDelayer()->addDelay(0, [this, dialog]() { removeOverlayChild(dialog); });
    entry->runOnPause = true;
    resumeLevel();
    onAfterTalking(npc);
    setHudShown(true);
}

void Level::readSign(Sign* sign) {
    if (!sign || signPanel) return;
    pauseLevel(false, false, true);
    signPanel = makePanel(getWidth(), getHeight(), sign->getName());
    addOverlayChild(signPanel);
    setHudShown(false);
}

void Level::hideSign() {
    resumeLevel();
    setHudShown(true);
    engine::Node* panel = signPanel;
    getDelayer()->addDelay(0, [this, panel]() {
        if (!panel || signPanel != panel) return;
        removeOverlayChild(panel);
        signPanel = nullptr;
    });
}

void Level::hideNewspaper() {
    resumeLevel();
    setHudShown(true);
    engine::Node* panel = newspaperPanel;
    getDelayer()->addDelay(0, [this, panel]() {
        if (!panel || newspaperPanel != panel) return;
        removeOverlayChild(panel);
        newspaperPanel = nullptr;
    });
    onAfterRead(readingNewspaper);
    readingNewspaper = nullptr;
}

void Level::showGatePWDDialog(GatePWD*) {}

NPC* Level::getNPCByName(const std::string& name) {
    for (NPC* npc : npcs) {
        if (npc->getName() == name) return npc;
    }
    return nullptr;
}

void Level::removeNPC(const std::string& name) {
    if (NPC* npc = getNPCByName(name)) {
        npcs.erase(std::remove(npcs.begin(), npcs.end(), npc), npcs.end());
        removeEntity(npc, true);
    }
}

void Level::checkReadHelp() {
    GData* data = GData::getInstance();
    Settings::useReadHelp = !data->isVillageStartCompleted() && !data->isMissionAlreadyCompleted(1);
}

void Level::setLayerVisible(const std::string&, bool) {}
