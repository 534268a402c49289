// The colosseum fighters' second base (a mix-in, not a node): the hero's
// sword combo freezes a fighter in the air, and each further blow of the
// combo keeps it frozen a little longer. The colosseum reaches the fighter
// through this part; the fighter calls `updateColo` from its AI tick.
#pragma once

class EnemyColo {
public:
    /// A new combo may start only this long (s) after the last one began.
    static constexpr float COMBO_INTERVAL = 5;

    /// A combo blow struck the fighter: it stops and hangs for `seconds`.
    /// A dead fighter ignores it.
    virtual void setComboAttacked(float seconds) = 0;
    /// The freeze ran out: the fighter takes back what the blow stopped.
    virtual void onEndCombo() = 0;

    /// Once per AI tick (s): the time since the last combo grows and a
    /// running freeze counts down; it ends (`onEndCombo`) once, on the tick
    /// that takes it to 0 or below, however long that tick is.
    void updateColo(float dt);
    /// More than 5 s since the last combo began.
    bool allowComboAttacked() const { return timeSinceCombo > COMBO_INTERVAL; }
    bool isComboFrozen() const { return freezeTimer > 0; }
    float getFreezeTimer() const { return freezeTimer; }
    float getTimeSinceCombo() const { return timeSinceCombo; }

protected:
    /// Not virtual: fighters are never deleted through this part.
    ~EnemyColo() = default;
    /// Starts a freeze of `seconds` and restarts the combo clock.
    void startFreeze(float seconds);

    float freezeTimer = 0;
    float timeSinceCombo = 0;
};
