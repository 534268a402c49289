// Pausing, resuming and quitting a level, the opening curtain, and its music
// and over-music zones.
//
// Pausing stops the world's entities and their children and the HUD's
// children, one level deep, except the opening curtain, which fades away on
// its own time; the shade and dialogs go on the HUD after that, so they keep
// running.
#include "Classes/level/Level.h"

#include "Classes/data/GData.h"
#include "Classes/hero/Hero.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/objects/RobotMagneta.h"
#include "Classes/ui/PauseDialog.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"
#include "framework/ui/LayerBlock.h"

namespace {

constexpr float MUSIC_FADE = 1.0f;
constexpr uint8_t SHADE_ALPHA = 170;
constexpr float ZONE_HOLD = 3.0f;
constexpr int CURTAIN_Z = 10;
constexpr float CURTAIN_WAIT = 0.3f;
constexpr float CURTAIN_FADE = 0.5f;
constexpr float CURTAIN_LIFE = 1.0f;
// Dialog parts outside its free area (px): side margins, title and buttons.
constexpr float PAUSE_AREA_SIDES = 60;
constexpr float PAUSE_AREA_TOP = 75;
constexpr float PAUSE_AREA_BOTTOM = 88;
constexpr float PAUSE_AREA_SHIFT = 4;

// Both an empty name and NO_MUSIC mean no track. Callers check this before starting or stopping
// music, so neither value reaches the player from those places as a file name.
bool isSilent(const std::string& music) { return music.empty() || music == Level::NO_MUSIC; }

}  // namespace

// The black layer goes in first and the picture over it. Anchor (1, 0) is the picture's bottom
// right corner, so one inset sets its gap from both the right and the bottom edge. If the picture
// fails to load, the plain black cover is still shown.
void Level::showPleaseWait() {
    engine::Node* cover = engine::Node::create();
    cover->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 255)));
    if (engine::Sprite* picture = engine::Sprite::create("images/please_wait.png")) {
        picture->setAnchorPoint(engine::Vec2(1, 0));
        picture->setPosition(engine::Vec2(getWidth() - PLEASE_WAIT_INSET, PLEASE_WAIT_INSET));
        cover->addChild(picture);
    }
    cover->setLocalZOrder(PLEASE_WAIT_Z);
    addOverlayChild(cover);
}

void Level::pauseLevel(bool showDialog, bool clearShade, bool buttonSound) {
    // A dancing or dead hero blocks pausing, and the phase check below turns a second call into a
    // no-op, so shades never stack up.
    if (hero && (hero->isDancing() || hero->isDied())) return;
    if (phase != LevelPhase::PLAYING) return;
    phase = LevelPhase::PAUSED;
    MediaMap* media = MediaMap::getInstance();
    if (media && !currentMusic.empty()) media->pauseMusic(currentMusic, MUSIC_FADE);

    pauseAllNodes();

    // A clear shade is still added, with alpha 0, and resumeLevel removes it in the same way as a
    // dark one.
    shade = LayerBlock::create(engine::Color4B(0, 0, 0, clearShade ? 0 : SHADE_ALPHA));
    if (shade) addOverlayChild(shade);

    if (showDialog && !pauseDialog) {
        pauseDialog = PauseDialog::create();
        pauseDialog->setPosition(getWidth() / 2, getHeight() / 2);
        pauseDialog->setCallback([this](engine::Node*, int code, int) {
            // RESUMED goes out for every button, quitting included, before the choice itself is
            // handled.
            call(LevelEvent::RESUMED, -1);
            switch (code) {
                case PauseDialog::CODE_CONTINUE:
                    resumeLevel();
                    // The dialog is still inside its own callback here, so its removal is put off
                    // instead of done on the spot.
                    removeLater(pauseDialog);
                    pauseDialog = nullptr;
                    break;
                case PauseDialog::CODE_QUIT:
                    // The phase stays PAUSED on this path; quitLevel marks its delayed event to
                    // run during a pause.
                    quitLevel(0);
                    break;
                case PauseDialog::CODE_FINISH:
                    // Resuming first puts the phase back to PLAYING, so completed() starts from a
                    // running level with its nodes awake.
                    resumeLevel();
                    removeLater(pauseDialog);
                    pauseDialog = nullptr;
                    completed();
                    break;
                default:
                    break;
            }
        });
        addOverlayChild(pauseDialog);

        setPauseRect(pauseDialog);
        call(LevelEvent::PAUSED, -1);
    }
    if (buttonSound && media) media->playSound("button", 1, 0);
}

