/*
 * Adds the sale of the cat dictionary to a castle map. The owl's talk depends on the coin balance,
 * a yes leads to buyDictionary(), and owning the dictionary puts the cat on talk 1, the one whose
 * end opens mission 17.
 */
#include "Classes/story/Level61.h"

#include <algorithm>

#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/story/StoryKit.h"
#include "Classes/ui/CoinCounter.h"
#include "Classes/ui/Owl.h"
#include "framework/audio/MediaMap.h"

Level61::Level61(const LevelConfig& config) : LevelCastle(config) {}

void Level61::build() {
    LevelCastle::build();
    if (getEquipment(Equipment::TYPE_CAT_DICTIONARY)) {
        if (NPC* owl = StoryKit::findNPC(this, "owl_dict")) owl->setVisible(false);
        if (NPC* cat = StoryKit::findNPC(this, "cat1")) cat->setAlternateId(1);
    }
    dictionaryPrice = Settings::debug ? DEBUG_PRICE : PRICE;
}

void Level61::onBeforeTalking(NPC* npc) {
    LevelCastle::onBeforeTalking(npc);
    // Chosen anew before each talk, as the balance changes during play: at a price of 750, 749
    // coins give talk 1 and exactly 750 give -1.
    if (npc && npc->getName() == "owl_dict") npc->setAlternateId(coinBalance < dictionaryPrice ? 1 : -1);
}

void Level61::onAfterTalkingWithAnswer(NPC* npc, bool yes) {
    LevelCastle::onAfterTalkingWithAnswer(npc, yes);
    if (yes && npc && npc->getName() == "owl_dict") buyDictionary(npc);
}

void Level61::buyDictionary(NPC* npc) {
    // One sale: the owl is gone once the dictionary is owned.
    // The spend stores the balance at once, so that a flush before the map
    // ends cannot give the dictionary for free.
    if (getEquipment(Equipment::TYPE_CAT_DICTIONARY) || !spendCoins(dictionaryPrice)) return;
    // The cast decides only whether the owl flies off; the coins are already spent, so the sale
    // goes on either way.
    if (auto* owl = dynamic_cast<Owl*>(npc)) {
        owl->bring(nullptr);
        owl->leave();
    }
    addEquipment(Equipment::TYPE_CAT_DICTIONARY, 0);
    saveEquipments(-1);
    // build() switches the cat only on loading, so a purchase has to do it here for this visit.
    if (NPC* cat = StoryKit::findNPC(this, "cat1")) cat->setAlternateId(1);
    if (MediaMap* media = MediaMap::getInstance()) media->playSound("abs-buy.ogg", 1, 0);
    reportEvent("dictionary bought for " + std::to_string(dictionaryPrice));
}

void Level61::onAfterTalking(NPC* npc) {
    LevelCastle::onAfterTalking(npc);
    if (npc && npc->getName() == "cat1" && npc->getAlternateId() == 1) addNewMission(17, 1.0f, false, true);
}
