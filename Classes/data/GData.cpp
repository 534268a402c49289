/*
 * Maps game facts to fixed keys in one GameData store and passes reads and writes through to it.
 * The constructor gives the store its check function and the callback for failed checks, so it
 * must run before any value is read. Yes/no facts are kept either as booleans or as integers that
 * must equal their own marker. Record lists are plain text with a separate checksum: reads go
 * through readList and writes through writeList, while the add and remove operations read a whole
 * list, edit the text and write it back.
 */
#include "Classes/data/GData.h"

#include <algorithm>

#include "Classes/app/Settings.h"
#include "Classes/app/Util.h"
#include "Classes/hero/Weapon.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "framework/analytics/EventTracker.h"
#include "framework/data/GameData.h"

namespace {

GData* instance = nullptr;

// Keys of the single facts.
const char* const KEY_PHASE = "phhh";
const char* const KEY_TOTAL_COINS = "ttlccnsscc00";
const char* const KEY_ACTIVE_WEAPON = "acwwppss";
const char* const KEY_CURRENT_STAGE = "ccrtggppsswqq11";
const char* const KEY_STAGE_PROGRESS = "asss2233";
const char* const KEY_STAGE_NUM_LEVELS = "as22ee233";
const char* const KEY_LANGUAGE = "lang10";
const char* const KEY_MUTE = "mute";
const char* const KEY_PLAY_FAILED = "rrcc";
const char* const KEY_NORTH_HOUSE_DREAM = "nhdrmmdd4";
const char* const KEY_GAME_MAP_REWARD = "lsmggrwwdd";
const char* const KEY_ACTIVE_ROBOT = "accrtrbbid";
const char* const KEY_MAGNETA_SLEEP = "mtggsppeee";
const char* const KEY_MAGNETA_DIED = "mggnnbbknn";
const char* const KEY_UG_GEM = "ugmrktllggmm4323117";
const char* const KEY_UG_OPENED = "ugmnrrkooddepp";
const char* const KEY_INTRO_BONUS = "ibc";
const char* const KEY_USING_SHIELD = "hshldddd000";
const char* const KEY_SHIELD_ID = "hshldddd0001d";
const char* const KEY_BUNKER_OPENED = "asdosibgkgopee3";
const char* const KEY_BUNKER_SACK = "23sbbkcskkkk111";
const char* const KEY_STAGE7_MINI_BOSS = "23sbbkcmmnnskkkk1122";
const char* const KEY_INDEX_TAIL = "2233";
const char* const KEY_GAME_OVER_REWARD = "sgmovvrrwww";
const char* const KEY_VASE = "vsscmplttpo113";
const char* const KEY_PASSWORD = "pwddddd11222";
const char* const KEY_GATE_PWD = "gdpwssffoeeep";
const char* const KEY_BONUS_LEVEL = "bnssllvvssttg222";
const char* const KEY_STAGE_GIFT = "igfthsstkn";
const char* const KEY_VILLAGE_START = "vllsstcmp";
const char* const KEY_DAILY_DATE = "dddrrdeellyy";
const char* const KEY_DAILY_NUM = "ddlllnummm";

// Record lists: text key and checksum key.
const char* const KEY_ITEMS = "immnttdttsstr";
const char* const KEY_ITEMS_SUM = "itmmsdttsmn";
const char* const KEY_DEPOSIT = "deitmmsdttsmsn";
const char* const KEY_DEPOSIT_SUM = "deitmmsdttsmn";
const char* const KEY_EQUIPMENT = "ixxmmnttdttsstr";
const char* const KEY_EQUIPMENT_SUM = "itmmsdttsmxnx";
const char* const KEY_WEAPONS = "ixxmmnammrrsstr";
const char* const KEY_WEAPONS_SUM = "itmarmsdttsmxnx";
// This pair is written by saveItemString, which stores its checksum as a checked integer, not as a
// raw one like the lists above.
const char* const KEY_ITEM_STRING = "wwwwttisnqq";
const char* const KEY_ITEM_STRING_SUM = "wwwwttisnqq4";
// The full key is this text, the drop's name, then the tail.
const char* const KEY_DROP_ITEMS = "dddrrommt";
const char* const KEY_DROP_ITEMS_TAIL = "222";

// Missions.
const char* const KEY_OPEN_MISSIONS = "sopeeenmssn";
const char* const KEY_OPEN_MISSIONS_PROGRESS = "sopeeenmssn100";
const char* const KEY_COMPLETED_MISSIONS = "sopeeenmssn101";
const char* const MISSION_DELIMITER = "|";

// Two records of two fields look like "3,0|5,0".
const char* const RECORD_SEPARATOR = "|";
const char* const FIELD_SEPARATOR = ",";

// The number follows the key with no separator, so index 3 just adds "3" to the end.
std::string indexed(const char* key, int index) { return key + Util::to_string(index); }

}  // namespace

