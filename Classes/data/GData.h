// The game's persistent state over the save store: one typed getter and
// setter per fact, each under its own fixed key, so that other code names a
// fact by its operation and never by its key.
//
// The store runs in cached mode: nothing reaches the device before `flush`.
// A checked value that fails its check reports "DATA_TAMPERED" and moves
// the store's file aside under a dated name (the game carries on with what
// it has in memory; the old file stays beside the new one for a person to
// recover).
//
// The key texts, the two check weights and the marker values are part of
// the stored format: changing any of them breaks every existing save.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GameData;

class GData {
public:
    /// Weight of the position in the check function of checked values.
    static constexpr int64_t CHECK_WEIGHT = 7;
    /// Weight of the position in the checksum of record lists.
    static constexpr int32_t LIST_WEIGHT = 5;
    /// Records in a full bag (a 4 x 4 grid).
    static constexpr int BAG_CAPACITY = 16;

    /// Values stored by yes/no facts kept as checked integers; a fact reads
    /// true only for its own marker.
    static constexpr int MARKER_MAGNETA_DIED = 11;
    static constexpr int MARKER_UG_GEM_INSTALLED = 13;
    static constexpr int MARKER_UG_MARKET_OPENED = 17;
    static constexpr int MARKER_STAGE7_MINI_BOSS = 19;
    static constexpr int MARKER_VASE_COMPLETED = 23;
    static constexpr int MARKER_GATE_PWD_OPENED = 29;
    static constexpr int MARKER_BONUS_LEVEL_CLEARED = 31;
    static constexpr int MARKER_STAGE_GIFT_TAKEN = 37;
    static constexpr int MARKER_VILLAGE_START = 41;

    /// The single object, created on first use with its store.
    static GData* getInstance();
    /// Drops the single object and its store (tests: the next `getInstance`
    /// starts over the engine store as it is then). Call it before the
    /// engine store goes away.
    static void destroyInstance();

    virtual ~GData();
    GData(const GData&) = delete;
    GData& operator=(const GData&) = delete;

    GameData* getGameData() { return data_.get(); }
    /// Writes every cached value to the device and empties the caches.
    void flush();
    /// Empties the caches only (new save data arrived from the host).
    void clearCache();

    /// The check function of the store: signed byte values plus position
    /// times CHECK_WEIGHT, summed in 64 bits, as decimal text.
    static std::string checkString(const std::string& text);
    /// The checksum of a record list: signed byte values plus position times
    /// LIST_WEIGHT, summed in 32 bits with wrap-around.
    static int sumString(const std::string& text);
    /// The decimal texts joined by "+".
    static std::string arrayToString(const std::vector<int>& values);

