/*
 * Takes the six castle vases and pays for them with the gate code note. Loading collects the throw
 * area and the sockets and shows vases delivered earlier. A vase used from the bag passes
 * isAllowUsingItem(), then onAdditionalItemUsed() starts throwVase(), whose delayed steps splash,
 * release souls and record the delivery in GData. When all six are recorded the souls speak, and
 * the end of their talk removes the barrier and drops the note.
 */
#include "Classes/story/LevelGreenPool.h"

#include "Classes/app/Picture.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/story/LevelGreenPoolSoul.h"
#include "Classes/story/StoryKit.h"
#include "Classes/ui/NPC.h"
#include "engine/actions/Actions.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"

namespace {

const engine::Color3B GREEN_WATER(122, 245, 78);
constexpr int BOTTOM_Z = 1;
constexpr float VASE_SIZE = 64;

void play(const char* sound) {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(sound, 1, 0);
}

engine::Sprite* vasePicture(int id) {
    PickableData data(id);
    // The last argument numbers the vases from 1, so VASE_1 + 2 becomes "vase3".
    return Picture::frame(data.frame, engine::Size(VASE_SIZE, VASE_SIZE),
                          "vase" + std::to_string(id - PickableItem::VASE_1 + 1));
}

}  // namespace

LevelGreenPool::LevelGreenPool(const LevelConfig& config) : Level(config) {}

// A plain range test, which needs the six vase ids to be consecutive, as do the loops and sums
// below.
bool LevelGreenPool::isVase(int type) { return type >= PickableItem::VASE_1 && type <= PickableItem::VASE_6; }

bool LevelGreenPool::allVasesDelivered() {
    GData* data = GData::getInstance();
    for (int id = PickableItem::VASE_1; id <= PickableItem::VASE_6; ++id)
        if (!data->isVaseCompleted(id)) return false;
    return true;
}

bool LevelGreenPool::isVaseComplete(int id) { return GData::getInstance()->isVaseCompleted(id); }
void LevelGreenPool::setVaseComplete(int id) { GData::getInstance()->setVaseCompleted(id); }

void LevelGreenPool::createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                                       engine::ValueMap&) {
    if (name == "throw_area") {
        throwArea = StoryKit::addSensor(this, centre, size, true);
        return;
    }
    for (int n = 1; n <= VASES; ++n) {
        if (name != "pos_vase" + std::to_string(n)) continue;
        // Keyed by the number in the object name, "pos_vase3" under 3; throwVase() derives the
        // same number from the item id.
        vaseSockets[n] = centre + engine::Vec2(0, -SOCKET_DROP);
        engine::Sprite* bottom = Picture::file("images/vase" + std::to_string(n) + "_bot.png", engine::Size(64, 32));
        bottom->setPosition(centre + engine::Vec2(0, -BOTTOM_DROP));
        bottom->setLocalZOrder(BOTTOM_Z);
        addChild(bottom);
        addExistingVase(PickableItem::VASE_1 + n - 1, centre);
    }
}

void LevelGreenPool::addExistingVase(int id, const engine::Vec2& centre) {
    if (!GData::getInstance()->isVaseCompleted(id)) return;
    engine::Sprite* vase = vasePicture(id);
    vase->setScale(VASE_SCALE);
    // Takes the centre of the map object, not the socket, and applies the same drop, so the vase
    // rests where a thrown one ends.
    vase->setPosition(centre + engine::Vec2(0, -SOCKET_DROP));
    addChild(vase);
}

void LevelGreenPool::build() {
    Level::build();
    NPC* cat = StoryKit::findNPC(this, "cat1");
    if (cat && getEquipment(Equipment::TYPE_CAT_DICTIONARY)) cat->setAlternateId(1);
    // Rebuilds the state after the last delivery, also when the hero left before the souls had
    // finished talking: the barrier goes and the note lies ready unless he carries it.
    if (allVasesDelivered()) {
        if (cat) cat->setVisible(false);
        removeStatic(BARRIER_TID, true);
        if (!haveItem(PickableItem::PWD)) {
            createPickable(PickableItem::PWD, NOTE_X, NOTE_Y, 0, -1);
            // A password of 0 is taken as none made yet; an existing one is kept, so a note seen
            // earlier stays valid.
            if (GData::getInstance()->getPassword() == 0) GData::getInstance()->generatePassword();
        }
    }
    for (engine::Node* surface : waterAnims) surface->setColor(GREEN_WATER);
}