// The first call builds the object and its store, and later calls return the same pointer until
// destroyInstance runs.
GData* GData::getInstance() {
    if (!instance) instance = new GData();
    return instance;
}

// Also works before the first getInstance, since deleting null does nothing. Clearing the pointer
// is what lets the next getInstance build a new object; pointers obtained earlier are dead after
// this.
void GData::destroyInstance() {
    delete instance;
    instance = nullptr;
}

GData::GData() : data_(std::make_unique<GameData>(false)) {
    // Capturing this is sound because the store is owned by data_ and does not outlive the object.
    data_->setOntampered([this] { onTampered(); });
    data_->setEncryptor([](std::string text) { return checkString(text); });
}

// Defined here, where GameData is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
GData::~GData() = default;

// Set as the store's callback in the constructor. readList reaches the same report through
// data_->tampered() when a list does not match its checksum.
void GData::onTampered() {
    Kerno::EventTracker::getInstance()->trackEvent("DATA_TAMPERED", 1);
    // Said after the reset, which may not manage to move the file.
    const std::string aside = data_->reset();
    if (aside.empty()) {
        engine::logOnce(
            "GData: a saved value failed its check; the save file could not be moved aside (the store "
            "says what became of it)");
    } else {
        engine::logOnce("GData: a saved value failed its check; the old save file is kept as %s", aside.c_str());
    }
}

// The write must come first: emptying the cache before it would lose the values set since the last
// flush.
void GData::flush() {
    data_->flush();
    data_->clearCache();
}

// Values set since the last flush are dropped, so call flush instead when they must be kept.
void GData::clearCache() { data_->clearCache(); }

// For "AB" the sum is 65 + 0 + 66 + 7 = 138, returned as "138". An empty text gives "0".
std::string GData::checkString(const std::string& text) {
    int64_t sum = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // The cast to signed char makes bytes from 128 up count as negative on every platform,
        // whatever the sign of plain char: byte 0xC3 adds -61.
        sum += static_cast<signed char>(text[i]) + static_cast<int64_t>(i) * CHECK_WEIGHT;
    }
    return Util::to_string(static_cast<long>(sum));
}

// For "1,0" the sum is (49 + 0) + (44 + 5) + (48 + 10) = 156. An empty text gives 0, which
// readList relies on for a list that was never saved.
int GData::sumString(const std::string& text) {
    // Unsigned arithmetic: the sum wraps at 32 bits by design.
    uint32_t sum = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Widened with its sign before it turns unsigned, so a negative byte subtracts modulo
        // 2^32: -61 is added as 2^32 - 61.
        sum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(text[i])));
        sum += static_cast<uint32_t>(i) * static_cast<uint32_t>(LIST_WEIGHT);
    }
    return static_cast<int32_t>(sum);
}

// The values 1, 2 and 3 give "1+2+3"; an empty vector gives an empty text.
std::string GData::arrayToString(const std::vector<int>& values) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += "+";
        text += Util::to_string(values[i]);
    }
    return text;
}

