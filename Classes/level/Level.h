// The gameplay screen of one tile map: a platformer world that also listens
// to the music player. Everything a map needs while it is played lives here:
// the phase, the hero, the entities by kind, the bag, coins, equipment and
// weapons, the HUD, the map's description, camera and music zones, the
// projectile pools and the route-search state.
//
// Lifecycle: construct (phase NEW), `setId`, `initLevel` (phase BUILDING, the
// "please wait" overlay, `build` queued for the next frame on the delayer,
// running also while paused), `build` (one frame), the frame loop turns the
// finished build into PLAYING; the application calls `dispose` before it
// drops the level.
//
// Map variants derive from this class. Every virtual operation below is a
// hook of theirs; unless a line says otherwise, an override that extends the
// base behaviour calls `Level::` first. Hooks marked "empty" do nothing here.
#pragma once

#include <pugixml.hpp>

#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Classes/hero/PickableData.h"
#include "Classes/hero/Weapon.h"
#include "Classes/level/InterLevel.h"
#include "Classes/level/LevelConfig.h"
#include "Classes/level/LevelPhase.h"
#include "Classes/level/RouteWorker.h"
#include "Classes/objects/BulletLavaPool.h"
#include "Classes/objects/BulletLavaPoolSplash.h"
#include "Classes/objects/BulletToxicPool.h"
#include "Classes/objects/BulletToxicPoolSplash.h"
#include "Classes/objects/BulletWaterPool.h"
#include "Classes/objects/BulletWaterPoolSplash.h"
#include "Classes/objects/CameraOffset.h"
#include "Classes/objects/WaterDropItemPool.h"
#include "Classes/ui/Equipment.h"
#include "engine/base/Types.h"
#include "engine/base/Value.h"
#include "framework/ai/AStar.h"
#include "framework/audio/MediaListener.h"
#include "framework/physics/PlatformerWorld.h"

namespace engine {
class Node;
class ParticleSystem;
class ParticleSystemQuad;
class Sprite;
class TMXLayer;
class TMXTiledMap;
}  // namespace engine

class AmbientSound;
class AntiFlameCounter;
class Bag;
class Bubble;
class CheckPoint;
class Coin;
class CoinBlue;
class CoinCounter;
class DarkLayer;
class Door;
class Enemy;
class Enemy1Laser;
class Enemy5;
class Enemy5Fire;
class FailedDialog;
class FireBullet;
class Gang;
class Gate;
class GateLock;
class GatePWD;
class GatePDWDialog;
class GhostSensor;
class Hero;
class HeroStickObj;
class IceFloor;
class ItemCounterContainer;
class JoyStick;
class ItemCounter2;
class LanternButton;
class LevelState;
class LiveIcon;
class MiniQuest;
class MissionDialog;
class MissionIcon;
class NewMissionDialog;
class Notification;
class Newspaper;
class NPC;
class NPCDialog;
class O2Indicator;
class PauseDialog;
class PickableItem;
class QuickSand;
class Robot;
class RobotMagneta;
class Sign;
class SuccessDialog;
class Thinker;
class TileBreak;
class Tree1;
class Knife;
class WaterDropItem;
class WaterEntity;
class WaterGunCounter;

class Level : public PlatformerWorld, public MediaListener {
public:
    // --- numbers ------------------------------------------------------------
    /// Activity margins (px) of a level; the world's own are 300 and 400.
    static constexpr float ENTITY_MARGIN = 800;
    static constexpr float STATIC_MARGIN = 900;
    /// Entity pairs are tested every this many seconds.
    static constexpr float COLLISION_INTERVAL = 0.05f;
    /// The "please wait" picture sits this far (px) inside the bottom-right corner.
    static constexpr float PLEASE_WAIT_INSET = 6;
    static constexpr int PLEASE_WAIT_Z = 11;
    static constexpr float QUAKE_CLOCK_IDLE = 99999;
    /// Route-grid cells are square tiles of this size (px).
    static constexpr int CELL_SIZE = 64;
    /// The route requester id of the robot companion.
    static constexpr int ROUTE_ROBOT = 1;
    /// The bag holds at most this many items.
    static constexpr int BAG_CAPACITY = 16;
    static constexpr const char* NO_MUSIC = "no_music.ogg";
    static constexpr const char* DEFAULT_TITLE = "Test level 1";
    static constexpr const char* FINISH_MUSIC = "finish.ogg";
    /// The fights' music of the boss levels and the colosseum, faded in and out in this many seconds.
    static constexpr const char* BATTLE_MUSIC = "boss2.ogg";
    static constexpr float BATTLE_MUSIC_FADE = 1;

    /// One over-music zone of the map's `music` object group.
    struct MusicZone {
        engine::Rect rect;
        std::string file;
        bool once = false;
        bool active = true;
    };
    /// A rectangle of route-grid cells queued for re-costing.
    struct CellRect {
        int column = 0;
        int row = 0;
        int columns = 0;
        int rows = 0;
    };

