/*
 * Ends the toilet errand on contact: createOtherObject makes the sensor, onHeroHit recognises it,
 * and showSuccessDialog pauses play and moves the chapter to night. Answering the panel resumes
 * the level and sends the hero to the office. The music fades in with the object and out when the
 * panel opens or the object is destroyed.
 */
#include "Classes/story/Toilet.h"

#include "Classes/story/LevelVillage.h"
#include "Classes/ui/Dialog.h"
#include "framework/audio/MediaMap.h"

namespace {

constexpr int kStepTownCentre = 2;
constexpr int kStepToilet = 3;
constexpr int kStepNight = 4;

}  // namespace

Toilet::Toilet(const LevelConfig& config) : Level(config) {
    if (MediaMap* media = MediaMap::getInstance()) media->playMusicFade(MUSIC, true, MUSIC_FADE);
}

Toilet::~Toilet() {
    if (MediaMap* media = MediaMap::getInstance()) media->stopMusicFade(MUSIC, MUSIC_FADE);
}

void Toilet::createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                               engine::ValueMap&) {
    if (name != SENSOR_NAME) return;
    auto* sensor = new Entity();
    sensor->setRect(size.width, size.height);
    sensor->setPosition(centre);
    sensor->setStaticCollision(false);
    sensor->setGravityRatio(0);
    sensor->setName(SENSOR_NAME);
    addEntity(sensor);
    toiletSensor = sensor;
}

bool Toilet::onHeroHit(Entity* entity) {
    if (Level::onHeroHit(entity)) return false;
    // Compared by pointer, so if the map held several such objects, the last one created would be
    // the one that counts.
    if (!entity || entity != toiletSensor) return false;
    // Switched off at the first touch so that standing on the sensor does not report it again.
    toiletSensor->setCollision(false);
    showSuccessDialog();
    return true;
}

void Toilet::showSuccessDialog() {
    if (successDialog) return;
    Dialog* panel = Dialog::create([this](int answer) {
        if (answer != 0 || !successDialog) return;
        // Cleared before leaving, so a second answer fails the test above and cannot enter the
        // office twice.
        successDialog = nullptr;
        resumeLevel();
        enterSubLevel(BACK_MAP, BACK_DOOR);
    });
    // Checked before pausing, so a failed panel does not leave the level paused with nothing to
    // answer.
    if (!panel) return;
    pauseLevel(false, false, true);
    panel->setTitle("Sukses BAB");
    panel->addButtons("Oke", "");
    panel->setPosition(getWidth() / 2, getHeight() / 2);
    addOverlayChild(panel);
    successDialog = panel;
    // Moves the chapter forward from 2 or 3 alone; a visit at step 5 leaves it at 5 instead of
    // putting it back to 4.
    if (LevelVillage::step == kStepTownCentre || LevelVillage::step == kStepToilet) {
        LevelVillage::step = kStepNight;
        LevelVillage::toiletCompleted = true;
    }
    if (MediaMap* media = MediaMap::getInstance()) {
        media->playSound("finish", 1, 0);
        media->stopMusicFade(MUSIC, MUSIC_FADE);
    }
}
