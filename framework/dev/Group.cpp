/*
 * Copies the text into a mutable buffer for the dispatcher; an empty text still arrives as a valid
 * empty string.
 */
#include "framework/dev/Group.h"

#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"

void Group::dispatchEvent(const std::string& eventName, const std::string& text) {
    std::vector<char> payload(text.begin(), text.end());
    payload.push_back('\0');
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(eventName, payload.data());
}
