/*
 * Schedules the end of a particle effect as an action sequence on its own node. It holds a
 * reference on the particles from construction to destruction, so the delayed steps can still
 * reach them.
 */
#include "Classes/objects/ParticleControl.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/particles/ParticleSystem.h"

ParticleControl::ParticleControl(engine::ParticleSystem* particles) : particles_(particles) {
    if (particles_) particles_->retain();
}

ParticleControl::~ParticleControl() {
    if (particles_) particles_->release();
}

ParticleControl* ParticleControl::create(engine::ParticleSystem* particles, engine::Node* parent) {
    auto* control = new ParticleControl(particles);
    // Without a parent, the caller has to add or retain the control before the autorelease pool
    // lets it go.
    control->autorelease();
    if (parent) parent->addChild(control);
    return control;
}

void ParticleControl::remove(float seconds) { remove(0, seconds); }

void ParticleControl::remove(float stopAfter, float removeAfter) {
    // A later call replaces a pending one instead of running beside it.
    stopAllActions();
    engine::ParticleSystem* particles = particles_;
    runAction(engine::Sequence::create({engine::DelayTime::create(stopAfter), engine::CallFunc::create([particles]() {
                                            if (particles) particles->stopSystem();
                                        }),
                                        engine::DelayTime::create(removeAfter), engine::CallFunc::create([particles]() {
                                            if (particles) particles->removeFromParent();
                                        }),
                                        engine::RemoveSelf::create(true)}));
}
