// Sprites for the game's pictures that never draw as nothing. A sheet frame
// or picture file the content lacks gives a sprite of the texture cache's
// placeholder at the size the caller expects; a drawing backend shows it as
// an outlined box labelled with the missing name, so a missing picture is
// seen at once and in its place.
#pragma once

#include <string>

#include "engine/base/Types.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class Picture {
public:
    /// The frame `name` of the loaded sprite sheets, or a placeholder box of
    /// `size` px named `label` (by default `name`). An empty `name` is no
    /// frame: it gives the box at once.
    static engine::Sprite* frame(const std::string& name, const engine::Size& size, const std::string& label = "");
    /// The picture file `file` (through the search paths), or a placeholder
    /// box of `size` px named `file`.
    static engine::Sprite* file(const std::string& file, const engine::Size& size);
    /// The skeleton "anim/" + name + ".json" with its ".atlas" at `scale`,
    /// or, when the content lacks the file, a placeholder box of `size` px
    /// named after it.
    static engine::Node* skeleton(const std::string& name, const engine::Size& size, float scale = 1);
    /// True when the sprite shows a missing picture's box.
    static bool isPlaceholder(const engine::Sprite* sprite);
};
