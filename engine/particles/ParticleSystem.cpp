/*
 * Loads an emitter's settings from a plist, finds its texture and estimates how many particles are
 * alive in each frame; no single particle is simulated here. While `active_` is set, `update`
 * derives the count from the emission rate and the elapsed time. `stopSystem` then starts a fade
 * from the count at that moment, and `finish` ends it once the longest life has passed.
 * `resetSystem` starts the cycle again with the same settings.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/base/Log.h"
#include "engine/base/Plist.h"
#include "engine/particles/EmbeddedImage.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// More particles than this in one file is taken as a malformed count.
constexpr int kMaxParticles = 1 << 16;

// Keeps the slash, so a file name can be appended directly: "fx/fire.plist" gives "fx/". A path
// without a slash gives an empty string, which makes `loadTexture` skip the look beside the
// particle file.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Typed lookups in which a missing key yields a fallback instead of an error. It holds only a
// reference, so the dictionary must outlive it.
class Reader {
public:
    explicit Reader(const ValueMap& dict) : dict_(dict) {}
    bool has(const char* key) const { return dict_.count(key) != 0; }
    float number(const char* key, float fallback = 0) const {
        auto found = dict_.find(key);
        if (found == dict_.end()) return fallback;
        float v = found->second.asFloat();
        // NaN and infinity count as missing, which keeps them out of the emitter's arithmetic.
        return std::isfinite(v) ? v : fallback;
    }
    int integer(const char* key, int fallback = 0) const {
        auto found = dict_.find(key);
        return found == dict_.end() ? fallback : found->second.asInt();
    }
    std::string text(const char* key) const {
        auto found = dict_.find(key);
        return found == dict_.end() ? std::string() : found->second.asString();
    }
    // Joins the prefix with each channel name, so "startColor" reads "startColorRed" and so on; a
    // missing channel is 0.
    Color4F color(const std::string& prefix) const {
        return Color4F(number((prefix + "Red").c_str()), number((prefix + "Green").c_str()),
                       number((prefix + "Blue").c_str()), number((prefix + "Alpha").c_str()));
    }

private:
    const ValueMap& dict_;
};

}  // namespace

// The result of loading is ignored: a missing or unreadable file still gives a node, already
// marked as finished. The node is autoreleased, so the caller must retain it or add it to a parent
// to keep it.
ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* system = new ParticleSystem();
    system->initWithFile(plistFile);
    system->autorelease();
    return system;
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int numberOfParticles) {
    auto* system = new ParticleSystem();
    system->initWithTotalParticles(numberOfParticles);
    system->autorelease();
    return system;
}

ParticleSystem::~ParticleSystem() { safeRelease(texture_); }

bool ParticleSystem::initWithTotalParticles(int numberOfParticles) {
    Node::init();
    setTotalParticles(std::min(numberOfParticles, kMaxParticles));
    loaded_ = true;
    active_ = true;
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    Node::init();
    plistFile_ = plistFile;
    std::string path = FileUtils::getInstance()->fullPathForFilename(plistFile);
    if (path.empty()) {
        logOnce("ParticleSystem: missing particle file \"%s\"", plistFile.c_str());
        finished_ = true;
        return false;
    }
    ValueMap dict = Plist::readFile(path);
    if (dict.empty()) {
        logOnce("ParticleSystem: particle file \"%s\" is not readable", plistFile.c_str());
        finished_ = true;
        return false;
    }
    return initWithDictionary(dict, folderOf(path));
}

bool ParticleSystem::initWithDictionary(const ValueMap& dict, const std::string& folder) {
    Reader r(dict);
    int total = r.integer("maxParticles");
    // Out-of-range counts are clamped rather than refused: 70000 becomes 65536 and -5 becomes 0.
    if (total < 0 || total > kMaxParticles) {
        logOnce("ParticleSystem: \"%s\" asks for %d particles; using %d", plistFile_.c_str(), total,
                std::clamp(total, 0, kMaxParticles));
        total = std::clamp(total, 0, kMaxParticles);
    }
    totalParticles_ = total;
    configName_ = r.text("configName");
    angle_ = r.number("angle");
    angleVar_ = r.number("angleVariance");
    // A file that gives no duration emits until `stopSystem` is called.
    duration_ = r.number("duration", DURATION_INFINITY);
    blendFunc_.src = static_cast<uint32_t>(r.integer("blendFuncSource", static_cast<int>(blendFunc_.src)));
    blendFunc_.dst = static_cast<uint32_t>(r.integer("blendFuncDestination", static_cast<int>(blendFunc_.dst)));
    startColor_ = r.color("startColor");
    startColorVar_ = r.color("startColorVariance");
    endColor_ = r.color("finishColor");
    endColorVar_ = r.color("finishColorVariance");
    startSize_ = r.number("startParticleSize");
    startSizeVar_ = r.number("startParticleSizeVariance");
    endSize_ = r.number("finishParticleSize");
    endSizeVar_ = r.number("finishParticleSizeVariance");
    sourcePosition_ = Vec2(r.number("sourcePositionx"), r.number("sourcePositiony"));
    posVar_ = Vec2(r.number("sourcePositionVariancex"), r.number("sourcePositionVariancey"));
    startSpin_ = r.number("rotationStart");
    startSpinVar_ = r.number("rotationStartVariance");
    endSpin_ = r.number("rotationEnd");
    endSpinVar_ = r.number("rotationEndVariance");
    // Only 1 selects the radius mode; any other value, or none, means gravity. The settings of
    // both modes are read below whichever one is chosen.
    emitterMode_ = r.integer("emitterType") == 1 ? Mode::RADIUS : Mode::GRAVITY;

    gravity_ = Vec2(r.number("gravityx"), r.number("gravityy"));
    speed_ = r.number("speed");
    speedVar_ = r.number("speedVariance");
    radialAccel_ = r.number("radialAcceleration");
    radialAccelVar_ = r.number("radialAccelVariance");
    tangentialAccel_ = r.number("tangentialAcceleration");
    tangentialAccelVar_ = r.number("tangentialAccelVariance");
    rotationIsDir_ = r.integer("rotationIsDir") != 0;

    startRadius_ = r.number("maxRadius");
    startRadiusVar_ = r.number("maxRadiusVariance");
    endRadius_ = r.number("minRadius", START_RADIUS_EQUAL_TO_END_RADIUS);
    endRadiusVar_ = r.number("minRadiusVariance");
    rotatePerSecond_ = r.number("rotatePerSecond");
    rotatePerSecondVar_ = r.number("rotatePerSecondVariance");

    // Negative lives become 0, so the sum in `getLongestLife` cannot be negative for a loaded
    // file.
    life_ = std::max(0.0f, r.number("particleLifespan"));
    lifeVar_ = std::max(0.0f, r.number("particleLifespanVariance"));
    // A rate in the file wins. Otherwise it is chosen so that a steady stream just fills the
    // total: 200 particles living 4 seconds give 50 per second. A life of 0 gives a rate of 0
    // instead of a division by zero.
    if (r.has("emissionRate"))
        emissionRate_ = std::max(0.0f, r.number("emissionRate"));
    else
        emissionRate_ = life_ > 0 ? static_cast<float>(totalParticles_) / life_ : 0;

    int positionType = r.integer("positionType", 0);
    positionType_ = positionType == 1   ? PositionType::RELATIVE
                    : positionType == 2 ? PositionType::GROUPED
                                        : PositionType::FREE;
    // Only an explicit -1 flips; a missing key counts as 1.
    yCoordFlipped_ = r.integer("yCoordFlipped", 1) == -1;

    textureFileName_ = r.text("textureFileName");
    // Must follow the line above, since `loadTexture` starts from `textureFileName_`.
    loadTexture(folder, r.has("textureImageData") ? r.text("textureImageData") : std::string());

    loaded_ = true;
    active_ = true;
    return true;
}

void ParticleSystem::loadTexture(const std::string& folder, const std::string& imageData) {
    // Beside the particle file first, then through the search paths.
    FileUtils* files = FileUtils::getInstance();
    std::string file = textureFileName_;
    if (!folder.empty() && !file.empty() && files->isFileExist(folder + file)) file = folder + file;
    const bool found = !file.empty() && files->isFileExist(file);
    // A picture file that exists wins over the embedded one. With no embedded data the name goes
    // to the cache even if the file was not found; with neither, the texture stays as it was.
    if (found || imageData.empty()) {
        if (!file.empty()) setTexture(TextureCache::getInstance()->addImage(file));
        return;
    }
    // The named picture is not there: the picture the file embeds, decoded
    // once per particle file.
    TextureCache* cache = TextureCache::getInstance();
    // The hash of the data is part of the key, so a particle file whose embedded picture differs
    // does not pick up the cached texture of an earlier one.
    const std::string key = plistFile_ + "#textureImageData#" + std::to_string(std::hash<std::string>()(imageData));
    if (Texture2D* decoded = cache->getTextureForKey(key)) {
        setTexture(decoded);
        return;
    }
    int width = 0, height = 0;
    std::string error;
    if (EmbeddedImage::decode(imageData, &width, &height, &error)) {
        setTexture(cache->addDecodedImage(key, width, height));
        return;
    }
    logOnce("ParticleSystem: the picture embedded in \"%s\" %s; it is not used", plistFile_.c_str(), error.c_str());
    // Last resort: the name is known not to exist as a file, yet it is still passed to the cache.
    if (!file.empty()) setTexture(cache->addImage(file));
}

// The new texture is retained before the old one is released, and setting the same one again
// changes nothing. Null just drops the current texture.
void ParticleSystem::setTexture(Texture2D* texture) {
    if (texture == texture_) return;
    if (texture) texture->retain();
    safeRelease(texture_);
    texture_ = texture;
}

float ParticleSystem::getLongestLife() const { return life_ + lifeVar_; }

// A second call returns early; otherwise it would restart the fade and delay the finish.
void ParticleSystem::stopSystem() {
    if (!active_) return;
    active_ = false;
    sinceStop_ = 0;
    countAtStop_ = particleCount_;
}

// Clearing `finished_` as well lets a system that has ended run again, unless it was removed and
// freed.
void ParticleSystem::resetSystem() {
    active_ = true;
    finished_ = false;
    elapsed_ = 0;
    sinceStop_ = 0;
    emitCounter_ = 0;
    particleCount_ = 0;
    countAtStop_ = 0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::update(float dt) {
    if (active_) {
        elapsed_ += dt;
        // A steady stream holds rate x life particles at most.
        float alive = emissionRate_ * std::min(elapsed_, life_);
        // At 50 per second with a life of 4, there are 50 particles after 1 second and 200 from 4
        // seconds on, since by then as many die as are born. The total caps the result.
        particleCount_ = std::min(totalParticles_, static_cast<int>(alive));
        // Comes after the count is updated, because `stopSystem` records it as the start of the
        // fade.
        if (duration_ != DURATION_INFINITY && elapsed_ >= duration_) stopSystem();
        return;
    }
    if (finished_) return;
    sinceStop_ += dt;
    const float longest = getLongestLife();
    // Also catches a longest life of 0, which would otherwise be the divisor in the fade below.
    if (sinceStop_ >= longest) {
        particleCount_ = 0;
        finish();
        return;
    }
    // A linear fade stands in for particles dying one by one: 200 at the stop with a longest life
    // of 4 leaves 150 after 1 second.
    particleCount_ = static_cast<int>(static_cast<float>(countAtStop_) * (1 - sinceStop_ / longest));
}

void ParticleSystem::finish() {
    finished_ = true;
    // Without automatic removal the node stays in the scene with no particles, and `resetSystem`
    // can start it again.
    if (!autoRemoveOnFinish_ || !parent_) return;
    // Kept alive to the end of the frame: this runs inside our own update.
    retain();
    // Balances the `retain` above, but only when the autorelease pool is drained, so removal from
    // the parent cannot free the node while `update` is still on the stack.
    autorelease();
    removeFromParentAndCleanup(true);
}

}  // namespace engine
