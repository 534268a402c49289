// Small pieces the later story maps share: plain sensors made from map
// objects, gates opened or closed by a script (each change is also told to
// the level's event watcher, so a play can be followed), bag counts, and the
// "paid from the coin balance" step of the deals.
#pragma once

#include <string>
#include <vector>

#include "Classes/hero/PickableData.h"
#include "engine/base/Types.h"

namespace engine {
class Node;
}

class Entity;
class Level;
class NPC;

class StoryKit {
public:
    /// A rectangle of `size` at `centre`, gravity 0, static collision off,
    /// entity collision as given; added to the level's world.
    static Entity* addSensor(Level* level, const engine::Vec2& centre, const engine::Size& size, bool collision);
    /// Opens gate `id` (with its animation unless `instant`) and reports "gate <id> open".
    static void openGate(Level* level, int id, bool instant);
    static void closeGate(Level* level, int id);
    /// The NPC whose node name is `name` among the level's entities, or null.
    static NPC* findNPC(Level* level, const std::string& name);
    /// The first NPC of the level's entities, or null.
    static NPC* firstNPC(Level* level);
    static int countItems(const std::vector<PickableData>& bag, int id);
    /// At least 5 pieces of wood and 1 cloth.
    static bool hasRaftMaterials(const std::vector<PickableData>& bag);
    /// An opaque black layer on the level's overlay at z 10 that fades in
    /// over `seconds`.
    static engine::Node* fadeToBlack(Level* level, float seconds);
};
