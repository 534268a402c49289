// The first castle map: besides its vase, a shop owl sells the cat
// dictionary, and the cat opens mission 17 once the dictionary is owned.
#pragma once

#include "Classes/story/LevelCastle.h"

class Level61 : public LevelCastle {
public:
    static constexpr int PRICE = 750;
    static constexpr int DEBUG_PRICE = 7;

    explicit Level61(const LevelConfig& config);

    void build() override;
    void onBeforeTalking(NPC* npc) override;
    void onAfterTalkingWithAnswer(NPC* npc, bool yes) override;
    void onAfterTalking(NPC* npc) override;

    int getDictionaryPrice() const { return dictionaryPrice; }

private:
    void buyDictionary(NPC* owl);

    int dictionaryPrice = PRICE;
};