    // --- class-wide ---------------------------------------------------------
    /// Hero deaths per map file during this run of the program.
    static std::map<std::string, int> dieCount;
    /// Set by the application when no map is kept behind this level.
    static bool isFirstInstance;

    // --- construction and lifecycle ------------------------------------------
    /// Every member at its initial value; for variants that pick their map later.
    Level();
    /// Basic pair tests every 0.05 s, the map file, a seeded C generator and
    /// the level registered as a music listener.
    explicit Level(const LevelConfig& config);
    ~Level() override;

    void setConfig(const LevelConfig& config);
    /// Shows "please wait", enters BUILDING and queues `build` for the next
    /// frame (runs also while paused).
    void initLevel(bool isRetry);
    /// Stored; runs once right after `build`, or at once when the build is done.
    void setOnBuildCompleteCallback(const std::function<void()>& callback);
    /// Before the application drops the level: stops its music, "finish.ogg"
    /// and disposes the darkness layer.
    void dispose();
    const std::string& getTMX() const { return mapFile; }
    /// The saved failure count when this level is the player's progress
    /// position (both ids non-zero), else 0.
    int getPlayFailedCount() const;
    void setTiledIdOffset(int offset) { tidOffset = offset; }
    void setId(int stage, int level);
    int getStageId() const { return stageId; }
    int getLevelId() const { return levelId; }
    void setAlias(const std::string& alias) { title = alias; }
    int getPhase() const { return phase; }
    bool isBuildComplete() const { return buildComplete; }
    Hero* getHero() const { return hero; }

