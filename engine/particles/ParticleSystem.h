// A particle emitter: the parameters of a particle-editor ".plist" file and
// the emitter's state. State only: single particles are not simulated; the
// drawing backend (or nothing, headless) makes the picture from the
// parameters. An approximate live-particle count is kept.
//
// Timing, advanced by the node's update (scheduled when it enters):
//   - while active, the elapsed time grows; a finite duration that has
//     elapsed stops the system (as `stopSystem`);
//   - after a stop, the particles alive die out within the longest particle
//     life (life + life variance); the system is then finished and, with
//     auto-remove on, detaches itself from its parent at that frame.
// The emission rate is the file's "emissionRate" when given, else
// maxParticles / particleLifespan (0 for a lifespan of 0).
//
// A missing or malformed file is logged once and gives an inactive system
// with no particles.
#pragma once

#include <string>

#include "engine/base/Value.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

class ParticleSystem : public Node {
public:
    enum class Mode { GRAVITY = 0, RADIUS = 1 };
    /// FREE: particles stay where they were emitted in the world; RELATIVE:
    /// they follow the emitter's parent; GROUPED: they follow the emitter.
    enum class PositionType { FREE = 0, RELATIVE = 1, GROUPED = 2 };

    static constexpr float DURATION_INFINITY = -1;
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1;
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1;

    /// Never null (see the top of the file for a bad file).
    static ParticleSystem* create(const std::string& plistFile);
    /// An active system of n particles with default parameters.
    static ParticleSystem* createWithTotalParticles(int numberOfParticles);

    ~ParticleSystem() override;