bool LevelGreenPool::isAllowUsingItem(int type, std::string& message) {
    if (!isVase(type)) return Level::isAllowUsingItem(type, message);
    if (!hero || !throwArea || !PlatformerWorld::isCollided(hero, throwArea) ||
        !getEquipment(Equipment::TYPE_CAT_DICTIONARY)) {
        // Emptied on refusal, so the caller is not left with a text from before.
        message.clear();
        return false;
    }
    message = Lang::getInstance()->getText(USE_TEXT);
    return true;
}

bool LevelGreenPool::onAdditionalItemUsed(int type) {
    if (!isVase(type)) return false;
    throwVase(type);
    return true;
}

void LevelGreenPool::splash(const engine::Vec2& at) {
    engine::ParticleSystemQuad* drop = engine::ParticleSystemQuad::create("particles/vase_drop.plist");
    // Without the particle file the splash is skipped and the throw goes on.
    if (!drop) return;
    drop->setAutoRemoveOnFinish(true);
    drop->setScale(VASE_SCALE);
    drop->setPosition(at);
    // It stops itself after its time and then leaves the world.
    drop->setDuration(SPLASH_STOP);
    addChild(drop);
}

void LevelGreenPool::releaseSoul(const engine::Vec2& socket) {
    engine::ParticleSystemQuad* glow = engine::ParticleSystemQuad::create("particles/soul.plist");
    if (glow) {
        glow->setAutoRemoveOnFinish(true);
        addChild(glow);
    }
    // The glow may be null here; the soul is created all the same.
    auto* soul = new LevelGreenPoolSoul(glow, socket);
    soul->setPosition(socket + engine::Vec2(0, SOUL_LIFT));
    addEntity(soul);
    play("abs-vase2");
}

void LevelGreenPool::throwVase(int id) {
    const int n = id - PickableItem::VASE_1 + 1;
    auto socketIt = vaseSockets.find(n);
    // A map without this socket drops the vase by the throw area instead.
    const engine::Vec2 socket = socketIt != vaseSockets.end() ? socketIt->second
                                : throwArea                   ? throwArea->getPosition()
                                                              : engine::Vec2();
    engine::Sprite* vase = vasePicture(id);
    vase->setScale(VASE_SCALE);
    vase->setPosition(socket + engine::Vec2(0, THROW_FROM));
    addChild(vase);
    // The vase starts THROW_FROM above the socket and moves down to it. It is a plain child of the
    // level and stays there as the delivered vase.
    vase->runAction(engine::MoveTo::create(THROW_TIME, socket));
    reportEvent("vase " + std::to_string(n) + " thrown");
    getDelayer()->addDelay(1, [this, socket]() {
        splash(socket + engine::Vec2(0, SPLASH_LIFT));
        play("abs-vase1");
    });
    for (float at : SOULS_AT) {
        // An exact float comparison works because "at" is a copy of the array element. The times
        // must differ, or the delivery would be recorded more than once.
        const bool last = at == SOULS_AT[std::size(SOULS_AT) - 1];
        // Socket, id and number are captured by value, since this function has long returned when
        // the soul is released.
        getDelayer()->addDelay(at, [this, socket, last, id, n]() {
            releaseSoul(socket);
            if (last) {
                // Recorded only with the last soul, so a vase whose sequence is cut short does not
                // count as delivered.
                GData::getInstance()->setVaseCompleted(id);
                reportEvent("vase " + std::to_string(n) + " delivered");
            }
        });
    }
    // SPEAK_AT has to come after the last soul, or the sixth vase would not be counted yet. After
    // the first five vases the check simply ends the sequence.
    getDelayer()->addDelay(SPEAK_AT, [this]() {
        if (!allVasesDelivered()) return;
        if (NPC* souls = StoryKit::findNPC(this, "souls")) showNPCDialog(souls);
        addMissionCompleted(17, true);
    });
}

void LevelGreenPool::onAfterTalking(NPC* npc) {
    Level::onAfterTalking(npc);
    if (!npc || npc->getName() != "souls") return;
    removeStatic(BARRIER_TID, true);
    splash(engine::Vec2(NOTE_X, SPLASH_Y));
    // The code is made before the note is scheduled, because dropNote() already reports it.
    GData::getInstance()->generatePassword();
    getDelayer()->addDelay(0, [this]() { dropNote(); });
}

void LevelGreenPool::dropNote() {
    createPickable(PickableItem::PWD, NOTE_X, NOTE_Y, 0, -1);
    play("abs-double_coins");
    reportEvent("gate code note drops, code " + std::to_string(GData::getInstance()->getPassword()));
}
