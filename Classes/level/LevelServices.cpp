// Small services of the level: the ghost sensor's pointer, the map's own
// music coming back after a one-shot track, and the background placed for
// the camera. (Slow motion lives with the frame loop that counts it down.)
#include "Classes/level/Level.h"

#include "Classes/objects/DarkLayer.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/sprite/Sprite.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "framework/audio/MediaMap.h"

namespace {
constexpr float POINTER_TIME = 0.6f;
constexpr int POINTER_Z = 10;
constexpr float POINTER_LIGHT_SCALE = 3;
}  // namespace

void Level::sensorShowPointer(const engine::Vec2& position) {
    engine::ParticleSystemQuad* ring = engine::ParticleSystemQuad::create("particles/circle.xml");
    ring->setPosition(position);
    getStage()->addChild(ring, POINTER_Z);
    auto* marker = new Entity();
    marker->setCollision(false);
    marker->setStaticCollision(false);
    marker->setGravityRatio(0);
    marker->setPosition(position);
    addEntity(marker);
    if (darkLayer != nullptr) {
        darkLayer->addEntity(marker, POINTER_LIGHT_SCALE, engine::Sprite::create("images/circ_light.png"), false,
                             nullptr);
    }
    // The stage owns the ring until this step takes it off.
    getDelayer()->addDelay(POINTER_TIME, [this, ring, marker]() {
        ring->removeFromParent();
        removeEntity(marker, true);
    });
}

void Level::onMusicCompleted(int trackId) {
    if (trackId != musicId) return;
    currentMusic = musicFile;
    if (currentMusic.empty() || currentMusic == NO_MUSIC) return;
    if (MediaMap* media = MediaMap::getInstance()) musicId = media->playMusic(currentMusic, true);
}

void Level::moveParallax() {
    const std::vector<engine::Node*>& layers = getBackgroundLayer()->getChildren();
    if (layers.empty() || tiledMap == nullptr || getCamera() == nullptr) return;
    engine::Node* background = layers.front();
    const float w = getWidth();
    const float mapWidth = tiledMap->getContentSize().width;
    if (mapWidth <= w) return;
    const float backgroundWidth = background->getContentSize().width * background->getScaleX();
    const float cameraX = getCamera()->getPosition().x;
    background->setPositionX(-(cameraX - w / 2) * (backgroundWidth - w) / (mapWidth - w));
}