// Stores the dialog's free area as fractions of the level size, taking the dialog's position as
// its center. For a 460 x 363 dialog in the middle of an 800 x 480 level, the free area is 400 x
// 200, which gives x 0.25, y (240 - 100 + 4) / 480 = 0.3, width 0.5 and height about 0.42.
void Level::setPauseRect(engine::Node* dialog) {
    const float W = getWidth();
    const float H = getHeight();
    const engine::Vec2 c = dialog->getPosition();
    const float w = dialog->getContentSize().width - PAUSE_AREA_SIDES;
    const float h = dialog->getContentSize().height - PAUSE_AREA_TOP - PAUSE_AREA_BOTTOM;
    pauseRectArea = engine::Rect((c.x - w / 2) / W, (c.y - h / 2 + PAUSE_AREA_SHIFT) / H, w / W, h / H);
}

void Level::resumeLevel() {
    if (phase != LevelPhase::PAUSED) return;
    phase = LevelPhase::PLAYING;
    if (MediaMap* media = MediaMap::getInstance()) {
        media->resumeAllSounds();
        if (!isSilent(currentMusic)) {
            // The track starts over: the paused one is dropped first, because
            // playing a paused track would only bring it back where it was.
            media->stopMusic(currentMusic);
            musicId = media->playMusic(currentMusic, true);
        }
    }
    resumeAllNodes();
    if (shade) {
        shade->removeFromParent();
        shade = nullptr;
    }
}

void Level::pauseAllNodes() {
    for (Entity* e : getEntityList()) {
        e->pause();
        for (engine::Node* child : e->getChildren()) child->pause();
    }
    if (engine::Node* hud = getOverlayLayer()) {
        for (engine::Node* child : hud->getChildren())
            if (child != curtain) child->pause();
    }
}

// Resumes everything without checking what was paused before, so an entity or HUD child that was
// paused for another reason wakes up here too. The curtain needs no exception, as it was left
// running.
void Level::resumeAllNodes() {
    for (Entity* e : getEntityList()) {
        e->resume();
        for (engine::Node* child : e->getChildren()) child->resume();
    }
    if (engine::Node* hud = getOverlayLayer()) {
        for (engine::Node* child : hud->getChildren()) child->resume();
    }
}

void Level::quitLevel(int arg) {
    showPleaseWait();
    DelayerCallbackEntry* entry = getDelayer()->addDelay(0, [this, arg]() { call(LevelEvent::QUIT, arg); });
    // Quitting from the pause dialog leaves the level paused, and without this flag the QUIT event
    // would wait for a resume that never comes.
    entry->runOnPause = true;

    if (robot) {
        if (Equipment* record = getEquipment(Equipment::TYPE_ROBOT_MAGNETA)) {
            record->value = robot->getBatteryValue();
            saveEquipments(Equipment::TYPE_ROBOT_MAGNETA);
        }
    }
    saveEquipments(Equipment::TYPE_SHIELD);
    GData* data = GData::getInstance();
    // The stored total can only go down here. With 500 stored, a balance of 420 is written back,
    // while a balance of 560 leaves 500, so coins gained in an abandoned level are not kept by
    // this step.
    if (coinBalance < data->getTotalCoins()) data->setTotalCoins(coinBalance);
    // Items are cancelled before the save, so whatever the cancelling changes is part of the saved
    // data.
    cancelItems();
    saveItemData();
    data->setActiveRobotID(0);
}

void Level::playMusic(bool loop) {
    if (isSilent(currentMusic)) return;
    if (MediaMap* media = MediaMap::getInstance()) musicId = media->playMusic(currentMusic, loop);
}

void Level::stopMusic() {
    if (isSilent(currentMusic)) return;
    if (MediaMap* media = MediaMap::getInstance()) media->stopMusicFade(currentMusic, MUSIC_FADE);
}

void Level::playMusicBattle() {
    // This must come before currentMusic is overwritten, since pauseMusic acts on that name. The
    // old track is paused, not stopped, so it can later go on from where it was.
    pauseMusic(BATTLE_MUSIC_FADE);
    if (MediaMap* media = MediaMap::getInstance()) media->playMusicFade(BATTLE_MUSIC, true, BATTLE_MUSIC_FADE);
    currentMusic = BATTLE_MUSIC;
    reportEvent("battle music on");
}

