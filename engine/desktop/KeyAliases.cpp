/*
 * Turns one key event into up to two queue entries, and keeps a set of holding keys per alias to
 * tell when the alias itself changes.
 */
#include "engine/desktop/KeyAliases.h"

#include "engine/input/InputQueue.h"

namespace engine::desktop {

void KeyAliases::add(Key key, Key alias) { aliases_[key] = alias; }

KeyAliases::Key KeyAliases::aliasOf(Key key) const {
    auto found = aliases_.find(key);
    return found == aliases_.end() ? Key::KEY_NONE : found->second;
}

void KeyAliases::push(Key key, bool pressed) {
    InputQueue* queue = InputQueue::getInstance();
    queue->pushKey(key, pressed);
    const Key alias = aliasOf(key);
    if (alias == Key::KEY_NONE) return;
    std::set<Key>& holders = held_[alias];
    const bool wasHeld = !holders.empty();
    if (pressed) {
        holders.insert(key);
    } else {
        holders.erase(key);
    }
    // A repeated press leaves the set non-empty, so the alias is not queued again.
    if (wasHeld != !holders.empty()) queue->pushKey(alias, pressed);
}

}  // namespace engine::desktop
