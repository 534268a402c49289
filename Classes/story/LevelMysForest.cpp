#include "Classes/story/LevelMysForest.h"

#include <algorithm>
#include <unordered_map>

#include "Classes/app/MapValues.h"
#include "Classes/data/GData.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/objects/RobotMagneta.h"
#include "Classes/story/StoryKit.h"
#include "Classes/ui/NPC.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

namespace {

constexpr std::array<int, LevelMysForest::KILL_LISTS> KILL_GATES = {3, 4, 5, 6, 7};

bool contains(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

/// The active-robot id while a robot flies back to the bag (its switch is
/// hidden until it lands).
constexpr int ROBOT_RETURNING = -1;

}  // namespace

LevelMysForest::LevelMysForest(const LevelConfig& config)
    : Level(config),
      metalWeapons{Weapon::METAL_PIPE, Weapon::RACKET, Weapon::SPEAR, Weapon::SWORD},
      metalEquipments{Equipment::TYPE_POWER_BANK, Equipment::TYPE_LANTERN, Equipment::TYPE_SHIELD,
                      Equipment::TYPE_SHIELD2, Equipment::TYPE_ROBOT_MAGNETA},
      metalItems{PickableItem::CEMI, PickableItem::BATTERY_GREEN, PickableItem::BOMB, PickableItem::KOOLI},
      killLists{{{245, 250, 243, 249}, {257, 256, 258, 255}, {267, 268, 269}, {287, 288, 289}, {290, 293, 294}}} {
    restoreEnemiesOnRetry = true;
    restoreEnemiesFromStart = true;
    restoreItemsOnRetry = true;
    restoreItemsFromStart = true;
}

void LevelMysForest::build() {
    Level::build();
    tollKeeper = StoryKit::findNPC(this, "npc1");
    depositGuard = StoryKit::findNPC(this, "npc2");
    if (depositGuard) depositGuard->setCollision(false);
    GData* data = GData::getInstance();
    if (data->getQuickInt(TOLL_KEY) == TOLL_PAID) {
        if (tollKeeper) tollKeeper->setVisible(false);
        StoryKit::openGate(this, 1, true);
    }
    if (data->getTotalCoins() < TOLL && tollKeeper) tollKeeper->setAlternateId(POOR_TALK);
}

void LevelMysForest::createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                                       engine::ValueMap& values) {
    if (name == "mys_metal_detector") {
        metalDetector = new MetalDetector();
        metalDetector->setPosition(centre);
        addEntity(metalDetector);
        metalDetector->setCallback([this](Entity*, int code) {
            if (code == MetalDetector::MSG_CHECK) checkMetalDetector();
        });
    } else if (name == "mys_start") {
        startZone = StoryKit::addSensor(this, centre, size, true);
    } else if (name == "b5_trap1") {
        // Solid ground under the blocks, then the row itself standing on the
        // object's bottom, laid out rightwards.
        auto* ground = new Entity();
        ground->setRect(size.width, size.height);
        ground->setPosition(centre);
        addStatic(ground);
        using Trap1 = LevelBossStage5::Trap1;
        const int blocks = static_cast<int>(size.width / Trap1::BLOCK);
        const int fx = static_cast<int>(MapValues::number(values, "fx"));
        const int fy = static_cast<int>(MapValues::number(values, "fy"));
        auto* row = new Trap1(blocks, false);
        row->setPosition(centre.x, centre.y - size.height / 2 + Trap1::HEIGHT / 2);
        row->setPower(static_cast<float>(fx), static_cast<float>(fy));
        addEntity(row);
        row->setCallback([this](Entity* e, int code) {
            if (code == Trap1::MSG_LAUNCHED) onSpringLaunched(static_cast<Trap1*>(e));
        });
        springRows.push_back(row);
        reportEvent("spring row " + std::to_string(blocks) + " blocks, push " + std::to_string(fx) + "," +
                    std::to_string(fy));
    }
}

