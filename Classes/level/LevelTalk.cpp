// Talking characters, signs, newspapers, thought screens and the HUD refresh.
#include "Classes/level/Level.h"

#include "Classes/data/GData.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/level/LevelState.h"
#include "Classes/objects/CheckPoint.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

void Level::showThinkScreen(int, const std::vector<std::string>&, const std::vector<std::string>&) {}
void Level::hideThinkScreen(int) {}
void Level::readNewspaper(Newspaper*) {}
void Level::removeNPCS() {}

// --- NPCs, signs, newspapers, thoughts and HUD ---------------------------------------------------------------------

void Level::checkMeetNPC() {}
void Level::onHeroMeetNPC(NPC*) {}
void Level::onNPCTalk(NPC*) {}
void Level::showNPCDialog(NPC*) {}
void Level::hideNPCDialog() {}
void Level::readSign(Sign*) {}
void Level::hideSign() {}
void Level::hideNewspaper() {}
void Level::showGatePWDDialog(GatePWD*) {}
NPC* Level::getNPCByName(const std::string&) { return nullptr; }
void Level::removeNPC(const std::string&) {}
void Level::refreshGUI() {}
void Level::checkReadHelp() {}
void Level::showLanternButton() {}
void Level::hideLanternButton() {}
void Level::showNotification(const std::string&, const std::string&, float) {}
void Level::clearNotification() {}
void Level::setLayerVisible(const std::string&, bool) {}
void Level::setMissionBtnHilite(float) {}
