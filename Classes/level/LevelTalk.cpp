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
#include "Classes/objects/GatePWD.h"
#include "Classes/ui/GatePDWDialog.h"
#include "Classes/ui/LanternButton.h"
#include "Classes/ui/LiveIcon.h"
#include "Classes/ui/MissionIcon.h"
#include "Classes/ui/NPC.h"
#include "Classes/ui/NPCDialog.h"
#include "Classes/ui/Newspaper.h"
#include "Classes/ui/ReadNewspaper.h"
#include "Classes/ui/ReadSign.h"
#include "Classes/ui/Sign.h"
#include "Classes/ui/ThinkerScreen.h"
#include "Classes/ui/WaterGunCounter.h"
#include "engine/label/Label.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "engine/scene/Scene.h"
#include "framework/analytics/EventTracker.h"
#include "framework/physics/EntityType.h"

namespace {

// Both limits are exclusive and count to either side: at equal feet height, a hero 99 px away in x
// meets the character and one at 100 px does not.
constexpr float MEET_HEIGHT = 150;
constexpr float MEET_WIDTH = 100;

}  // namespace

void Level::setHudShown(bool shown) {
    engine::Node* hud = getOverlayLayer();
    if (!hud) return;
    if (shown) {
        // Walks the present children instead of the remembered list: a node that has left the HUD
        // meanwhile is then only compared by address and never touched.
        for (engine::Node* child : hud->getChildren()) {
            if (std::find(hudHiddenNodes.begin(), hudHiddenNodes.end(), child) != hudHiddenNodes.end())
                child->setVisible(true);
        }
        hudHiddenNodes.clear();
        return;
    }
    // Panels that may be open stay visible. Null entries do no harm, as they match no child.
    const engine::Node* open[] = {shade, curtain, pleaseWaitNode, signPanel, newspaperPanel, thinkScreen, npcDialog};
    for (engine::Node* child : hud->getChildren()) {
        // A child that is already invisible is not remembered, so showing the HUD again does not
        // reveal something hidden for another reason. A repeated hide adds nothing twice for the
        // same cause.
        if (!child->isVisible() || std::find(std::begin(open), std::end(open), child) != std::end(open)) continue;
        if (child->getLocalZOrder() >= PLEASE_WAIT_Z) continue;
        child->setVisible(false);
        hudHiddenNodes.push_back(child);
    }
}

void Level::setWorldShown(bool shown) {
    if (engine::Node* world = getStage()) world->setVisible(shown);
}

void Level::showThinkScreen(int id, const std::vector<std::string>& texts, const std::vector<std::string>& images) {
    if (thinkScreen) return;
    pauseLevel(false, false, true);
    ThinkerScreen* screen = ThinkerScreen::create(id, getWidth(), getHeight(), texts, images);
    if (!screen) {
        // The level was paused before the screen was made, so a failed creation has to undo the
        // pause.
        resumeLevel();
        return;
    }
    thinkScreen = screen;
    addOverlayChild(screen);
    screen->setCallback([this](engine::Node* node, int code, int) {
        // Only the screen that is currently open may close itself; a late message from an earlier
        // one no longer matches the member.
        if (code != ThinkerScreen::CODE_FINISHED || node != thinkScreen) return;
        hideThinkScreen(static_cast<ThinkerScreen*>(node)->getID());
    });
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
    ReadNewspaper* reader = ReadNewspaper::create(getWidth(), getHeight(), newspaper, [this](int code) {
        if (code == ReadNewspaper::CODE_CLOSED) hideNewspaper();
    });
    if (!reader) {
        resumeLevel();
        return;
    }
    reader->setPosition(getWidth() / 2, getHeight() / 2);
    newspaperPanel = reader;
    // Kept beside the panel because the close code carries no newspaper; `hideNewspaper` hands it
    // to `onAfterRead`.
    readingNewspaper = newspaper;
    addOverlayChild(reader);
    setHudShown(false);
    setWorldShown(false);
}