void Level::stopMusicBattle() {
    // The name is switched first because playMusic reads it. The battle track is then faded out by
    // its own name, which happens even when the map has no music.
    currentMusic = mapMusic;
    playMusic(true);
    if (MediaMap* media = MediaMap::getInstance()) media->stopMusicFade(BATTLE_MUSIC, BATTLE_MUSIC_FADE);
    reportEvent("battle music off");
}

void Level::pauseMusic(float seconds) {
    if (currentMusic.empty()) return;
    if (MediaMap* media = MediaMap::getInstance()) media->pauseMusic(currentMusic, seconds);
}

// Returns the first zone that holds the hero, so list order decides where zones overlap. The
// pointer leads into musicZones and is kept in activeMusicZone, so the list must not be rebuilt
// while a zone is active.
Level::MusicZone* Level::checkOMusics() {
    if (!hero) return nullptr;
    const engine::Vec2 p = hero->getPosition();
    for (MusicZone& zone : musicZones) {
        if (zone.rect.containsPoint(p)) return &zone;
    }
    return nullptr;
}

void Level::checkOMusicChange() {
    if (musicZones.empty()) return;
    MediaMap* media = MediaMap::getInstance();
    MusicZone* zone = checkOMusics();
    if (zone) {
        // Neighboring zones with the same file count as one, so crossing between them does not
        // restart the track.
        if (activeMusicZone && activeMusicZone->file == zone->file) return;
        if (activeMusicZone && media && !isSilent(currentMusic)) media->stopMusicFade(currentMusic, MUSIC_FADE);
        activeMusicZone = zone;
        musicZoneTimer = ZONE_HOLD;
        // A one-time zone that has already played still becomes the active zone, but starts
        // nothing and leaves currentMusic alone.
        if (!zone->active) return;
        if (media && !currentMusic.empty()) media->pauseMusic(currentMusic, MUSIC_FADE);
        currentMusic = zone->file;
        const bool once = zone->once;
        // A one-time zone is used up on entry and its track plays without looping; other zones
        // loop and can start again on each visit.
        if (once) zone->active = false;
        if (media && !isSilent(currentMusic)) musicId = media->playMusic(currentMusic, !once);
        return;
    }
    if (!activeMusicZone) return;
    if (media && !isSilent(currentMusic)) media->stopMusicFade(currentMusic, MUSIC_FADE);
    activeMusicZone = nullptr;
    // Outside all zones the level's own track takes over again. It was paused on entry to the
    // zone, not stopped.
    currentMusic = musicFile;
    if (media && !isSilent(currentMusic)) musicId = media->playMusic(currentMusic, true);
}

void Level::curtainIn() {
    if (curtain) curtain->removeFromParent();
    curtain = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255));
    curtain->setLocalZOrder(CURTAIN_Z);
    addOverlayChild(curtain);
    // The delayed steps compare this pointer with the current curtain before touching it. If
    // another curtain has replaced it in the meantime, they do nothing, so an old timer cannot
    // fade or remove the new one.
    engine::Node* current = curtain;
    // The curtain clears on its own time even when a dialog pauses the level
    // before it is gone: frozen, it would stay over that dialog.
    DelayerCallbackEntry* fade = getDelayer()->addDelay(CURTAIN_WAIT, [this, current]() {
        if (curtain == current) curtain->runAction(engine::FadeOut::create(CURTAIN_FADE));
    });
    fade->runOnPause = true;
    // Both delays count from now: the fade starts at 0.3 and ends at 0.8, so removal at 1.0 comes
    // after it. A longer wait or fade needs a longer CURTAIN_LIFE, or the curtain would vanish
    // halfway.
    DelayerCallbackEntry* removal = getDelayer()->addDelay(CURTAIN_LIFE, [this, current]() {
        if (curtain != current) return;
        curtain->removeFromParent();
        curtain = nullptr;
    });
    removal->runOnPause = true;
}

// Goes black at once and stays so: no fade or removal is queued, and timers left from curtainIn
// skip this new node.
void Level::curtainOut() {
    if (curtain) curtain->removeFromParent();
    curtain = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255));
    curtain->setLocalZOrder(CURTAIN_Z);
    addOverlayChild(curtain);
}