int64_t GData::now() { return engine::Clock::secondsSince1970(); }

// The default 0 differs from every marker, so a fact that was never stored reads false, and so
// does any other wrong number such as 1.
bool GData::isMarked(const std::string& key, int marker) { return data_->getInt(key, 0) == marker; }

// --- single facts -----------------------------------------------------------

int GData::getPhase() { return data_->getInt(KEY_PHASE, 0); }
void GData::setPhase(int phase) { data_->setInt(KEY_PHASE, phase); }

int GData::getTotalCoins() { return data_->getInt(KEY_TOTAL_COINS, 0); }
void GData::setTotalCoins(int coins) { data_->setInt(KEY_TOTAL_COINS, coins); }
// Added in 64 bits because the int sum could overflow, then clamped to the range from -CHECKED_MAX
// to CHECKED_MAX. The balance may go below zero: 50 plus -80 stores -30.
void GData::addTotalCoins(int n) {
    const int64_t sum = static_cast<int64_t>(getTotalCoins()) + n;
    setTotalCoins(static_cast<int>(std::clamp<int64_t>(sum, -GameData::CHECKED_MAX, GameData::CHECKED_MAX)));
}

int GData::getActiveWeapon() {
    // An edited or damaged save may name no weapon kind: the hand stays empty.
    const int kind = data_->getInt(KEY_ACTIVE_WEAPON, 0);
    // Both ends of the range are allowed, and 0 is the value for the empty hand.
    return kind >= 0 && kind <= Weapon::SWORD ? kind : 0;
}
// Stores any number unchecked; the range is applied by getActiveWeapon, so a kind outside it reads
// back as 0.
void GData::setActiveWeapon(int kind) { data_->setInt(KEY_ACTIVE_WEAPON, kind); }

int GData::getCurrentStage() { return data_->getInt(KEY_CURRENT_STAGE, 0); }
void GData::setCurrentStage(int stage) {
    // Compared with the stored stage, or 0 in a new save, so the value can rise but not fall
    // through this setter.
    if (stage > getCurrentStage()) data_->setInt(KEY_CURRENT_STAGE, stage);
}

// Each stage has its own key, and a stage without a stored value starts at level 1.
int GData::getStageProgress(int stage) { return data_->getInt(indexed(KEY_STAGE_PROGRESS, stage), 1); }
void GData::setStageProgress(int stage, int level) { data_->setInt(indexed(KEY_STAGE_PROGRESS, stage), level); }

// Kept as a raw integer, unlike the progress above. Getter and setter must use the same kind of
// access.
int GData::getStageNumLevels(int stage) { return data_->getRawInt(indexed(KEY_STAGE_NUM_LEVELS, stage), 1); }
void GData::setStageNumLevels(int stage, int n) { data_->setRawInt(indexed(KEY_STAGE_NUM_LEVELS, stage), n); }

// Either pointer may be null when the caller needs only one value. A new save gives stage 0 and
// level 1.
void GData::getPlayProgress(int* stage, int* level) {
    const int current = getCurrentStage();
    if (stage) *stage = current;
    if (level) *level = getStageProgress(current);
}

int GData::getLanguage() { return data_->getRawInt(KEY_LANGUAGE, -1); }
void GData::setLanguage(int language) { data_->setRawInt(KEY_LANGUAGE, language); }

bool GData::isMuted() { return data_->getBoolean(KEY_MUTE, false); }
void GData::setMute(bool muted) { data_->setBoolean(KEY_MUTE, muted); }

int GData::getPlayFailedCount() { return data_->getRawInt(KEY_PLAY_FAILED, 0); }
void GData::setPlayFailedCount(int count) { data_->setRawInt(KEY_PLAY_FAILED, count); }

bool GData::northHouseDreamed() { return data_->getBoolean(KEY_NORTH_HOUSE_DREAM, false); }
void GData::setNortHouseDream() { data_->setBoolean(KEY_NORTH_HOUSE_DREAM, true); }