    // --- single facts -------------------------------------------------------
    int getPhase();
    void setPhase(int phase);
    int getTotalCoins();
    void setTotalCoins(int coins);
    /// Stores the balance plus n (n may be negative; no clamping).
    void addTotalCoins(int n);
    int getActiveWeapon();
    void setActiveWeapon(int kind);
    int getCurrentStage();
    /// Stores only when `stage` is greater than the stored value.
    void setCurrentStage(int stage);
    int getStageProgress(int stage);
    void setStageProgress(int stage, int level);
    int getStageNumLevels(int stage);
    void setStageNumLevels(int stage, int n);
    /// The current stage and that stage's next level.
    void getPlayProgress(int* stage, int* level);
    /// 0 English, 1 Indonesian, -1 never chosen.
    int getLanguage();
    void setLanguage(int language);
    bool isMuted();
    void setMute(bool muted);
    int getPlayFailedCount();
    void setPlayFailedCount(int count);
    bool northHouseDreamed();
    void setNortHouseDream();
    int getLastGameMapReward();
    /// Stores the current time (seconds since 1970).
    void setLastGameMapReward();
    /// True when more than `seconds` have passed since the last world-map reward.
    bool isGameMapTimeOK(int seconds);
    int getActiveRobotID();
    void setActiveRobotID(int kind);
    int getMagnetaSleepDate();
    void setMagnetaSleepDate(int dayOfMonth);
    bool isMagnetaDied();
    void setMagnetaDied(bool died);
    bool isUGMarketGemInstalled(int gem);
    void setUGMarketGemInstalled(int gem);
    bool isUGMarketOpened();
    void setUGMarketOpened();
    int getIntroBonusCoins();
    void setIntroBonusCoins(int coins);
    bool isHeroUsingShield();
    void setHeroUsingShield(bool use);
    int getHeroShieldID();
    void setHeroShieldID(int kind);
    bool isHouse2BunkerOpened();
    void setHouse2BunkerOpened();
    bool isHouse2BunkerSackTaken(int i);
    void setHouse2BunkerSackTaken(int i);
    /// True when more than `Settings::failRewardInterval` seconds passed since
    /// the last reward after a failure.
    bool isAllowGameOverReward();
    /// Stores the current time (seconds since 1970).
    void setLastRewardTime();
    bool isStage7MiniBossCompleted(int i);
    void setStage7MiniBossCompleted(int i);
    bool isVaseCompleted(int kind);
    void setVaseCompleted(int kind);
    /// Four-digit code of the code gate, 0 until generated.
    int getPassword();
    /// Draws a new code from 1000 to 9999 (both included).
    void generatePassword();
    bool isGatePWDHasOpened();
    void setGatePWDHasOpened(bool opened);
    bool isBonusLevelCleared(int stage, int bonus);
    void setBonusLevelCleared(int stage, int bonus);
    bool isStageGiftTaken(int stage, int gift);
    void setStageGiftTaken(int stage, int gift);
    bool isVillageStartCompleted();
    void setVillagetartCompleted();
    std::string getDailyRewardDate();
    void setDailyRewardDate(const std::string& date);
    int getDailyNum();
    void setDailyNum(int day);
    /// Checked integers under keys the caller chooses.
    int getQuickInt(const std::string& key);
    void setQuickInt(const std::string& key, int value);

    // --- record lists (records joined by "|", fields by ",") -----------------
    /// An empty list when the stored text fails its checksum (after the tamper report).
    std::string getItemData();
    void saveItemData(const std::string& items);
    std::string getDepositItems();
    void setDepositItems(const std::string& items);
    std::string getEquipments();
    void setEquipment(const std::string& equipment);
    std::string getWeaponStr();
    void setWeaponStr(const std::string& weapons);
    bool isItemFull();
    /// Appends the record id,0,-1 unless the bag is full.
    void addItem(int id);
    bool haveWeapon(int kind);
    /// Appends the record kind,0 (also when the kind is held already).
    void addWeapon(int kind);
    void removeWeapon(int kind);
    void addEquipment(int kind);
    void removeEquipment(int kind);
    /// Stores the text under its key and its checksum as a checked integer.
    void saveItemString(const std::string& text);
    void addDropItem(const std::string& name, int a, int b, int c, int d);
    std::vector<int> getDropItems(const std::string& name);

    // --- missions ------------------------------------------------------------
    void saveOpenMissionsId(const std::vector<int>& ids);
    void saveOpenMissionsProgress(const std::vector<int>& progress);
    std::vector<int> loadOpenMissionsId();
    std::vector<int> loadOpenMissionsProgress();
    void addMissionCompleted(int id);
    bool isMissionAlreadyCompleted(int id);
    void resetMissions();

private:
    GData();

    /// Runs when a stored value fails its check.
    void onTampered();
    bool isMarked(const std::string& key, int marker);
    /// A record list read with its checksum; `checkEmpty` false skips the
    /// check for an empty stored text.
    std::string readList(const char* textKey, const char* sumKey, bool checkEmpty);
    void writeList(const char* textKey, const char* sumKey, const std::string& text);
    /// The list without the records of `kind`, the others rebuilt from their
    /// first two fields.
    std::string withoutKind(const std::string& list, int kind);
    static std::string appendRecord(const std::string& list, const std::string& record);
    static int64_t now();

    std::unique_ptr<GameData> data_;
};
