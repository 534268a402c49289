/*
 * Draws a sand pit from tiles and moving wave rows, and keeps a list of the entities caught in it.
 * `addEntity` takes an entity's gravity and stores it in `caught_`, `update` lowers the held
 * entities while the pit is in view, and `removeEntity` puts the gravity back. When an entity's
 * top goes below the surface, the step records it in `drowned_` and then sends a message, so the
 * receiver can fetch it with `getDrownEntity`.
 */
#include "Classes/objects/QuickSand.h"

#include <algorithm>
#include <string>

#include "Classes/app/Picture.h"
#include "engine/actions/ActionInterval.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"

namespace {
/// A wave row is this tall (px).
constexpr float WAVE_HEIGHT = 10;

/// Whole tiles in `count` (floored), from 0 to `most`; not a number gives 0.
int tilesIn(float count, int most) {
    // The negated comparison also catches a NaN, so the cast below sees only values above 0 and
    // under `most` and cannot overflow.
    if (!(count > 0)) return 0;
    return count >= static_cast<float>(most) ? most : static_cast<int>(count);
}

engine::Sprite* placeTile(engine::Node* parent, engine::Sprite* piece, float x, float y) {
    piece->setAnchorPoint(engine::Vec2(0, 0));
    piece->setPosition(x, y);
    parent->addChild(piece);
    return piece;
}
}  // namespace

// Wave limits are relative to the pit's centre: h = 192 gives a start at 84 and a wrap at 24.
QuickSand::QuickSand(float w, float h) : waveStart_(h / 2 - WAVE_START), waveEnd_(h / 2 - WAVE_END) {
    setType(EntityType::QUICKSAND);
    setRect(std::max(w - 2 * SIDE_INSET, 0.0f), std::max(h - 2 * TOP_INSET, 0.0f));
    setGravityRatio(0);
    setStaticCollision(false);
    setCollision(false);

    // Sand below, its surface on top, an edge piece at each end (mirrored at the right).
    const int columns = tilesIn(w / TILE, MAX_COLUMNS);
    // One row fewer than the height holds, because the surface tile takes the top: h = 256 gives 3
    // sand rows.
    const int rows = tilesIn(h / TILE - 1, MAX_ROWS);
    const engine::Size tile(TILE, TILE);
    for (int j = 0; j < columns; ++j) {
        for (int k = 0; k < rows; ++k)
            placeTile(this, Picture::file("images/quicksand_mid.png", tile), TILE * j - w / 2, TILE * k - h / 2);
        placeTile(this, Picture::file("images/quicksand_surface.png", tile), TILE * j - w / 2, h / 2 - TILE);
    }
    placeTile(this, Picture::frame("quicksand_edge.png", tile), -w / 2, h / 2 - TILE);
    // The negative scale mirrors the piece about its left edge, so placed at w / 2 it reaches
    // inwards.
    placeTile(this, Picture::frame("quicksand_edge.png", tile), w / 2, h / 2 - TILE)->setScaleX(-1);

    // Three waves 20 px apart: one starts down the surface every second.
    const engine::Size piece(TILE, WAVE_HEIGHT);
    for (int i = 0; i < WAVES; ++i) {
        engine::Node* wave = engine::Node::create();
        wave->setContentSize(engine::Size(w, WAVE_HEIGHT));
        wave->setCascadeOpacityEnabled(true);
        float x = 0;
        for (int j = 0; j < columns; ++j) {
            const std::string name = j == 0             ? "quicksand_left.png"
                                     : j == columns - 1 ? "quicksand_right.png"
                                                        : "quicksand_mid.png";
            engine::Sprite* frame = Picture::frame(name, piece);
            frame->setAnchorPoint(engine::Vec2(0, 0.5f));
            frame->setPosition(x, 0);
            wave->addChild(frame);
            x += frame->getContentSize().width;
        }
        // `x` is now the summed width of the row, so moving each piece back by half of it centres
        // the row on the wave node.
        for (engine::Node* frame : wave->getChildren()) frame->setPositionX(frame->getPositionX() - x / 2);
        wave->setPositionY(waveStart_ - WAVE_GAP * static_cast<float>(i));
        addChild(wave, 1);
        waves_.push_back(wave);
    }
}