int GData::getLastGameMapReward() { return data_->getRawInt(KEY_GAME_MAP_REWARD, 0); }
void GData::setLastGameMapReward() { data_->setRawInt(KEY_GAME_MAP_REWARD, static_cast<int32_t>(now())); }
// The comparison is strict: with 60 seconds asked, 60 elapsed is still false and 61 is true. With
// no reward stored the start is 0, so the whole time since 1970 counts as elapsed. A clock set
// back before the last reward gives a negative difference and false.
bool GData::isGameMapTimeOK(int seconds) { return now() - getLastGameMapReward() > seconds; }

int GData::getActiveRobotID() { return data_->getRawInt(KEY_ACTIVE_ROBOT, 0); }
void GData::setActiveRobotID(int kind) { data_->setRawInt(KEY_ACTIVE_ROBOT, kind); }

int GData::getMagnetaSleepDate() { return data_->getRawInt(KEY_MAGNETA_SLEEP, 0); }
void GData::setMagnetaSleepDate(int dayOfMonth) { data_->setRawInt(KEY_MAGNETA_SLEEP, dayOfMonth); }

bool GData::isMagnetaDied() { return isMarked(KEY_MAGNETA_DIED, MARKER_MAGNETA_DIED); }
// False stores 0, which is no marker, so isMagnetaDied then reads false again.
void GData::setMagnetaDied(bool died) { data_->setInt(KEY_MAGNETA_DIED, died ? MARKER_MAGNETA_DIED : 0); }

bool GData::isUGMarketGemInstalled(int gem) { return isMarked(indexed(KEY_UG_GEM, gem), MARKER_UG_GEM_INSTALLED); }
void GData::setUGMarketGemInstalled(int gem) { data_->setInt(indexed(KEY_UG_GEM, gem), MARKER_UG_GEM_INSTALLED); }

bool GData::isUGMarketOpened() { return isMarked(KEY_UG_OPENED, MARKER_UG_MARKET_OPENED); }
void GData::setUGMarketOpened() { data_->setInt(KEY_UG_OPENED, MARKER_UG_MARKET_OPENED); }

int GData::getIntroBonusCoins() { return data_->getInt(KEY_INTRO_BONUS, 0); }
void GData::setIntroBonusCoins(int coins) { data_->setInt(KEY_INTRO_BONUS, coins); }

bool GData::isHeroUsingShield() { return data_->getBoolean(KEY_USING_SHIELD, false); }
void GData::setHeroUsingShield(bool use) { data_->setBoolean(KEY_USING_SHIELD, use); }

// Kind 1 is the answer until a shield has been stored.
int GData::getHeroShieldID() { return data_->getInt(KEY_SHIELD_ID, 1); }
void GData::setHeroShieldID(int kind) { data_->setInt(KEY_SHIELD_ID, kind); }

bool GData::isHouse2BunkerOpened() { return data_->getBoolean(KEY_BUNKER_OPENED, false); }
void GData::setHouse2BunkerOpened() { data_->setBoolean(KEY_BUNKER_OPENED, true); }

bool GData::isHouse2BunkerSackTaken(int i) {
    // The index stands between the key and the tail, so sack 1 ends in "12233". The setter must
    // build the same text.
    return data_->getBoolean(indexed(KEY_BUNKER_SACK, i) + KEY_INDEX_TAIL, false);
}
void GData::setHouse2BunkerSackTaken(int i) { data_->setBoolean(indexed(KEY_BUNKER_SACK, i) + KEY_INDEX_TAIL, true); }

bool GData::isAllowGameOverReward() {
    // The first reward is open from the start in practice, because a missing time reads as 0 and
    // the difference is then the full time since 1970.
    return now() - data_->getRawInt(KEY_GAME_OVER_REWARD, 0) > Settings::failRewardInterval;
}
void GData::setLastRewardTime() { data_->setRawInt(KEY_GAME_OVER_REWARD, static_cast<int32_t>(now())); }