    // --- state -----------------------------------------------------------
    /// Stops emitting; the live particles die out (see the top of the file).
    void stopSystem();
    /// Starts again from time 0 with no particles.
    void resetSystem();
    bool isActive() const { return active_; }
    /// Stopped and every particle gone.
    bool isFinished() const { return finished_; }
    /// True when the file was read (a missing file gives false).
    bool isLoaded() const { return loaded_; }
    /// Seconds since the last reset while active.
    float getElapsed() const { return elapsed_; }
    /// Approximate number of live particles.
    int getParticleCount() const { return particleCount_; }
    bool isFull() const { return particleCount_ >= totalParticles_; }
    /// life + life variance, seconds.
    float getLongestLife() const;
    void setAutoRemoveOnFinish(bool autoRemove) { autoRemoveOnFinish_ = autoRemove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    void onEnter() override;
    void update(float dt) override;

    // --- parameters --------------------------------------------------------
    const std::string& getPlistFile() const { return plistFile_; }
    const std::string& getConfigName() const { return configName_; }
    int getTotalParticles() const { return totalParticles_; }
    void setTotalParticles(int total) { totalParticles_ = total > 0 ? total : 0; }
    /// Seconds; DURATION_INFINITY for ever.
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    Mode getEmitterMode() const { return emitterMode_; }
    void setEmitterMode(Mode mode) { emitterMode_ = mode; }
    PositionType getPositionType() const { return positionType_; }
    void setPositionType(PositionType type) { positionType_ = type; }
    /// Particles per second.
    float getEmissionRate() const { return emissionRate_; }
    void setEmissionRate(float rate) { emissionRate_ = rate > 0 ? rate : 0; }

    /// Gravity mode: px/s^2, px/s.
    const Vec2& getGravity() const { return gravity_; }
    void setGravity(const Vec2& gravity) { gravity_ = gravity; }
    float getSpeed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    float getSpeedVar() const { return speedVar_; }
    void setSpeedVar(float v) { speedVar_ = v; }
    float getTangentialAccel() const { return tangentialAccel_; }
    void setTangentialAccel(float v) { tangentialAccel_ = v; }
    float getTangentialAccelVar() const { return tangentialAccelVar_; }
    void setTangentialAccelVar(float v) { tangentialAccelVar_ = v; }
    float getRadialAccel() const { return radialAccel_; }
    void setRadialAccel(float v) { radialAccel_ = v; }
    float getRadialAccelVar() const { return radialAccelVar_; }
    void setRadialAccelVar(float v) { radialAccelVar_ = v; }
    bool getRotationIsDir() const { return rotationIsDir_; }
    void setRotationIsDir(bool v) { rotationIsDir_ = v; }

    /// Radius mode: px, degrees per second.
    float getStartRadius() const { return startRadius_; }
    void setStartRadius(float v) { startRadius_ = v; }
    float getStartRadiusVar() const { return startRadiusVar_; }
    void setStartRadiusVar(float v) { startRadiusVar_ = v; }
    float getEndRadius() const { return endRadius_; }
    void setEndRadius(float v) { endRadius_ = v; }
    float getEndRadiusVar() const { return endRadiusVar_; }
    void setEndRadiusVar(float v) { endRadiusVar_ = v; }
    float getRotatePerSecond() const { return rotatePerSecond_; }
    void setRotatePerSecond(float v) { rotatePerSecond_ = v; }
    float getRotatePerSecondVar() const { return rotatePerSecondVar_; }
    void setRotatePerSecondVar(float v) { rotatePerSecondVar_ = v; }

    /// Emission angle, degrees.
    float getAngle() const { return angle_; }
    void setAngle(float v) { angle_ = v; }
    float getAngleVar() const { return angleVar_; }
    void setAngleVar(float v) { angleVar_ = v; }
    /// Seconds.
    float getLife() const { return life_; }
    void setLife(float v) { life_ = v; }
    float getLifeVar() const { return lifeVar_; }
    void setLifeVar(float v) { lifeVar_ = v; }
    /// Pixels; END may be START_SIZE_EQUAL_TO_END_SIZE.
    float getStartSize() const { return startSize_; }
    void setStartSize(float v) { startSize_ = v; }
    float getStartSizeVar() const { return startSizeVar_; }
    void setStartSizeVar(float v) { startSizeVar_ = v; }
    float getEndSize() const { return endSize_; }
    void setEndSize(float v) { endSize_ = v; }
    float getEndSizeVar() const { return endSizeVar_; }
    void setEndSizeVar(float v) { endSizeVar_ = v; }
    /// Degrees.
    float getStartSpin() const { return startSpin_; }
    void setStartSpin(float v) { startSpin_ = v; }
    float getStartSpinVar() const { return startSpinVar_; }
    void setStartSpinVar(float v) { startSpinVar_ = v; }
    float getEndSpin() const { return endSpin_; }
    void setEndSpin(float v) { endSpin_ = v; }
    float getEndSpinVar() const { return endSpinVar_; }
    void setEndSpinVar(float v) { endSpinVar_ = v; }

    const Color4F& getStartColor() const { return startColor_; }
    void setStartColor(const Color4F& c) { startColor_ = c; }
    const Color4F& getStartColorVar() const { return startColorVar_; }
    void setStartColorVar(const Color4F& c) { startColorVar_ = c; }
    const Color4F& getEndColor() const { return endColor_; }
    void setEndColor(const Color4F& c) { endColor_ = c; }
    const Color4F& getEndColorVar() const { return endColorVar_; }
    void setEndColorVar(const Color4F& c) { endColorVar_ = c; }

    /// Emitter offset from the node's position and its variance, px.
    const Vec2& getSourcePosition() const { return sourcePosition_; }
    void setSourcePosition(const Vec2& p) { sourcePosition_ = p; }
    const Vec2& getPosVar() const { return posVar_; }
    void setPosVar(const Vec2& p) { posVar_ = p; }
    bool isYCoordFlipped() const { return yCoordFlipped_; }

    Texture2D* getTexture() const { return texture_; }
    void setTexture(Texture2D* texture);
    /// The texture file as written in the particle file.
    const std::string& getTextureFileName() const { return textureFileName_; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }
    void setBlendFunc(const BlendFunc& blendFunc) { blendFunc_ = blendFunc; }

    const char* getDescription() const override { return "ParticleSystem"; }

protected:
    ParticleSystem() = default;
    /// Reads the file; false (logged once) when it is missing or malformed,
    /// leaving an inactive system.
    bool initWithFile(const std::string& plistFile);
    bool initWithDictionary(const ValueMap& dict, const std::string& folder);
    bool initWithTotalParticles(int numberOfParticles);
    /// The picture named by the file, found beside it or through the search
    /// paths; when it is not there, the picture the file embeds
    /// (`imageData`, may be empty), refused (logged once) when malformed.
    void loadTexture(const std::string& folder, const std::string& imageData);
    void finish();

    std::string plistFile_;
    std::string configName_;
    bool loaded_ = false;
    bool active_ = false;
    bool finished_ = false;
    bool autoRemoveOnFinish_ = false;
    float elapsed_ = 0;
    float sinceStop_ = 0;
    float emitCounter_ = 0;
    int particleCount_ = 0;
    int countAtStop_ = 0;

    int totalParticles_ = 0;
    float duration_ = DURATION_INFINITY;
    Mode emitterMode_ = Mode::GRAVITY;
    PositionType positionType_ = PositionType::FREE;
    float emissionRate_ = 0;
    Vec2 gravity_;
    float speed_ = 0, speedVar_ = 0;
    float tangentialAccel_ = 0, tangentialAccelVar_ = 0;
    float radialAccel_ = 0, radialAccelVar_ = 0;
    bool rotationIsDir_ = false;
    float startRadius_ = 0, startRadiusVar_ = 0;
    float endRadius_ = 0, endRadiusVar_ = 0;
    float rotatePerSecond_ = 0, rotatePerSecondVar_ = 0;
    float angle_ = 0, angleVar_ = 0;
    float life_ = 0, lifeVar_ = 0;
    float startSize_ = 0, startSizeVar_ = 0;
    float endSize_ = 0, endSizeVar_ = 0;
    float startSpin_ = 0, startSpinVar_ = 0;
    float endSpin_ = 0, endSpinVar_ = 0;
    Color4F startColor_, startColorVar_{0, 0, 0, 0};
    Color4F endColor_, endColorVar_{0, 0, 0, 0};
    Vec2 sourcePosition_;
    Vec2 posVar_;
    bool yCoordFlipped_ = false;
    Texture2D* texture_ = nullptr;
    std::string textureFileName_;
    BlendFunc blendFunc_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
