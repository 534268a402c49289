/*
 * Builds the pieces of the text menu screens. A button is a dark box with a label stretched over
 * it, wrapped in an NButton that passes clicks to the caller's function; a title is a bare label
 * in larger type. Neither factory attaches its node to a parent, so the caller does that.
 */
#include "Classes/ui/MenuButton.h"

#include "engine/label/Label.h"
#include "engine/scene/Scene.h"
#include "framework/ui/NButton.h"

namespace {

constexpr const char* kFont = "Arial";
constexpr float kTitleFontSize = 40;

}  // namespace

NButton* MenuButton::create(const std::string& text, const engine::Vec2& centre, std::function<void()> onClick) {
    auto* box = engine::LayerColor::create(engine::Color4B(40, 48, 72, 255), WIDTH, HEIGHT);
    auto* label = engine::Label::createWithSystemFont(text, kFont, FONT_SIZE, engine::Size(WIDTH, HEIGHT),
                                                      engine::TextHAlignment::CENTER,
                                                      engine::TextVAlignment::CENTER);
    // With the corner anchor and the box's own dimensions the label covers the box, so its
    // alignment settings centre the text in it.
    label->setAnchorPoint(engine::Vec2(0, 0));
    box->addChild(label);

    NButton* button = NButton::create(box);
    button->setName(text);
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    button->setPosition(centre);
    button->setClickListener([onClick = std::move(onClick)](NButton*) {
        // An empty onClick is accepted: calling an empty std::function would throw, so such a
        // click does nothing.
        if (onClick) onClick();
    });
    return button;
}

engine::Node* MenuButton::createTitle(const std::string& text, const engine::Vec2& centre) {
    auto* label = engine::Label::createWithSystemFont(text, kFont, kTitleFontSize);
    label->setName("title");
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(centre);
    return label;
}