bool GData::isStage7MiniBossCompleted(int i) {
    // The key is built like the sack keys, index first and tail after it, but the value is a
    // marker instead of a boolean.
    return isMarked(indexed(KEY_STAGE7_MINI_BOSS, i) + KEY_INDEX_TAIL, MARKER_STAGE7_MINI_BOSS);
}
void GData::setStage7MiniBossCompleted(int i) {
    data_->setInt(indexed(KEY_STAGE7_MINI_BOSS, i) + KEY_INDEX_TAIL, MARKER_STAGE7_MINI_BOSS);
}

bool GData::isVaseCompleted(int kind) { return isMarked(indexed(KEY_VASE, kind), MARKER_VASE_COMPLETED); }
void GData::setVaseCompleted(int kind) { data_->setInt(indexed(KEY_VASE, kind), MARKER_VASE_COMPLETED); }

int GData::getPassword() { return data_->getInt(KEY_PASSWORD, 0); }
// Starting at 1000 keeps the code at four digits without padding and apart from the 0 that means
// no code yet. Every call replaces the earlier code.
void GData::generatePassword() { data_->setInt(KEY_PASSWORD, engine::random(1000, 9999)); }

bool GData::isGatePWDHasOpened() { return isMarked(KEY_GATE_PWD, MARKER_GATE_PWD_OPENED); }
// Unlike the marker setters that can only switch a fact on, this one can also close the gate again
// by storing 0.
void GData::setGatePWDHasOpened(bool opened) { data_->setInt(KEY_GATE_PWD, opened ? MARKER_GATE_PWD_OPENED : 0); }

bool GData::isBonusLevelCleared(int stage, int bonus) {
    // Stage 3 with bonus 2 makes the key end in "3122": stage, the fixed "12", then bonus.
    return isMarked(indexed(KEY_BONUS_LEVEL, stage) + "12" + Util::to_string(bonus), MARKER_BONUS_LEVEL_CLEARED);
}
void GData::setBonusLevelCleared(int stage, int bonus) {
    data_->setInt(indexed(KEY_BONUS_LEVEL, stage) + "12" + Util::to_string(bonus), MARKER_BONUS_LEVEL_CLEARED);
}

// The gift comes before the stage in this key.
bool GData::isStageGiftTaken(int stage, int gift) {
    // Stage 3 with gift 1 ends in "143", while stage 1 with gift 3 ends in "341". Swapping the two
    // numbers in only one of getter and setter would look up another gift.
    return isMarked(indexed(KEY_STAGE_GIFT, gift) + "4" + Util::to_string(stage), MARKER_STAGE_GIFT_TAKEN);
}
void GData::setStageGiftTaken(int stage, int gift) {
    data_->setInt(indexed(KEY_STAGE_GIFT, gift) + "4" + Util::to_string(stage), MARKER_STAGE_GIFT_TAKEN);
}

bool GData::isVillageStartCompleted() { return isMarked(KEY_VILLAGE_START, MARKER_VILLAGE_START); }
void GData::setVillagetartCompleted() { data_->setInt(KEY_VILLAGE_START, MARKER_VILLAGE_START); }

std::string GData::getDailyRewardDate() { return data_->getString(KEY_DAILY_DATE, ""); }
void GData::setDailyRewardDate(const std::string& date) { data_->setString(KEY_DAILY_DATE, date); }

// Without a stored value the count starts at day 1, not 0.
int GData::getDailyNum() { return data_->getInt(KEY_DAILY_NUM, 1); }
void GData::setDailyNum(int day) { data_->setInt(KEY_DAILY_NUM, day); }

// These keys share the store with the fixed ones, so a caller must not choose a text that one of
// the constants or indexed keys already uses.
int GData::getQuickInt(const std::string& key) { return data_->getInt(key, 0); }
void GData::setQuickInt(const std::string& key, int value) { data_->setInt(key, value); }

// --- record lists -----------------------------------------------------------

