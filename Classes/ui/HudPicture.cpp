/*
 * Looks a name up among the loaded sheet frames before building a picture or button. Both builders
 * branch on hasFrame, falling back to creation by plain name.
 */
#include "Classes/ui/HudPicture.h"

#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/ui/Button.h"

bool HudPicture::hasFrame(const std::string& name) {
    // No name is no frame: the cache would log the empty name as missing.
    return !name.empty() && engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name) != nullptr;
}

engine::Scale9Sprite* HudPicture::frame9(const std::string& name, const engine::Rect& insets,
                                         const engine::Size& size) {
    // The insets apply to a found frame only; the content size is set either way.
    engine::Scale9Sprite* picture = hasFrame(name) ? engine::Scale9Sprite::createWithSpriteFrameName(name, insets)
                                                   : engine::Scale9Sprite::create(name);
    picture->setContentSize(size);
    return picture;
}

engine::ui::Button* HudPicture::button(const std::string& normal, const std::string& pressed, const engine::Size& box) {
    using engine::ui::Widget;
    if (hasFrame(normal)) {
        // A missing pressed frame becomes an empty name, so the button still works with its normal
        // picture alone; box is not used here.
        return engine::ui::Button::create(normal, hasFrame(pressed) ? pressed : "", "", Widget::TextureResType::PLIST);
    }
    engine::ui::Button* button = engine::ui::Button::create(normal, "", "", Widget::TextureResType::LOCAL);
    button->setScale9Enabled(true);
    button->setContentSize(box);
    return button;
}