    // --- virtual operations, in slot order -----------------------------------
    /// Places the arriving hero at the door that leads back to `map`.
    virtual void setHeroToDoor(const std::string& map, int doorId);
    /// Fills and returns the carried record (the caller copies it).
    virtual InterLevel& getInterLevel();
    /// Takes over a carried record.
    virtual void setInterlevel(const InterLevel& record);
    /// Hides every non-player character and sets `npcsHidden`.
    virtual void removeNPCS();
    /// Back from another map through a door.
    virtual void onFromOtherTMX(const std::string& map);
    /// About to leave through a door: input cleared, weapons saved, music paused.
    virtual void onBeforeEnterLevel(const std::string& map);
    /// Revives the hero at a checkpoint and restores the map behind it.
    virtual void retryFromCP(CheckPoint* checkPoint);
    /// A non-looping music track ended.
    void onMusicCompleted(int trackId) override;
    /// Play mode (`LevelMode`); 0 (normal) here.
    virtual int getMode();
    /// Builds the map in one frame; variants call `Level::build` first.
    virtual void build();
    virtual void onBackPressed();
    virtual void enterSubLevel(const std::string& map, int doorId);
    /// May the hero use this door; true here.
    virtual bool checkDoor(int doorId);
    /// Map objects the base does not know; `values` are the object's named
    /// values (writable). Empty.
    virtual void createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                                   engine::ValueMap& values);
    /// The hero touches an entity; true when the touch was handled.
    virtual bool onHeroHit(Entity* entity);
    /// The hero touches a pickable item; true when it was taken.
    virtual bool heroPick(PickableItem* item);
    virtual void pauseLevel(bool showDialog, bool clearShade, bool buttonSound);
    /// Empty.
    virtual void onHeroSwitchLamp(bool on);
    /// Empty.
    virtual void onBeforeTalking(NPC* npc);
    /// Empty.
    virtual void onAfterTalking(NPC* npc);
    /// Empty.
    virtual void onAfterRead(Newspaper* newspaper);
    /// Empty; runs after `onAfterTalking` only for a yes answer.
    virtual void onAfterTalkingWithAnswer(NPC* npc, bool yes);
    /// Pauses the level and opens a full-screen thought screen.
    virtual void showThinkScreen(int id, const std::vector<std::string>& texts, const std::vector<std::string>& images);
    virtual void hideThinkScreen(int id);
    /// The hero's stick hit an entity.
    virtual void onStickHit(Entity* entity);
    /// Shows the HUD attack button for any kind but 0, hides it for 0.
    virtual void onHeroChangeWeapon(int weapon);
    /// Empty.
    virtual void onHeroStartReloadWater();
    /// Releases the enemy from ice floors; skeletons fall apart.
    virtual void onEnemyDied(Enemy* enemy);
    /// Empty.
    virtual void onEnemyActivated(Enemy* enemy);
    /// Empty.
    virtual void onGangStart(Gang* gang);
    /// Counts a death on this map in `dieCount`.
    virtual void onHeroDie();
    /// The map is won; acts only while PLAYING.
    virtual void completed();
    /// Every message of every enemy.
    virtual void enemyListener(Enemy* enemy, int code);
    /// Every kind but the level pass; the pass only on numbered stage levels.
    virtual bool isAllowUsingItem(int type, std::string& message);
    /// False: the item is not handled by the map.
    virtual bool onAdditionalItemUsed(int type);
    /// Requester 1 is the robot companion; others: nothing. Main thread.
    virtual void onRouteSolved(int requester, const std::vector<int>& route);
    /// Converts the route to pixels and does nothing else here.
    virtual void onRouteSolved(Entity* requester, const std::vector<int>& route);
    virtual void readNewspaper(Newspaper* newspaper);
    /// Reads the tile map and creates its objects.
    virtual void loadTMX();
    /// Leaves for the map screen.
    virtual void quitLevel(int arg);
    /// May an equipment be switched on here (reads `gateLocks`).
    virtual bool isAllowUseEquipment(int type);
    /// End of every playing frame with the slowed frame time (s). Empty.
    virtual void updatePlay(float dt);
    /// Empty.
    virtual void onStickHitEnemy(Enemy* enemy);
    /// Every message of the hero.
    virtual void heroCallback(int code);
    /// Empty.
    virtual void onAfterItemUse(int type);
    /// Empty.
    virtual void onEquipmentActivated(int type);
    /// Creates the hero standing on (x, bottomY), px.
    virtual void createHero(float x, float bottomY, bool faceLeft);
    virtual void heroGetCoin(Coin* coin);
    /// Shows `coinBalance` on the coin counter at once.
    virtual void updateCoinCounter();
    /// Empty.
    virtual void onEnemyAttacked(Enemy* enemy);
    /// Empty.
    virtual void onMagnetaHitCoin();
    /// Laser beams against the hero and TNT; every 0.05 s while playing.
    virtual void checkLaserCollision();
    /// Empty.
    virtual void onBlueCoinThrown(CoinBlue* coin);
    /// Quicksand contacts; every 0.05 s while playing.
    virtual void checkSandCollision();
    /// Builds the HUD, then `refreshGUI`.
    virtual void createGUI();
    /// Empty.
    virtual void onWatergunIndicatorAdded(WaterGunCounter* gauge);

    // --- redefined world and screen hooks ------------------------------------
    void onEnter() override;
    void onExit() override;
    /// The level's frame step (s).
    void update(float dt) override;
    void onKeyDown(int keyCode) override;
    void onKeyUp(int keyCode) override;
    void onCollided(Entity* a, Entity* b) override;
    /// Enemies are one group: two enemies touching is nothing to either.
    int getSilentGroup(const Entity* e) const override;
    void onEntityAdded(Entity* e) override;
    void onEntityRemoved(Entity* e) override;
    /// Objects of the level's pools always leave without clean-up: the pool
    /// keeps its reference and takes them back in `onEntityRemoved`.
    void removeEntity(Entity* e, bool cleanup) override;
    /// Made by one of the level's pools.
    bool isPooled(Entity* e) const;

    // --- watching the play ----------------------------------------------------
    /// Told one line per main event of the play (coins taken, damage,
    /// checkpoint, death, retry, doors, finish, failure); for a program that
    /// prints them. Empty: nobody watches.
    using EventObserver = std::function<void(const std::string& line)>;
    void setEventObserver(EventObserver observer) { eventObserver = std::move(observer); }
    void reportEvent(const std::string& line) const {
        if (eventObserver) eventObserver(line);
    }

    // --- build and description ------------------------------------------------
    void loadConfig(const std::string& mapFile);
    void checkConfigLoser();
    void checkNPCClip();
    void inspectTMX();
    bool checkTMXTextures(const std::string& mapPath);

    // --- map object factories --------------------------------------------------
    void createPickable(const std::string& name, engine::ValueMap& object, bool record);
    PickableItem* createPickable(int type, float x, float y, float value, int tid);
    Door* createDoor(float x, float y, const std::string& map, int doorId, int type, bool locked);
    NPC* createNPC(const std::string& name, const std::string& anim, const std::string& icon,
                   const engine::Vec2& centre, const engine::Size& size);
    void createNPC(NPC* npc);
    Sign* createSign(const std::string& name, const engine::Vec2& position, const engine::Size& size);
    Newspaper* createNewspaper(const std::string& name, const engine::Vec2& position, const engine::Size& size);
    void createNewspaper(Newspaper* newspaper);
    Thinker* createThinker(int id, float x, float y, float width, float height);
    void createThinker(Thinker* thinker);
    void putHeroOnObjectName(const std::string& name);

    // --- frame loop -------------------------------------------------------------
    void checkOtherCollision();
    void checkWaterAnimVisibility();
    void checkSlowMotion();
    /// Applies the camera-offset zone holding the hero's position.
    void checkCameraOffset(const engine::Vec2& heroPosition, bool animate);
    /// When no slow motion runs: slow motion for `seconds`.
    void startSlowMotion(float seconds);

    // --- controls and hero actions ------------------------------------------------
    void heroJump();
    void heroAttack();
    void heroThrow();
    void heroThrowBomb();
    void heroReload();
    void heroTurnOnLamp();
    void heroTurnOffLamp();
    void heroShoot();
    void heroStroom();
    void sendHeroEvent(int event);
    void avoidStatic(Entity* entity, const engine::Vec2& direction);
    void addBubble(const engine::Vec2& position, const engine::Vec2& velocity, float scale = 1);

    // --- hero damage ----------------------------------------------------------------
    void addHit(float x, float y);
    void addLavaBurn(float x, float y);
    void addLavaBurn2(float x, float y);
    void shieldWorks();
    void addShieldDebris(float x, float y, bool faceLeft);
    void heroHitQuake(Entity* source);
    void addAntiFlameIndicator();

    // --- pause, resume, quit and music -------------------------------------------------
    void resumeLevel();
    void pauseAllNodes();
    void resumeAllNodes();
    void playMusic(bool loop);
    void stopMusic();
    void pauseMusic(float seconds);
    /// The map's music pauses for the battle music; `stopMusicBattle` brings
    /// back `mapMusic` (the music a fighting level keeps at its build).
    void playMusicBattle();
    void stopMusicBattle();
    const std::string& getMapMusic() const { return mapMusic; }
    const std::string& getCurrentMusic() const { return currentMusic; }
    void checkOMusicChange();
    /// The first over-music zone holding the hero, or null.
    MusicZone* checkOMusics();
    void curtainIn();
    void curtainOut();

    // --- doors, sub-maps, flags and map states -------------------------------------------
    const std::string& getSelectedSubLevel() const { return selectedSubLevel; }
    int getSelectedDoorId() const { return selectedDoorId; }
    void setDoorEnable(int doorId, bool open);
    void setFlag(int flag);
    void clearFlag(int flag);
    bool isFlag(int flag) const;
    void checkFlags();
    /// The map file of the oldest flag report not read yet (each report
    /// queues its map, the application reads one per report), "" when none.
    void getFlagData(std::string& out);
    /// Records the live coins, enemies, items and checkpoints into the snapshot.
    void saveState(LevelState* state);
    /// Replays a snapshot onto the freshly built map; with keepEnemies the
    /// enemies missing from it stay but lose their coins.
    void restoreState(LevelState* state, bool keepEnemies);

    // --- NPCs, signs, newspapers, thoughts and HUD ----------------------------------------
    /// The first enabled, shown character near the hero shows its talk
    /// button; hidden ones are passed over.
    void checkMeetNPC();
    void onHeroMeetNPC(NPC* npc);
    void onNPCTalk(NPC* npc);
    void showNPCDialog(NPC* npc);
    void hideNPCDialog();
    void readSign(Sign* sign);
    void hideSign();
    void hideNewspaper();
    void showGatePWDDialog(GatePWD* gate);
    NPC* getNPCByName(const std::string& name);
    void removeNPC(const std::string& name);
    void setAutoRelease(bool flag) { autorelease = flag; }
    bool isAutorelease() const { return autorelease; }
    void refreshGUI();
    void checkReadHelp();
    void showLanternButton();
    void hideLanternButton();
    void showNotification(const std::string& title, const std::string& text, float seconds);
    void clearNotification();
    void setLayerVisible(const std::string& name, bool visible);
    /// seconds > 0: the mission button pulses with that period; else off.
    void setMissionBtnHilite(float seconds);

    // --- bag, missions, completion, failure ---------------------------------------------
    void openItems();
    void closeItems(bool force);
    void cancelItems();
    void saveBag();
    bool depositHaveItem(int type);
    /// What the open bag reported (its codes 1 to 10; others ignored).
    void onBagMessage(int code, int arg);
    /// Hides or shows the world layer under a conversation or a reading panel.
    void setWorldShown(bool shown);
    /// The talk key: the first talking character (enabled and shown), sign
    /// or thought spot showing its button is talked to or read.
    void talkOrRead();
    void showMissionDialog();
    void hideMissionDialog();
    void addNewMission(int id, float delay, bool quiet, bool withSound);
    void addNewMission2(int id);
    void hideNewMissionDialog();
    void onAnimationEnd();
    void addMissionCompleted(int id, bool flag);
    void addMissionCompleted2(int id);
    /// The mission badge shows the number of open missions.
    void updateMissionBadge();
    void skipLevel();
    void skipLevel2();
    void teleportHeroToFinish();
    void showFailedDialog();
    void hideFailedDialog(int arg);
    void retryLevel(int arg);
    void incPlayfailedCount();
    void resetPlayFailedCount();
    void setRewardedType(int type, int param);
    void onRewarded();
    int getRetryRewardPickableID() const { return retryRewardPickableId; }
    /// The free rectangle of the open pause or failed dialog, in screen fractions.
    const engine::Rect& getPauseRectArea() const { return pauseRectArea; }
    void cpReward(engine::Node* spot);
    /// The open outcome and pause dialogs, null when none (tests, the runner).
    FailedDialog* getFailedDialog() const { return failedDialog; }
    SuccessDialog* getSuccessDialog() const { return successDialog; }
    PauseDialog* getPauseDialog() const { return pauseDialog; }

    // --- checkpoint retry and restoration --------------------------------------------------
    /// The checkpoint with that map id, then the virtual retry; nothing when none.
    void retryFromCP(int id);
    void restoreItems(float fromX, float toX);
    void restoreEnemies(float fromX, float toX);
    void restoreSubLevels(float fromX, float toX);
    bool isTMXObjectNeedRecreate(const engine::ValueMap& object, float fromX, float toX);
    Entity* getItemByTileID(int id);
    Entity* getEnemyByTiledId(int id);
    bool isItemStillThere(int id);
    CheckPoint* getLastCheckPoint() const { return lastCheckPoint; }

    // --- route search and grid ------------------------------------------------------------
    /// Cells given as floats (truncated); ignored while a search runs.
    void findRoute(int requester, const engine::Vec2& from, const engine::Vec2& to);
    void findRoute(Entity* requester, const engine::Vec2& from, const engine::Vec2& to);
    bool loadAStar();
    void writeAStar();
    void initAStar();
    void refreshAStar(int column, int row, int columns, int rows);
    void refreshAStar2();
    bool isRouteBusy() const { return routeBusy.load(std::memory_order_acquire); }
    /// True when a request now would be dropped: the grid is not ready, a
    /// search runs or a finished route waits for delivery.
    bool isRouteRequestTaken() const;
    /// Cell pairs x0, y0, x1, y1, ... as the cells' centre points (px).
    static std::vector<engine::Vec2> routePoints(const std::vector<int>& route);
    /// Frame-loop step: once no search runs, hands a finished route to
    /// `onRouteSolved` and re-costs the queued grid rectangles.
    void deliverRouteSearch();
    /// Cancels a running search and waits for its worker (dispose).
    void stopRouteSearch();

    // --- collisions and enemies ------------------------------------------------------------
    void onEntityHitWater(Entity* e, WaterEntity* water);
    void onEnemyHit(Enemy* enemy, Entity* other);
    /// Sets the quake (0.8 s); with openHitWindow a landing hero is hit for 0.3 s.
    void earthQuake(bool openHitWindow, float amplitude);
    Enemy* createEnemy(float x, float y, const std::string& name, engine::ValueMap& object, bool record);
    Enemy* createEnemy(float x, float y, Enemy* enemy, engine::ValueMap properties);
    Enemy5Fire* createEnemy5_1(float x, float y);
    void createEnemyFlip(float x, float y, float width, float height, int tag);
    void populateGang();
    void populateGang(Gang* gang);
    void populateBats();
    /// A bats record's flock: its `num` bats spread across its box, at most
    /// MAX_BATS of them.
    void createBats(engine::ValueMap& object);
    static constexpr int MAX_BATS = 64;
    void createScorpio(engine::ValueMap& object);
    void createScorpio2(Entity* scorpion);
    void createRollingStone(engine::ValueMap& object);

    // --- projectiles, bombs, effects ---------------------------------------------------------
    void enemyThrowCoin(Enemy* enemy);
    void objectThrowCoin(Entity* source, int count);
    FireBullet* addFireBullet(const engine::Vec2& position, float vx);
    void addLaser(Enemy1Laser* enemy);
    void enemy5Throw(Enemy5* enemy);
    void throwIceKnife(const engine::Vec2& position, const engine::Vec2& velocity);
    void createGlue(const engine::Vec2& position, float seconds);
    void heroThrowBomb2();
    void bombCallback(Entity* bomb, int code);
    void addExplosion(float x, float y, float scale);
    void throwDust(int look, const engine::Vec2& position, float spreadX, float spreadY, const engine::Vec2& velocity,
                   int count);
    /// Hurts an attackable hero within the radius (px) and explodes every TNT in it.
    void explosionAttack(float x, float y, float radius, float maxDamage, float minDamage, const engine::Vec2& push);
    void stoneBreak(Entity* stone);
    void throwSnowBullet(int kind, const engine::Vec2& from, const engine::Vec2& to);
    void treeListener(Tree1* tree, int code);
    void openGate(int id, bool instant);
    void closeGate(int id);
    void moveParallax();
    void sensorShowPointer(const engine::Vec2& position);

    // --- robot companion and ghost sensor ------------------------------------------------------
    void createMagneta(const engine::Vec2& position);
    void destroyMagneta();
    /// The answer to a robot's route request: asks the route search for a
    /// way to the hero (or 200 px above him); false when nothing was asked.
    bool requestRobotRoute(Robot* requester);
    /// Coins and unstuck thrown knives within 600 px of the robot.
    std::vector<Entity*> robotPullTargets(const Robot* magneta) const;
    void setGhostSensorActive(bool active);
    void ghostSensorRing();

    // --- statics, tiles, water, lava and darkness -----------------------------------------------
    void optimizeStatics();
    bool isTrianglesStick(Entity* a, Entity* b, std::vector<engine::Vec2>* out);
    TileBreak* addTileBreak(int kind, int ice, const engine::Vec2& position);
    void destroyTileBreak(const engine::Vec2& p);
    void createTile(float x, float y);
    void editWaters(engine::TMXLayer* layer);
    void editLava(engine::TMXLayer* layer);
    void editWaterAndLava();
    void findDarkPlaces();
    bool isPointInWater(const engine::Vec2& p);
    bool isPointInLava(const engine::Vec2& p);
    void addWaterDrop(const engine::Vec2& position);
    void removeWaterDrop(WaterDropItem* drop);
    void checkWaterDepth(Entity* entity);
    void createWater(float width, float height, const engine::Vec2& position);

    // --- bag items, weapons, equipment, coins -------------------------------------------------------
    bool addItem(PickableItem* item);
    void animateItemPick(PickableItem* item);
    void animateItemPick(engine::Sprite* picture, const engine::Vec2& position);
    void loadItemData();
    void saveItemData();
    bool haveItem(int id);
    PickableData removeItemPos(int pos);
    float getBatteryLevel();
    bool isItemFull();
    int getItemParam(int id);
    void setItemParam(int id, int value);
    PickableData* getItemPos(int pos);
    void loadBag();
    Weapon* getWeapon(int kind);
    void addWeapon(int kind, int value);
    void saveWeapons();
    bool isHaveWeapon(int kind);
    void loadWeapons();
    Equipment* getEquipment(int kind);
    void addEquipment(int kind, float value);
    /// -1 stores the whole list; another kind only that kind's saved record.
    void saveEquipments(int kind);
    void removeEquipment(int kind);
    void loadEquipments();
    void changeWeapon(int kind);
    /// Water-gun fill as a fraction; 0 without a water gun.
    float getWGValue();
    void setWGValue(float fraction);
    void addWGValue(float delta);
    bool isHeroAbleToReloadWater();
    bool isHeroAbleToReloadLava();
    /// Drains rate x time of a full charge (rate per second); true while charge is left.
    bool consumePBPower(float rate, float time);
    void animateLampRecharge(float from, const engine::Vec2& position);
    void chargePowerBank(float charge);
    void clearWaterGun();
    void clearPowerBank();
    /// Raises `levelCoins` and `coinBalance`; the HUD is not refreshed.
    void addCoins(int n);
    /// A purchase of `amount` coins (0 or more): false, taking nothing, when
    /// the balance holds fewer; else the balance falls by it, the coins of
    /// this map too (never below 0), and the new balance is stored and shown
    /// on the coin counter at once.
    bool spendCoins(int amount);

    // --- message handlers installed on the objects the level makes ------------------------------------
    void onBoneMessage(Entity* bone, int code);
    void onBulletMessage(Entity* bullet, int code);
    void onGlueBulletMessage(Entity* ball, int code);
    void onHeadBombMessage(Entity* bomb, int code);
    void onIceKnifeMessage(Entity* knife, int code);
    void onKnifeBombMessage(Entity* bomb, int code);
    void onLaserMessage(engine::Node* beam, int code);
    void onMurvelFlyMessage(Entity* fly, int code);
    void onNpcMessage(Entity* npc, int code);
    void onRobotMessage(Entity* robot, int code);
    void onRollingStoneMessage(Entity* stone, int code);
    void onScorpioMessage(Entity* scorpion, int code);
    void onSpiderMessage(Entity* spider, int code);