std::string GData::readList(const char* textKey, const char* sumKey, bool checkEmpty) {
    // A list that was never saved reads as sum 0 and empty text, and sumString of an empty text is
    // 0, so a new save passes the check.
    const int stored = data_->getRawInt(sumKey, 0);
    std::string text = data_->getString(textKey, "");
    // With checkEmpty false an empty text is accepted whatever sum is stored. With it true, an
    // empty text beside a nonzero sum counts as a failed check.
    if (text.empty() && !checkEmpty) return text;
    if (sumString(text) == stored) return text;
    data_->tampered();
    // The caller gets an empty list and carries on, so a following add writes a list that holds
    // just the new record.
    return {};
}

// The sum is taken over the exact text that is stored. Writing either key alone would make the
// next readList report a failed check, unless the sums happen to agree.
void GData::writeList(const char* textKey, const char* sumKey, const std::string& text) {
    data_->setRawInt(sumKey, sumString(text));
    data_->setString(textKey, text);
}

// The separator goes in only between records: an empty list plus "5,0" is "5,0", and "3,0" plus
// "5,0" is "3,0|5,0".
std::string GData::appendRecord(const std::string& list, const std::string& record) {
    return list.empty() ? record : list + RECORD_SEPARATOR + record;
}

// Drops every record of the kind, duplicates included. Third and later fields are lost in the
// rebuild, so this suits the two-field weapon and equipment records but not bag records such as
// "7,0,-1".
std::string GData::withoutKind(const std::string& list, int kind) {
    std::string kept;
    for (const std::string& record : Util::split(list, RECORD_SEPARATOR)) {
        const std::vector<std::string> fields = Util::split(record, FIELD_SEPARATOR);
        if (fields.empty()) {
            engine::logOnce("GData: skipped a saved record without fields: \"%s\"", record.c_str());
            continue;
        }
        const int recordKind = Util::parseInt(fields[0]);
        if (recordKind == kind) continue;
        // A record that holds only its kind is kept with 0 as its second field. The value passes
        // through a float, so its text may be written differently than before.
        const float value = fields.size() > 1 ? Util::parseFloat(fields[1]) : 0.0f;
        kept = appendRecord(kept, Util::to_string(recordKind) + FIELD_SEPARATOR + Util::to_string(value));
    }
    return kept;
}

std::string GData::getItemData() { return readList(KEY_ITEMS, KEY_ITEMS_SUM, true); }
void GData::saveItemData(const std::string& items) { writeList(KEY_ITEMS, KEY_ITEMS_SUM, items); }

std::string GData::getDepositItems() { return readList(KEY_DEPOSIT, KEY_DEPOSIT_SUM, true); }
void GData::setDepositItems(const std::string& items) { writeList(KEY_DEPOSIT, KEY_DEPOSIT_SUM, items); }

std::string GData::getEquipments() { return readList(KEY_EQUIPMENT, KEY_EQUIPMENT_SUM, false); }
void GData::setEquipment(const std::string& equipment) { writeList(KEY_EQUIPMENT, KEY_EQUIPMENT_SUM, equipment); }

std::string GData::getWeaponStr() { return readList(KEY_WEAPONS, KEY_WEAPONS_SUM, false); }
void GData::setWeaponStr(const std::string& weapons) { writeList(KEY_WEAPONS, KEY_WEAPONS_SUM, weapons); }

// The count comes from splitting the stored text, as no separate number is kept; 16 records is
// already full.
bool GData::isItemFull() { return Util::split(getItemData(), RECORD_SEPARATOR).size() >= BAG_CAPACITY; }

// A full bag leaves the list unchanged and reports nothing, so a caller that needs to know must
// ask isItemFull first.
void GData::addItem(int id) {
    const std::string items = getItemData();
    if (Util::split(items, RECORD_SEPARATOR).size() >= BAG_CAPACITY) return;
    saveItemData(appendRecord(items, Util::to_string(id) + ",0,-1"));
}