void Level::removeNPCS() {
    for (Entity* e : getEntityList()) {
        // The entities stay in the world and in `npcs`; being invisible is enough for
        // `checkMeetNPC` to pass over them.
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
        // A hidden character (the village's people at night) is not met.
        if (!npc->isEnable() || !npc->isVisible()) continue;
        if (std::fabs(npc->getBottom() - heroFeet) < MEET_HEIGHT &&
            std::fabs(npc->getPositionX() - heroX) < MEET_WIDTH) {
            // Ends at the first match in list order, so one call meets at most one character even
            // where two stand close together.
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
    // Runs before the dialog is created from the character, so what the hook changes on it is
    // already in place by then.
    if (npc) onBeforeTalking(npc);
    npcDialog = NPCDialog::create(getWidth(), getHeight(), npc, [this](NPCDialog* dialog, int code) {
        // Read before the dialog is closed. On a yes, `hideNPCDialog` runs `onAfterTalking` first
        // and the answer hook follows it.
        NPC* talker = dialog->getNPC();
        if (code == NPCDialog::CODE_ENDED) {
            hideNPCDialog();
        } else if (code == NPCDialog::CODE_YES) {
            hideNPCDialog();
            onAfterTalkingWithAnswer(talker, true);
        }
    });
    // An open pause dialog needs the pause for itself, so the level resumes only without one.
    if (!npcDialog) {
        // No conversation: the talk that paused the level for it is over.
        if (!pauseDialog) resumeLevel();
        return;
    }
    npcDialog->setPosition(getWidth() / 2, getHeight() / 2);
    addOverlayChild(npcDialog);
    setHudShown(false);
    setWorldShown(false);
}

void Level::hideNPCDialog() {
    if (!npcDialog) return;
    NPCDialog* dialog = npcDialog;
    NPC* npc = dialog->getNPC();
    // Cleared before the hooks run, so a nested close returns at the top; the delayed removal
    // works on its own copy of the pointer.
    npcDialog = nullptr;
    DelayerCallbackEntry* entry = getDelayer()->addDelay(0, [this, dialog]() { removeOverlayChild(dialog); });
    // The hook below may pause the level again before the next step; without the flag the closed
    // dialog would then wait in the HUD until the pause ends.
    entry->runOnPause = true;
    resumeLevel();
    onAfterTalking(npc);
    setHudShown(true);
    setWorldShown(true);
}

void Level::readSign(Sign* sign) {
    if (!sign || signPanel) return;
    pauseLevel(false, false, true);
    ReadSign* reader = ReadSign::create(getWidth(), getHeight(), sign, [this](int code) {
        if (code == ReadSign::CODE_CLOSED) hideSign();
    });
    if (!reader) {
        resumeLevel();
        return;
    }
    reader->setPosition(getWidth() / 2, getHeight() / 2);
    signPanel = reader;
    addOverlayChild(reader);
    setHudShown(false);
    setWorldShown(false);
}

void Level::hideSign() {
    resumeLevel();
    setHudShown(true);
    setWorldShown(true);
    // Unlike the NPC dialog, the member stays set until the delayed call, so `readSign` refuses
    // another sign while the old panel is still in the HUD.
    engine::Node* panel = signPanel;
    getDelayer()->addDelay(0, [this, panel]() {
        // Closing twice queues two calls; the first clears the member, and the second finds
        // another value there and leaves the HUD alone.
        if (!panel || signPanel != panel) return;
        removeOverlayChild(panel);
        signPanel = nullptr;
    });
}

void Level::hideNewspaper() {
    resumeLevel();
    setHudShown(true);
    setWorldShown(true);
    engine::Node* panel = newspaperPanel;
    getDelayer()->addDelay(0, [this, panel]() {
        // Same guard as for signs: only the call that still finds its own panel in the member
        // removes it.
        if (!panel || newspaperPanel != panel) return;
        removeOverlayChild(panel);
        newspaperPanel = nullptr;
    });
    // The hook must get the newspaper before the member is cleared.
    onAfterRead(readingNewspaper);
    readingNewspaper = nullptr;
}

void Level::showGatePWDDialog(GatePWD* gate) {
    if (!gate || gateDialog) return;
    pauseLevel(false, false, true);
    // Opens no keypad over a level that did not reach the paused phase. The HUD and the world stay
    // visible behind the keypad, unlike behind a sign.
    if (phase != LevelPhase::PAUSED) return;
    auto* keypad = new GatePDWDialog(getWidth(), getHeight(), gate);
    keypad->setPosition(getWidth() / 2, getHeight() / 2);
    keypad->setCallback([this](engine::Node* node, int code, int) {
        if (code != GatePDWDialog::CODE_DONE || node != gateDialog) return;
        gateDialog = nullptr;
        removeLater(node);
        resumeLevel();
    });
    gateDialog = keypad;
    addOverlayChild(keypad);
}

// Names are compared exactly; of several characters with one name the first in the list wins, and
// an unknown name gives null.
NPC* Level::getNPCByName(const std::string& name) {
    for (NPC* npc : npcs) {
        if (npc->getName() == name) return npc;
    }
    return nullptr;
}

void Level::removeNPC(const std::string& name) {
    // Hidden, not removed: a story map may show the character again.
    if (NPC* npc = getNPCByName(name)) npc->setVisible(false);
}

void Level::checkReadHelp() {
    GData* data = GData::getInstance();
    // Either condition alone switches the help off: the village start completed, or mission 1
    // already completed.
    Settings::useReadHelp = !data->isVillageStartCompleted() && !data->isMissionAlreadyCompleted(1);
}

void Level::setLayerVisible(const std::string& name, bool visible) {
    // Layers whose names start with "top" were moved onto the world layer at build.
    std::vector<engine::Node*> places;
    // Both parents are searched and each layer of that exact name is switched, so a name used
    // twice changes together. An unknown name changes nothing.
    if (tiledMap) places.push_back(tiledMap);
    if (getStage()) places.push_back(getStage());
    for (engine::Node* place : places) {
        for (engine::Node* child : place->getChildren()) {
            auto* layer = dynamic_cast<engine::TMXLayer*>(child);
            if (layer && layer->getLayerName() == name) layer->setVisible(visible);
        }
    }
}