protected:
    /// Takes a leaving enemy's hand boxes, fire, beam and knives with it.
    void forgetCompanions(Enemy* enemy);
    /// The worker body: search, simplify, then clear `routeBusy` (release).
    void runRouteSearch(int sx, int sy, int gx, int gy);
    /// Marks the search busy and starts the worker on the cells of the two
    /// points (truncated); a worker that cannot start leaves no search busy.
    void startRouteSearch(const engine::Vec2& from, const engine::Vec2& to);

    /// The black "please wait" cover on the HUD, picture at the lower-right corner.
    void showPleaseWait();
    /// The robot-battery copy: a robot that is out puts its battery into
    /// the bag's robot equipment record.
    void copyRobotBattery();
    /// A won map's bag, gear, coins and robot battery into the save, and
    /// the save written.
    void saveWonState();
    /// The advertisement rectangle inside an open dialog, in screen fractions.
    void setPauseRect(engine::Node* dialog);
    void onFailedDialogAnswer(int code, int arg);
    void onSuccessDialogAnswer(int code);
    /// Tells the coin line: the change from `before` to `coinBalance`, signed.
    void reportCoinChange(int before) const;

    /// Hides the HUD widgets under a reading panel or dialog (the open panels,
    /// shade and covers stay) and shows again only the ones it hid.
    void setHudShown(bool shown);

    // --- hero events and damage, one step each -------------------------------------------------
    void launchFireball();
    /// The fireball charge effect stops and goes 1 s later.
    void stopFireballCharge();
    /// A particle effect that stops after `stopAfter` s and goes `removeAfter` s later.
    void addSmoke(const engine::Vec2& position, const char* file, float scale, float rate, float stopAfter,
                  float removeAfter);
    void addFirePuff();
    void heroTouchEnemy(Enemy* enemy);
    void heroTouchSpike(Entity* spike, bool hittable);
    void heroTouchKnife(Knife* knife, bool hittable);
    void heroTouchExit(Entity* exit);

    // --- frame-loop steps (t: the slowed frame time, s) -------------------------------------
    void updatePlaying(float t);
    void stepHeroInput(float t);
    void stepWaterGunReload(float t);
    void stepLampDrain(float t);
    void stepReloadButton(float t);
    void stepAmbientSounds(float t);
    void checkDarkness();
    void stepQuake(float t);
    void stepMissionPulse(float t);
    void stepRobotPull(float t);
    void stepGhostSensor(float t);
    /// The Kunti knife part of `checkSlowMotion`; true when a knife matched.
    bool checkKnifeDodge();

    // --- phase and building ------------------------------------------------------------------
    int phase = LevelPhase::NEW;
    bool isRetryBuild = false;
    bool buildComplete = false;
    std::function<void()> onBuildComplete;
    engine::Node* pleaseWaitNode = nullptr;
    std::vector<int> heroContactKinds;
    std::vector<Entity*> heroContactList;

    // --- map and description --------------------------------------------------------------------
    std::string mapFile;
    engine::TMXTiledMap* tiledMap = nullptr;
    pugi::xml_document levelDoc;
    bool autorelease = false;
    bool darkConfig = false;
    int tidOffset = 0;
    int stageId = 0;
    int levelId = 0;
    std::string title = DEFAULT_TITLE;
    int bonusCoins = 0;
    MiniQuest* miniQuest = nullptr;

    // --- music and sound ------------------------------------------------------------------------
    std::string musicFile;
    std::string currentMusic;
    std::string mapMusic;
    int musicId = 0;
    /// Owned; deleted with the level.
    std::vector<AmbientSound*> ambientSounds;
    std::vector<MusicZone> musicZones;
    float musicZoneTimer = 0;
    MusicZone* activeMusicZone = nullptr;

    // --- hero and entities by kind ---------------------------------------------------------------
    Hero* hero = nullptr;
    HeroStickObj* heroStick = nullptr;
    engine::Vec2 heroDeathPosition;
    std::vector<NPC*> npcs;
    std::vector<Enemy*> enemies;
    std::vector<Coin*> coins;
    std::vector<QuickSand*> quicksands;
    /// Laser beam nodes.
    std::vector<engine::Node*> lasers;
    std::vector<Gate*> gates;
    /// Water and lava surface animations, each placed by its lower-left corner.
    std::vector<engine::Node*> waterAnims;
    std::vector<TileBreak*> tileBreaks;
    std::vector<IceFloor*> iceFloors;
    /// Entities already hit by the current stick swing.
    std::vector<Entity*> stickHits;
    /// Coins and knives the robot pulls.
    std::vector<Entity*> pulledCoins;
    Entity* finish = nullptr;
    CheckPoint* lastCheckPoint = nullptr;
    Door* doorInFront = nullptr;
    /// Map objects kept for re-creation after a retry.
    std::vector<engine::ValueMap> enemyRecords;
    std::vector<engine::ValueMap> pickableRecords;
    std::vector<engine::ValueMap> glueRecords;
    std::vector<engine::ValueMap> rollingStoneRecords;
    std::vector<engine::ValueMap> batRecords;
    std::vector<engine::ValueMap> scorpioRecords;
    /// Created enemies by family.
    std::array<int, 6> enemyCounts{};
    std::vector<GateLock*> gateLocks;
    bool snowStage = false;
    /// World points of each bat id's flight path.
    std::map<int, std::vector<engine::Vec2>> batPaths;
    /// Dark tiles as flat (column, row) pairs.
    std::vector<int> darkPlaces;
    std::set<int> flags;
    /// Target maps of the flag reports sent and not read yet, oldest first.
    std::deque<std::string> flagMaps;
    std::string selectedSubLevel;
    int selectedDoorId = 0;
    bool npcsHidden = false;
    bool heldLeft = false;
    bool heldRight = false;

    // --- restoring after a retry --------------------------------------------------------------------
    bool restoreEnemiesOnRetry = true;
    bool restoreEnemiesFromStart = false;
    bool restoreItemsOnRetry = true;
    bool restoreItemsFromStart = false;

    // --- inventory ----------------------------------------------------------------------------------------
    std::vector<PickableData> bagItems;
    std::vector<int> disabledItems;
    std::vector<Weapon> weapons;
    std::vector<Equipment> equipment;
    /// Points into `weapons`; reset whenever that list is rebuilt.
    Weapon* waterGun = nullptr;
    int bulletType = 0;
    int coinBalance = 0;
    int levelCoins = 0;
    RobotMagneta* robot = nullptr;
    engine::Node* robotIndicator = nullptr;
    InterLevel interLevel;
    int rewardedType = -1;
    int rewardedParam = 0;
    int retryRewardPickableId = 0;
    bool rewardItemGranted = false;
    /// An outcome dialog's continue or quit was taken: leaving is under way.
    bool outcomeLeaving = false;

    // --- HUD and dialogs (overlay nodes, null until made) ------------------------------------------------
    CoinCounter* coinCounter = nullptr;
    ItemCounterContainer* itemCounters = nullptr;
    JoyStick* joyStick = nullptr;
    WaterGunCounter* waterGunCounter = nullptr;
    LiveIcon* liveIcon = nullptr;
    Bag* bag = nullptr;
    engine::Node* missionButton = nullptr;
    MissionIcon* missionIcon = nullptr;
    bool missionHilite = false;
    float missionHilitePeriod = 0;
    float missionHiliteTimer = 0;
    Notification* notification = nullptr;
    O2Indicator* airIndicator = nullptr;
    engine::Node* shade = nullptr;
    PauseDialog* pauseDialog = nullptr;
    FailedDialog* failedDialog = nullptr;
    SuccessDialog* successDialog = nullptr;
    MissionDialog* missionDialog = nullptr;
    NewMissionDialog* newMissionDialog = nullptr;
    /// The mission most recently opened by `addNewMission`.
    int pendingMission = 0;
    NPCDialog* npcDialog = nullptr;
    engine::Node* signPanel = nullptr;
    /// The code keypad while it is open.
    GatePDWDialog* gateDialog = nullptr;
    engine::Node* newspaperPanel = nullptr;
    Newspaper* readingNewspaper = nullptr;
    engine::Node* thinkScreen = nullptr;
    ItemCounter2* powerBankBar = nullptr;
    LanternButton* lanternButton = nullptr;
    GhostSensor* sensorGauge = nullptr;
    AntiFlameCounter* antiFlameIndicator = nullptr;
    engine::Node* pauseButton = nullptr;
    engine::Node* bagButton = nullptr;
    engine::Node* jumpButton = nullptr;
    engine::Node* attackButton = nullptr;
    engine::Node* fireballButton = nullptr;
    engine::Node* fireballCountLabel = nullptr;
    engine::Node* bombButton = nullptr;
    engine::Node* bombCountLabel = nullptr;
    engine::Node* reloadButton = nullptr;
    engine::Node* bagFullSign = nullptr;
    /// The last vanish or fire-immunity effect at the hero (a world node).
    engine::Node* itemEffect = nullptr;
    engine::Node* curtain = nullptr;
    bool jumpHeld = false;
    engine::Rect pauseRectArea;
    /// HUD widgets hidden by `setHudShown(false)`; compared, never followed,
    /// until found again among the HUD's children.
    std::vector<engine::Node*> hudHiddenNodes;

    // --- darkness, camera and effects -----------------------------------------------------------------------
    DarkLayer* darkLayer = nullptr;
    CameraOffset cameraZones;
    /// In 64-px tiles.
    engine::Vec2 cameraOffset;
    float cameraOffsetTime = 0;
    engine::Node* cameraTarget = nullptr;
    float quakeAmplitude = 0;
    float quakeRemaining = 0;
    float quakeClock = QUAKE_CLOCK_IDLE;
    float slowMotionTimer = 0;
    float npcCheckTimer = 0;
    bool reloadingWater = false;
    float reloadButtonTimer = 0;
    float darknessTimer = 0;
    float collisionTimer = 0;
    float sandTimer = 0;
    bool sensorActive = false;
    float sensorRingTimer = 0;
    engine::Node* sensorNode = nullptr;
    engine::Node* burningFire = nullptr;
    engine::Node* fireballCharge = nullptr;
    engine::Node* gluePicture = nullptr;
    /// Made when the vanish item is used; removed when vanishing ends.
    engine::Node* vanishEffect = nullptr;

    // --- route search ------------------------------------------------------------------------------------------
    Kerno::AStar astar;
    bool astarReady = false;
    /// The only member shared with the worker thread.
    std::atomic<bool> routeBusy{false};
    std::vector<int> routeResult;
    int routeRequester = 0;
    Entity* routeEntity = nullptr;
    std::vector<CellRect> astarRefreshQueue;
    bool astarRefreshPending = false;
    /// Declared after everything the search touches, so that it is joined
    /// before those members go.
    RouteWorker routeWorker;

    // --- pools (each deletes what it still holds) ------------------------------------------------------------
    BulletWaterPool bulletWaterPool;
    BulletLavaPool bulletLavaPool;
    BulletToxicPool bulletToxicPool;
    BulletWaterPoolSplash waterSplashPool;
    BulletLavaPoolSplash lavaSplashPool;
    BulletToxicPoolSplash toxicSplashPool;
    WaterDropItemPool waterDropPool;

    EventObserver eventObserver;
};