// Only the first field of each record is compared, and a record without fields is passed over.
bool GData::haveWeapon(int kind) {
    for (const std::string& record : Util::split(getWeaponStr(), RECORD_SEPARATOR)) {
        const std::vector<std::string> fields = Util::split(record, FIELD_SEPARATOR);
        if (!fields.empty() && Util::parseInt(fields[0]) == kind) return true;
    }
    return false;
}

void GData::addWeapon(int kind) { setWeaponStr(appendRecord(getWeaponStr(), Util::to_string(kind) + ",0")); }
// Takes away all copies at once: after two addWeapon calls for one kind, a single call here
// removes both.
void GData::removeWeapon(int kind) { setWeaponStr(withoutKind(getWeaponStr(), kind)); }
void GData::addEquipment(int kind) { setEquipment(appendRecord(getEquipments(), Util::to_string(kind) + ",0")); }
void GData::removeEquipment(int kind) { setEquipment(withoutKind(getEquipments(), kind)); }

// Does not go through writeList, because the sum is stored here with setInt and there with
// setRawInt. The two forms cannot be swapped without changing the stored format.
void GData::saveItemString(const std::string& text) {
    data_->setString(KEY_ITEM_STRING, text);
    data_->setInt(KEY_ITEM_STRING_SUM, sumString(text));
}

void GData::addDropItem(const std::string& name, int a, int b, int c, int d) {
    const std::string key = KEY_DROP_ITEMS + name + KEY_DROP_ITEMS_TAIL;
    std::vector<int> values = data_->getArrayInt(key);
    // The values lie flat in groups of four, in call order: two drops give eight integers, and a
    // reader of getDropItems has to step by four.
    values.insert(values.end(), {a, b, c, d});
    data_->saveArrayInt(key, values, ",");
}

std::vector<int> GData::getDropItems(const std::string& name) {
    return data_->getArrayInt(KEY_DROP_ITEMS + name + KEY_DROP_ITEMS_TAIL);
}

// --- missions ---------------------------------------------------------------

void GData::saveOpenMissionsId(const std::vector<int>& ids) {
    data_->saveArrayInt(KEY_OPEN_MISSIONS, ids, MISSION_DELIMITER);
}
// Ids and progress are saved by separate calls under separate keys, and neither call compares the
// lengths of the two lists.
void GData::saveOpenMissionsProgress(const std::vector<int>& progress) {
    data_->saveArrayInt(KEY_OPEN_MISSIONS_PROGRESS, progress, MISSION_DELIMITER);
}
std::vector<int> GData::loadOpenMissionsId() { return data_->getArrayInt(KEY_OPEN_MISSIONS); }
std::vector<int> GData::loadOpenMissionsProgress() { return data_->getArrayInt(KEY_OPEN_MISSIONS_PROGRESS); }

void GData::addMissionCompleted(int id) {
    std::vector<int> done = data_->getArrayInt(KEY_COMPLETED_MISSIONS);
    // Keeps each id in the list once; a repeated call returns before anything is written.
    if (std::find(done.begin(), done.end(), id) != done.end()) return;
    done.push_back(id);
    data_->saveArrayInt(KEY_COMPLETED_MISSIONS, done, MISSION_DELIMITER);
}

bool GData::isMissionAlreadyCompleted(int id) {
    const std::vector<int> done = data_->getArrayInt(KEY_COMPLETED_MISSIONS);
    return std::find(done.begin(), done.end(), id) != done.end();
}

void GData::resetMissions() {
    // Overwrites all three mission lists with empty ones, so no open mission or progress is left
    // beside a cleared completed list. Like other writes, this reaches the device only with flush.
    data_->saveArrayInt(KEY_COMPLETED_MISSIONS, {}, MISSION_DELIMITER);
    data_->saveArrayInt(KEY_OPEN_MISSIONS, {}, MISSION_DELIMITER);
    data_->saveArrayInt(KEY_OPEN_MISSIONS_PROGRESS, {}, MISSION_DELIMITER);
}