void LevelMysForest::onSpringLaunched(LevelBossStage5::Trap1* row) {
    if (!hero || !row || !hero->isAttackable() || !PlatformerWorld::isCollided(hero, row)) return;
    hero->attackedBy(nullptr, row->getPower(), 0, false);
    if (MediaMap* media = MediaMap::getInstance()) media->playSound("abs-spring", 1, 0);
    reportEvent("spring row throws the hero");
}

bool LevelMysForest::heroHaveMetal() {
    for (int kind : metalWeapons)
        if (getWeapon(kind)) return true;
    for (int kind : metalEquipments)
        if (getEquipment(kind)) return true;
    for (int id : metalItems)
        if (haveItem(id)) return true;
    return false;
}

void LevelMysForest::checkMetalDetector() {
    if (!hero || !metalDetector || !PlatformerWorld::isCollided(hero, metalDetector)) return;
    hero->setUncontrollable(DETECTOR_HOLD);
    metalDetector->setNextCheckTime(RECHECK_AFTER);
    if (heroHaveMetal()) {
        metalDetector->alarm();
        reportEvent("metal alarm");
        getDelayer()->addDelay(ALARM_DELAY, [this]() { showMetalDetectorDialog(); });
    } else {
        StoryKit::openGate(this, 2, false);
        metalDetector->setActive(false);
    }
}

void LevelMysForest::showMetalDetectorDialog() {
    pauseLevel(false, false, true);
    if (depositGuard) showNPCDialog(depositGuard);
}

void LevelMysForest::onAfterTalkingWithAnswer(NPC* npc, bool yes) {
    Level::onAfterTalkingWithAnswer(npc, yes);
    if (!yes || !npc) return;
    if (npc == tollKeeper) {
        // One toll for the whole game.
        if (GData::getInstance()->getQuickInt(TOLL_KEY) == TOLL_PAID) return;
        // The talk set was chosen from the balance at the build; what was
        // spent since may have left too little. The coins are stored with
        // the paid mark, so no save holds one without the other.
        if (!spendCoins(TOLL)) {
            refuseToll();
            return;
        }
        StoryKit::openGate(this, 1, false);
        GData::getInstance()->setQuickInt(TOLL_KEY, TOLL_PAID);
        if (MediaMap* media = MediaMap::getInstance()) media->playSound("abs-buy", 1, 0);
        refreshGUI();
        reportEvent("toll paid");
    } else if (npc == depositGuard) {
        if (!metalDetector || !metalDetector->isActiveDetector()) return;
        depositMetals();
        StoryKit::openGate(this, 2, false);
        if (metalDetector) metalDetector->setActive(false);
    }
}

void LevelMysForest::refuseToll() {
    // As to a player who came with too few coins, for the rest of the visit.
    tollKeeper->setAlternateId(POOR_TALK);
    reportEvent("toll refused, balance " + std::to_string(coinBalance));
    if (tollKeeper->getTalks().empty()) return;
    pauseLevel(false, false, true);
    showNPCDialog(tollKeeper);
}

void LevelMysForest::sendRobotToBag() {
    // The robot flies back to the bag the way the bag's switch sends it.
    robot->saveToBag();
    GData::getInstance()->setActiveRobotID(ROBOT_RETURNING);
    reportEvent("robot back to the bag");
}

void LevelMysForest::depositMetals() {
    if (robot) {
        // Its record, with the charge it has now, is kept with the rest of
        // the metal: its landing then stores nothing of the reduced list.
        copyRobotBattery();
        if (!robot->isToBag()) sendRobotToBag();
    }
    savedWeapons = weapons;
    std::vector<Weapon> keptWeapons;
    for (const Weapon& w : weapons)
        if (!contains(metalWeapons, w.getType())) keptWeapons.push_back(w);
    weapons = keptWeapons;
    waterGun = getWeapon(Weapon::WATER_GUN);
    changeWeapon(0);
    savedEquipments = equipment;
    std::vector<Equipment> keptEquipment;
    for (const Equipment& e : equipment)
        if (!contains(metalEquipments, e.kind)) keptEquipment.push_back(e);
    equipment = keptEquipment;
    if (hero) {
        hero->setUseShield(false, 0);
        hero->setUseLamp(false);
    }
    std::vector<PickableData> keptItems;
    std::vector<PickableData> taken;
    for (const PickableData& item : bagItems) {
        if (contains(metalItems, item.id)) {
            depositedItemIds.push_back(item.id);
            taken.push_back(item);
        } else {
            keptItems.push_back(item);
        }
    }
    const size_t weaponsTaken = savedWeapons.size() - weapons.size();
    const size_t equipmentTaken = savedEquipments.size() - equipment.size();
    bagItems = keptItems;
    if (!taken.empty()) putDepositItems(taken);
    reportEvent("metal kept: " + std::to_string(weaponsTaken) + " weapons " + std::to_string(equipmentTaken) +
                " equipment " + std::to_string(taken.size()) + " items");
}

