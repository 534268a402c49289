/*
 * Bends the progress of an inner interval action by passing it through an easing curve. The curves
 * are plain functions without state, and macros stamp out one wrapper class per curve on top of a
 * shared base. On each step the inherited timing code turns elapsed time into progress and calls
 * `update`, which hands the curve's result to the inner action's `update`. The inner action is
 * never stepped here, so only the wrapper's clock counts. Starting and stopping must go through
 * the wrapper so that both hold the same target.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace easing {

namespace {

constexpr float PI = std::numbers::pi_v<float>;
// Makes `backIn` dip to about -0.1 near t = 0.42 before it climbs to 1.
constexpr float BACK_OVERSHOOT = 1.70158f;
// The in-out back curve overshoots by the same share on each half.
constexpr float BACK_OVERSHOOT_IN_OUT = BACK_OVERSHOOT * 1.525f;

// Every curve is pinned at the ends so that rounding or the curve's own
// shape (the exponential ones never quite reach 0 or 1) cannot move an
// action's end value.
bool atEnd(float t, float& out) {
    if (t <= 0 || t >= 1) {
        out = t <= 0 ? 0.0f : 1.0f;
        return t == 0 || t == 1;
    }
    // For t strictly between 0 and 1 `out` stays unwritten, so callers read it only after a true
    // result.
    return false;
}

// A sine delayed by a quarter period, so it is -1 at t = 0 and at every whole period from there.
// The elastic curves need that value to meet their ends and midpoint. The period is a divisor, so
// callers filter out 0 and below first.
float elasticWave(float t, float period) {
    float s = period / 4;
    return std::sin((t - s) * 2 * PI / period);
}

}  // namespace

float rateIn(float t, float rate) {
    float e;
    return atEnd(t, e) ? e : std::pow(t, rate);
}

// The inverse function of `rateIn` at the same rate: with rate 2, `rateIn` takes 0.5 to 0.25 and
// this takes 0.25 back to 0.5.
float rateOut(float t, float rate) {
    float e;
    return atEnd(t, e) ? e : std::pow(t, 1 / rate);
}

float rateInOut(float t, float rate) {
    float e;
    if (atEnd(t, e)) return e;
    // Doubling t gives each half its own run, and the halves meet at 0.5. With rate 2, t = 0.25
    // gives 0.5 * 0.25 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
    t *= 2;
    return t < 1 ? 0.5f * std::pow(t, rate) : 1 - 0.5f * std::pow(2 - t, rate);
}

float backIn(float t) {
    float e;
    if (atEnd(t, e)) return e;
    return t * t * ((BACK_OVERSHOOT + 1) * t - BACK_OVERSHOOT);
}

float backOut(float t) {
    float e;
    if (atEnd(t, e)) return e;
    t -= 1;
    return t * t * ((BACK_OVERSHOOT + 1) * t + BACK_OVERSHOOT) + 1;
}

float backInOut(float t) {
    float e;
    if (atEnd(t, e)) return e;
    const float s = BACK_OVERSHOOT_IN_OUT;
    t *= 2;
    if (t < 1) return t * t * ((s + 1) * t - s) / 2;
    t -= 2;
    return t * t * ((s + 1) * t + s) / 2 + 1;
}

float bounceOut(float t) {
    float e;
    if (atEnd(t, e)) return e;
    // k is d squared, so the first parabola reaches 1 at t = 1 / d. The later arcs reuse it,
    // shifted to bottom out at 0.75, 0.9375 and 0.984375, and neighbours meet at 1: at t = 2 / d
    // the second arc gives 0.25 + 0.75. Changing one constant alone would make the curve jump.
    constexpr float k = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return k * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

float bounceIn(float t) {
    float e;
    return atEnd(t, e) ? e : 1 - bounceOut(1 - t);
}

float bounceInOut(float t) {
    float e;
    if (atEnd(t, e)) return e;
    return t < 0.5f ? (1 - bounceOut(1 - 2 * t)) * 0.5f : bounceOut(2 * t - 1) * 0.5f + 0.5f;
}

float sineIn(float t) {
    float e;
    return atEnd(t, e) ? e : 1 - std::cos(t * PI / 2);
}

float sineOut(float t) {
    float e;
    return atEnd(t, e) ? e : std::sin(t * PI / 2);
}

float sineInOut(float t) {
    float e;
    return atEnd(t, e) ? e : -0.5f * (std::cos(PI * t) - 1);
}

float elasticIn(float t, float period) {
    float e;
    if (atEnd(t, e)) return e;
    // Without a usable period there is no wave, so progress stays linear instead of being divided
    // by 0.
    if (period <= 0) return t;
    t -= 1;
    return -std::pow(2.0f, 10 * t) * elasticWave(t, period);
}

float elasticOut(float t, float period) {
    float e;
    if (atEnd(t, e)) return e;
    if (period <= 0) return t;
    return std::pow(2.0f, -10 * t) * elasticWave(t, period) + 1;
}

float elasticInOut(float t, float period) {
    float e;
    if (atEnd(t, e)) return e;
    if (period <= 0) return t;
    // Halfway becomes 0, where the wave is -1, so both branches meet at 0.5.
    t = t * 2 - 1;
    if (t < 0) return -0.5f * std::pow(2.0f, 10 * t) * elasticWave(t, period);
    return std::pow(2.0f, -10 * t) * elasticWave(t, period) * 0.5f + 1;
}

// Just above 0 the formula still gives about 2^-10, or 0.001, so the exact start comes from the
// pinned end.
float exponentialIn(float t) {
    float e;
    return atEnd(t, e) ? e : std::pow(2.0f, 10 * (t - 1));
}

float exponentialOut(float t) {
    float e;
    return atEnd(t, e) ? e : 1 - std::pow(2.0f, -10 * t);
}

float exponentialInOut(float t) {
    float e;
    if (atEnd(t, e)) return e;
    t *= 2;
    return t < 1 ? 0.5f * std::pow(2.0f, 10 * (t - 1)) : 0.5f * (2 - std::pow(2.0f, -10 * (t - 1)));
}

}  // namespace easing

// --- base -----------------------------------------------------------------

ActionEase::~ActionEase() { safeRelease(inner_); }

// Meant for a new object: it takes a reference that the destructor releases. The duration is
// copied here, so changing the inner action's duration later does not alter the ease.
bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    action->retain();
    inner_ = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void ActionEase::stop() {
    // An inner action whose target is already null has been stopped or was never started, so it is
    // not stopped again.
    if (inner_ && inner_->getTarget()) inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The inner action can receive values outside [0, 1], such as about -0.088 from `backIn` at t
    // = 0.5.
    if (inner_) inner_->update(ease(t));
}

// A null inner action gives an ease that lasts 0 s and moves nothing; a
// reverse is null when the inner action has none.
#define ENGINE_DEFINE_EASE_CREATE(Name, Params, Setup)          \
    Name* Name::create(ActionInterval* action Params) {         \
        auto* a = new Name;                                     \
        if (!a->initWithAction(action)) a->initWithDuration(0); \
        Setup;                                                  \
        a->autorelease();                                       \
        return a;                                               \
    }

// A clone wraps its own copy of the inner action, because one inner action cannot serve two
// wrappers with different targets.
#define ENGINE_DEFINE_EASE(Name, Reverse, Curve)                                     \
    ENGINE_DEFINE_EASE_CREATE(Name, , (void)0)                                       \
    Name* Name::clone() const { return create(inner_ ? inner_->clone() : nullptr); } \
    ActionEase* Name::reverse() const {                                              \
        ActionInterval* r = inner_ ? inner_->reverse() : nullptr;                    \
        return r ? Reverse::create(r) : nullptr;                                     \
    }                                                                                \
    float Name::ease(float t) const { return easing::Curve(t); }

// The parameter is stored unchecked after initialisation, and both clone and reverse carry it
// over.
#define ENGINE_DEFINE_EASE_PARAM(Name, Reverse, Curve, Member)                               \
    ENGINE_DEFINE_EASE_CREATE(Name, ENGINE_COMMA float value, a->Member = value)             \
    Name* Name::clone() const { return create(inner_ ? inner_->clone() : nullptr, Member); } \
    ActionEase* Name::reverse() const {                                                      \
        ActionInterval* r = inner_ ? inner_->reverse() : nullptr;                            \
        return r ? Reverse::create(r, Member) : nullptr;                                     \
    }                                                                                        \
    float Name::ease(float t) const { return easing::Curve(t, Member); }

// Lets a comma travel inside a single macro argument, which adds the second parameter to `create`.
// It must stay defined until the last use below.
#define ENGINE_COMMA ,

// The second name is the class that `reverse` builds: In and Out swap, while InOut pairs with
// itself.
ENGINE_DEFINE_EASE_PARAM(EaseIn, EaseOut, rateIn, rate_)
ENGINE_DEFINE_EASE_PARAM(EaseOut, EaseIn, rateOut, rate_)
ENGINE_DEFINE_EASE_PARAM(EaseInOut, EaseInOut, rateInOut, rate_)
ENGINE_DEFINE_EASE_PARAM(EaseElasticIn, EaseElasticOut, elasticIn, period_)
ENGINE_DEFINE_EASE_PARAM(EaseElasticOut, EaseElasticIn, elasticOut, period_)
ENGINE_DEFINE_EASE_PARAM(EaseElasticInOut, EaseElasticInOut, elasticInOut, period_)
ENGINE_DEFINE_EASE(EaseBackIn, EaseBackOut, backIn)
ENGINE_DEFINE_EASE(EaseBackOut, EaseBackIn, backOut)
ENGINE_DEFINE_EASE(EaseBackInOut, EaseBackInOut, backInOut)
ENGINE_DEFINE_EASE(EaseBounceIn, EaseBounceOut, bounceIn)
ENGINE_DEFINE_EASE(EaseBounceOut, EaseBounceIn, bounceOut)
ENGINE_DEFINE_EASE(EaseBounceInOut, EaseBounceInOut, bounceInOut)
ENGINE_DEFINE_EASE(EaseSineIn, EaseSineOut, sineIn)
ENGINE_DEFINE_EASE(EaseSineOut, EaseSineIn, sineOut)
ENGINE_DEFINE_EASE(EaseSineInOut, EaseSineInOut, sineInOut)
ENGINE_DEFINE_EASE(EaseExponentialIn, EaseExponentialOut, exponentialIn)
ENGINE_DEFINE_EASE(EaseExponentialOut, EaseExponentialIn, exponentialOut)
ENGINE_DEFINE_EASE(EaseExponentialInOut, EaseExponentialInOut, exponentialInOut)

#undef ENGINE_COMMA
#undef ENGINE_DEFINE_EASE_PARAM
#undef ENGINE_DEFINE_EASE
#undef ENGINE_DEFINE_EASE_CREATE

}  // namespace engine