bool QuickSand::isCatchable(int kind) {
    return kind == EntityType::COIN || kind == EntityType::ENEMY || kind == EntityType::HERO ||
           kind == EntityType::PICKABLE || kind == EntityType::HERO_BOMB;
}

bool QuickSand::isHolding(const Entity* e) const {
    return std::any_of(caught_.begin(), caught_.end(), [e](const Caught& c) { return c.entity == e; });
}

bool QuickSand::addEntity(Entity* e) {
    if (!e || !isCatchable(e->getType())) return false;
    if (e->getLeft() < getLeft() || e->getRight() > getRight()) return false;
    // A rising entity is let through. One already held is refused, or its remembered gravity would
    // be overwritten by the 0 set below.
    if (e->getV().y > 0 || isHolding(e)) return false;
    const float fall = -e->getV().y;
    caught_.push_back({e, e->getGravityRatio()});
    e->setV(0, 0);
    e->setGravityRatio(0);
    // A fast faller may already be deep after one step, so it is put back to 10 px under the
    // surface. A slower one that is already deeper keeps its height.
    if (fall > FAST_FALL || getTop() - e->getBottom() < CATCH_DEPTH)
        e->setPositionY(getTop() + e->getContentSize().height / 2 - CATCH_DEPTH);
    return true;
}

bool QuickSand::removeEntity(Entity* e) {
    for (auto it = caught_.begin(); it != caught_.end(); ++it) {
        if (it->entity != e) continue;
        e->setGravityRatio(it->gravity);
        caught_.erase(it);
        // Keeps `getDrownEntity` from returning an entity the pit no longer holds.
        if (drowned_ == e) drowned_ = nullptr;
        return true;
    }
    return false;
}

bool QuickSand::liesWithin(const Entity* e) const {
    return e->getBottom() <= getTop() && e->getTop() >= getBottom() && e->getLeft() >= getLeft() &&
           e->getRight() <= getRight();
}

void QuickSand::update(float dt) {
    Entity::update(dt);
    // Out of view nothing moves: what is held stays caught until it is seen again.
    if (!isInView()) return;
    stepWaves(dt);
    stepSinking(dt);
}

void QuickSand::stepWaves(float dt) {
    for (engine::Node* wave : waves_) {
        wave->setPositionY(wave->getPositionY() - WAVE_SPEED * dt);
        // The wrapped wave jumps up while invisible and fades in there, once a fade-out still
        // running has been stopped.
        if (wave->getPositionY() < waveEnd_) {
            wave->setPositionY(waveStart_);
            wave->setOpacity(0);
            wave->stopAllActions();
            wave->runAction(engine::FadeIn::create(WAVE_FADE_TIME));
        } else if (wave->getPositionY() - waveEnd_ < WAVE_FADE_ABOVE_END && wave->getNumberOfRunningActions() == 0) {
            // Starts 16 px above the end, 0.8 s before the wrap at 20 px/s, which leaves time for
            // the 0.3 s fade. The action count keeps a running fade from being restarted.
            wave->runAction(engine::FadeOut::create(WAVE_FADE_TIME));
        }
    }
}

void QuickSand::stepSinking(float dt) {
    drowned_ = nullptr;
    for (const Caught& c : caught_) {
        Entity* e = c.entity;
        if (!liesWithin(e)) {
            // `removeEntity` erases from the vector being looped over, so the loop must end here;
            // the remaining entities sink again from the next step.
            removeEntity(e);
            return;
        }
        e->setV(0, 0);
        e->setPositionY(e->getPositionY() - SINK_SPEED * dt);
        if (e->getTop() < getTop()) {
            drowned_ = e;
            // The receiver may call `removeEntity` while handling this, so the loop must not go on
            // afterwards. At most one entity is reported per step.
            sendMessage(MSG_SWALLOWED);
            return;
        }
    }
}