void LevelMysForest::putDepositItems(const std::vector<PickableData>& taken) {
    // Only the items of this deposit are laid: those of an earlier one lie
    // in the row already or were picked up.
    const int count = static_cast<int>(depositedItemIds.size());
    const int first = count - static_cast<int>(taken.size());
    const float spacing =
        count <= 4 ? DEPOSIT_SPACING : static_cast<float>(static_cast<int>(DEPOSIT_ROW) / std::max(1, count));
    for (int k = std::max(0, first); k < count; ++k) {
        // The item keeps its number (a battery its charge).
        const PickableData& record = taken[static_cast<size_t>(k - first)];
        PickableItem* item = createPickable(depositedItemIds[k], DEPOSIT_X + k * spacing, DEPOSIT_Y, record.value, -1);
        if (item) laidItems.emplace_back(item, record);
    }
}

bool LevelMysForest::onHeroHit(Entity* entity) {
    if (Level::onHeroHit(entity)) return true;
    if (entity && entity == startZone && startZone->isAllowCollision()) {
        StoryKit::closeGate(this, 2);
        startZone->setCollision(false);
        return true;
    }
    if (entity && entity->getType() == EntityType::LEVEL_SPECIAL) {
        if (auto* row = dynamic_cast<LevelBossStage5::Trap1*>(entity)) {
            row->hitHero(hero);
            return true;
        }
    }
    return false;
}

void LevelMysForest::onEnemyDied(Enemy* enemy) {
    Level::onEnemyDied(enemy);
    if (!enemy) return;
    const int tid = enemy->getTID();
    for (size_t i = 0; i < killLists.size(); ++i) {
        std::vector<int>& list = killLists[i];
        if (list.empty()) continue;
        list.erase(std::remove(list.begin(), list.end(), tid), list.end());
        if (list.empty()) StoryKit::openGate(this, KILL_GATES[i], false);
    }
}

bool LevelMysForest::heroPick(PickableItem* item) {
    const bool taken = Level::heroPick(item);
    if (taken) forgetLaid(item);
    if (StoryKit::countItems(bagItems, PickableItem::WOOD) >= WOOD_NEEDED &&
        StoryKit::countItems(bagItems, PickableItem::CLOTH) >= 1)
        StoryKit::openGate(this, WOOD_GATE, false);
    return taken;
}

void LevelMysForest::updatePlay(float dt) {
    Level::updatePlay(dt);
    reviveTimer -= dt;
    if (reviveTimer < 0) {
        reviveTimer = REVIVE_PERIOD;
        reviveEnemies();
    }
}

