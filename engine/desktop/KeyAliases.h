// Extra engine keys that a desktop key also stands for: a program maps the
// keys a keyboard player expects (arrows, Space) onto the keys its screens
// read. The key itself still reaches the game; its alias follows in the same
// phase. An alias held through several keys is pressed with the first and
// released with the last of them.
#pragma once

#include <map>
#include <set>

#include "engine/input/Events.h"

namespace engine::desktop {

class KeyAliases {
public:
    using Key = EventKeyboard::KeyCode;

    /// From now on `key` also stands for `alias`.
    void add(Key key, Key alias);
    /// The alias of `key`, KEY_NONE when it has none.
    Key aliasOf(Key key) const;
    /// Queues the key's phase on the input queue, then its alias's phase
    /// when that changes.
    void push(Key key, bool pressed);
    /// Forgets which keys are held (no phases are queued).
    void reset() { held_.clear(); }

private:
    std::map<Key, Key> aliases_;
    /// Per alias, the keys that hold it down now.
    std::map<Key, std::set<Key>> held_;
};

}  // namespace engine::desktop
