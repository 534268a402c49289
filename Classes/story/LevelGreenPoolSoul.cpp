/*
 * Draws a random route once at construction, then each frame pulls the entity's velocity toward
 * the current waypoint and moves the particles to the entity's position.
 */
#include "Classes/story/LevelGreenPoolSoul.h"

#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"

LevelGreenPoolSoul::LevelGreenPoolSoul(engine::ParticleSystem* system, const engine::Vec2& start) : particles(system) {
    setRect(32, 32);
    setGravityRatio(0);
    setStaticCollision(false);
    setCollision(false);
    float h = 0;
    float a = 0;
    // Rises of 180 to 210 reach at most 420 after two steps and at least 540 after three, so the
    // loop makes three waypoints, swaying from side to side.
    while (h < ROUTE_HEIGHT) {
        if (a == 0) {
            a = engine::random(-SWAY, SWAY);
        } else if (a < 0) {
            a = engine::random(0.0f, SWAY);
        } else {
            a = engine::random(-SWAY, 0.0f);
        }
        h += engine::random(RISE_MIN, RISE_MAX);
        route.emplace_back(start.x + a, start.y + h);
    }
}

void LevelGreenPoolSoul::update(float dt) {
    Entity::update(dt);
    if (gone) return;
    if (particles) particles->setPosition(getPosition());
    // Past the last waypoint nothing here steers any more, and the soul waits for its time or the
    // view to end it.
    if (routeIndex < route.size()) {
        const engine::Vec2 d = route[routeIndex] - getPosition();
        engine::Vec2 v = getV() + d.getNormalized() * PULL * dt;
        if (v.length() > maxSpeed) v = v.getNormalized() * maxSpeed;
        setV(v);
        if (d.x * d.x + d.y * d.y < REACHED * REACHED) ++routeIndex;
    }
    lifeTime -= dt;
    if (!isInView() || lifeTime < 0) removeThis();
}

void LevelGreenPoolSoul::removeThis() {
    if (gone) return;
    gone = true;
    if (particles) particles->stopSystem();
    particles = nullptr;
    remove(true);
}