int LevelMysForest::reviveEnemies() {
    if (!hero) return 0;
    // One index of the live enemies by map id for the whole pass.
    std::unordered_map<int, Entity*> alive;
    for (Entity* e : getEntityList())
        if (e->getType() == EntityType::ENEMY) alive.emplace(e->getTID(), e);
    const engine::Vec2 heroAt = hero->getPosition();
    const size_t recorded = enemyRecords.size();
    int made = 0;
    for (size_t i = 0; i < recorded; ++i) {
        engine::ValueMap object = enemyRecords[i];
        auto text = [&](const char* key) {
            auto it = object.find(key);
            return it == object.end() ? std::string() : it->second.asString();
        };
        const int id = static_cast<int>(MapValues::number(object, "id"));
        const engine::Vec2 centre(MapValues::number(object, "x") + MapValues::number(object, "width") / 2,
                                  MapValues::number(object, "y") + MapValues::number(object, "height") / 2);
        const float dx = centre.x - heroAt.x;
        const float dy = centre.y - heroAt.y;
        if (dx * dx + dy * dy <= REVIVE_DISTANCE * REVIVE_DISTANCE || alive.count(id)) continue;
        Enemy* enemy = createEnemy(centre.x, MapValues::number(object, "y"), text("name"), object, false);
        if (!enemy) continue;
        enemy->setHaveCoin(false);
        alive.emplace(id, enemy);
        ++made;
    }
    if (made > 0) {
        populateGang();
        reportEvent("revived " + std::to_string(made));
    }
    return made;
}

void LevelMysForest::retryFromCP(CheckPoint* checkPoint) {
    Level::retryFromCP(checkPoint);
    for (Entity* e : getEntityList())
        if (e->getType() == EntityType::GANG) e->setCollision(true);
}

namespace {

/// `before` as it was at the deposit, each record taken then put back
/// where it was and each one still held as it is now; what came since
/// follows.
template <class T, class Kind>
std::vector<T> mergeKept(const std::vector<T>& before, const std::vector<T>& now, const std::vector<int>& metal,
                         Kind kindOf) {
    std::vector<T> out;
    std::vector<bool> used(now.size(), false);
    for (const T& old : before) {
        bool held = false;
        for (size_t i = 0; i < now.size() && !held; ++i) {
            if (used[i] || kindOf(now[i]) != kindOf(old)) continue;
            out.push_back(now[i]);
            used[i] = true;
            held = true;
        }
        if (!held && contains(metal, kindOf(old))) out.push_back(old);
    }
    for (size_t i = 0; i < now.size(); ++i)
        if (!used[i]) out.push_back(now[i]);
    return out;
}

}  // namespace

bool LevelMysForest::restoreMetalGear(bool bag) {
    bool restored = false;
    if (bag && !laidItems.empty()) {
        // What still lies in the row goes back into the bag and out of the
        // world, so that nothing is there to be picked up a second time.
        for (const auto& [item, record] : std::vector<std::pair<PickableItem*, PickableData>>(laidItems)) {
            bagItems.push_back(record);
            removeEntity(item, true);
        }
        laidItems.clear();
        restored = true;
    }
    if (!savedWeapons.empty()) {
        weapons = mergeKept(savedWeapons, weapons, metalWeapons, [](const Weapon& w) { return w.getType(); });
        savedWeapons.clear();
        waterGun = getWeapon(Weapon::WATER_GUN);
        restored = true;
    }
    if (!savedEquipments.empty()) {
        equipment = mergeKept(savedEquipments, equipment, metalEquipments, [](const Equipment& e) { return e.kind; });
        savedEquipments.clear();
        restored = true;
    }
    return restored;
}

void LevelMysForest::onEntityRemoved(Entity* e) {
    Level::onEntityRemoved(e);
    forgetLaid(e);
}

void LevelMysForest::forgetLaid(const Entity* e) {
    laidItems.erase(std::remove_if(laidItems.begin(), laidItems.end(), [e](const auto& laid) { return laid.first == e; }),
                    laidItems.end());
}

void LevelMysForest::completed() {
    restoreMetalGear(false);
    Level::completed();
}

void LevelMysForest::quitLevel(int arg) {
    restoreMetalGear(true);
    Level::quitLevel(arg);
}

void LevelMysForest::onBeforeEnterLevel(const std::string& map) {
    if (restoreMetalGear(true)) {
        saveItemData();
        saveEquipments(-1);
    }
    Level::onBeforeEnterLevel(map);
}

void LevelMysForest::onHeroDie() {
    // A retry goes on from what the level holds then, or rebuilds the map
    // from the store: the kept gear is given back first, and the row of
    // laid items is taken up, so that the retry neither lacks nor doubles it.
    restoreMetalGear(true);
    Level::onHeroDie();
}
