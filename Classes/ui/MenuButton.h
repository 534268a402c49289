// A plain text button of the menu screens: a dark box of fixed size with a
// centred label, pressed through NButton.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Types.h"
#include "framework/ui/NButton.h"

class MenuButton {
public:
    /// Box size in design points.
    static constexpr float WIDTH = 260;
    static constexpr float HEIGHT = 60;
    static constexpr float FONT_SIZE = 28;

    /// An autoreleased button centred on `centre` (design points) that runs
    /// `onClick` when clicked; named after its text.
    static NButton* create(const std::string& text, const engine::Vec2& centre, std::function<void()> onClick);
    /// A centred title label at `centre`.
    static engine::Node* createTitle(const std::string& text, const engine::Vec2& centre);
};
