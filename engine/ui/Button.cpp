/*
 * Keeps three picture sprites as children, shows one of them by the widget's bright and
 * highlighted state, and puts an optional title on top. Loading a picture or changing the size or
 * slicing leads to `layoutRenderers`, which fits the sprites and ends in `onPressStateChanged`,
 * where visibility, greying and zoom are settled. `init` has to run first, because the loaders and
 * `setCapInsets` use the sprites without a null check.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"

namespace engine::ui {

namespace {

// Both orders are negative so that children added at zero or above draw over the button's own
// parts, with the title over the pictures.
constexpr int RENDERER_Z = -2;
constexpr int TITLE_Z = -1;
constexpr float DEFAULT_TITLE_SIZE = 14;

// Matches endings in all lower or all upper case; a mixed one such as ".Ttf" is taken for a system
// font name.
bool isFontFile(const std::string& name) {
    auto endsWith = [&](const char* ext) {
        std::string e(ext);
        return name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
    };
    return endsWith(".ttf") || endsWith(".otf") || endsWith(".TTF") || endsWith(".OTF");
}

}  // namespace

Button* Button::create() {
    auto* button = new Button();
    if (!button->init()) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

Button* Button::create(const std::string& normalImage, const std::string& selectedImage,
                       const std::string& disableImage, TextureResType texType) {
    Button* button = create();
    if (button) button->loadTextures(normalImage, selectedImage, disableImage, texType);
    return button;
}

bool Button::init() {
    if (!Widget::init()) return false;
    // Empty sprites stand in from the start, so later code has three renderers to work on whether
    // or not a picture was named.
    normal_ = loadRenderer(nullptr, "", TextureResType::LOCAL, &normalLoaded_);
    pressed_ = loadRenderer(nullptr, "", TextureResType::LOCAL, &pressedLoaded_);
    disabled_ = loadRenderer(nullptr, "", TextureResType::LOCAL, &disabledLoaded_);
    setTouchEnabled(true);
    onPressStateChanged();
    return true;
}

// Replaces one picture sprite. The old one is removed with cleanup, so the caller must store the
// returned pointer in its place. An empty name still gives a sprite, but `loaded` turns false and
// `getShownRenderer` falls back to the normal picture.
Scale9Sprite* Button::loadRenderer(Scale9Sprite* old, const std::string& name, TextureResType texType, bool* loaded) {
    Scale9Sprite* renderer = nullptr;
    if (name.empty())
        renderer = Scale9Sprite::create();
    else if (texType == TextureResType::PLIST)
        renderer = Scale9Sprite::createWithSpriteFrameName(name, capInsets_);
    else
        renderer = Scale9Sprite::create(capInsets_, name);
    *loaded = !name.empty();
    if (old) removeChild(old, true);
    Node::addChild(renderer, RENDERER_Z);
    return renderer;
}

void Button::loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                          TextureResType texType) {
    loadTextureNormal(normal, texType);
    loadTexturePressed(selected, texType);
    loadTextureDisabled(disabled, texType);
}

void Button::loadTextureNormal(const std::string& normal, TextureResType texType) {
    normal_ = loadRenderer(normal_, normal, texType, &normalLoaded_);
    // Calls the base version on purpose: the button's own `setContentSize` would set
    // `customSize_`, and later normal pictures would no longer set the size.
    if (!customSize_) Node::setContentSize(normal_->getOriginalSize());
    layoutRenderers();
}

void Button::loadTexturePressed(const std::string& selected, TextureResType texType) {
    pressed_ = loadRenderer(pressed_, selected, texType, &pressedLoaded_);
    layoutRenderers();
}

void Button::loadTextureDisabled(const std::string& disabled, TextureResType texType) {
    disabled_ = loadRenderer(disabled_, disabled, texType, &disabledLoaded_);
    layoutRenderers();
}

void Button::setScale9Enabled(bool enabled) {
    scale9Enabled_ = enabled;
    layoutRenderers();
}

void Button::setCapInsets(const Rect& capInsets) {
    capInsets_ = capInsets;
    for (Scale9Sprite* renderer : {normal_, pressed_, disabled_}) renderer->setCapInsets(capInsets);
    layoutRenderers();
}

void Button::setContentSize(const Size& size) {
    // Nothing resets this flag, so from here on loading a normal picture leaves the size alone.
    customSize_ = true;
    Node::setContentSize(size);
    layoutRenderers();
}

void Button::setPressedActionEnabled(bool enabled) {
    pressedActionEnabled_ = enabled;
    onPressStateChanged();
}

void Button::setZoomScale(float scale) {
    zoomScale_ = scale;
    onPressStateChanged();
}

// Sets the sprite's base size and scale, dropping any zoom it had. Without 9-slice, a 100 x 40
// picture on a 150 x 60 button gets scale 1.5 both ways; a picture without width or height keeps
// scale 1 on that axis.
void Button::fitRenderer(Scale9Sprite* renderer) {
    const Size& original = renderer->getOriginalSize();
    if (scale9Enabled_) {
        renderer->setPreferredSize(contentSize_);
        renderer->setScale(1);
    } else {
        renderer->setPreferredSize(original);
        float sx = original.width > 0 ? contentSize_.width / original.width : 1;
        float sy = original.height > 0 ? contentSize_.height / original.height : 1;
        renderer->setScale(sx, sy);
    }
    renderer->setPosition(contentSize_.width / 2, contentSize_.height / 2);
}

void Button::layoutRenderers() {
    for (Scale9Sprite* renderer : {normal_, pressed_, disabled_})
        if (renderer) fitRenderer(renderer);
    if (title_) title_->setPosition(contentSize_.width / 2, contentSize_.height / 2);
    // Fitting has just reset the scales, so the pressed zoom must be put back.
    onPressStateChanged();
}

Scale9Sprite* Button::getShownRenderer() const {
    if (!isBright()) return disabledLoaded_ ? disabled_ : normal_;
    if (isHighlighted()) return pressedLoaded_ ? pressed_ : normal_;
    return normal_;
}

void Button::onPressStateChanged() {
    if (!normal_ || !pressed_ || !disabled_) return;
    Scale9Sprite* shown = getShownRenderer();
    for (Scale9Sprite* renderer : {normal_, pressed_, disabled_}) {
        renderer->setVisible(renderer == shown);
        // Fitting before zooming restores the base scale; otherwise repeated calls would multiply
        // the zoom each time.
        fitRenderer(renderer);
    }
    // Without a disabled picture the normal one stands in, greyed.
    const bool greyed = !isBright() && !disabledLoaded_;
    normal_->setState(greyed ? Scale9Sprite::State::GRAY : Scale9Sprite::State::NORMAL);
    // A zoom scale of 0.1 gives 1.1, so a picture fitted at 1.5 is shown at 1.65. A button that is
    // not bright does not zoom.
    float zoom = pressedActionEnabled_ && isBright() && isHighlighted() ? 1 + zoomScale_ : 1;
    if (zoom != 1) shown->setScale(shown->getScaleX() * zoom, shown->getScaleY() * zoom);
    // Set outright rather than multiplied, so a scale given to the label from outside is lost at
    // the next state change.
    if (title_) title_->setScale(zoom);
}

// Makes the title on first use. The title setters come through here and so create a label, while
// the getters for text, size and colour answer with defaults instead.
Label* Button::getTitleLabel() {
    if (!title_) {
        Label* label = isFontFile(titleFontName_) ? Label::createWithTTF("", titleFontName_, DEFAULT_TITLE_SIZE)
                                                  : Label::createWithSystemFont("", titleFontName_, DEFAULT_TITLE_SIZE);
        setTitleLabel(label);
    }
    return title_;
}

void Button::setTitleLabel(Label* label) {
    if (title_) removeChild(title_, true);
    title_ = label;
    if (!title_) return;
    Node::addChild(title_, TITLE_Z);
    layoutRenderers();
}

void Button::setTitleText(const std::string& text) { getTitleLabel()->setString(text); }

std::string Button::getTitleText() const { return title_ ? title_->getString() : std::string(); }

void Button::setTitleFontName(const std::string& fontName) {
    titleFontName_ = fontName;
    // The name is stored first, so a label made by this call already uses it. Text, size and
    // colour must be read from the old label before `setTitleLabel` removes it; other label
    // settings are not carried over.
    Label* old = getTitleLabel();
    Label* label = isFontFile(fontName) ? Label::createWithTTF(old->getString(), fontName, old->getFontSize())
                                        : Label::createWithSystemFont(old->getString(), fontName, old->getFontSize());
    label->setTextColor(old->getTextColor());
    setTitleLabel(label);
}

void Button::setTitleFontSize(float size) { getTitleLabel()->setFontSize(size); }

float Button::getTitleFontSize() const { return title_ ? title_->getFontSize() : DEFAULT_TITLE_SIZE; }

// Alpha is set to 255, replacing any transparency the label's text colour had.
void Button::setTitleColor(const Color3B& color) { getTitleLabel()->setTextColor(Color4B(color, 255)); }

Color3B Button::getTitleColor() const {
    if (!title_) return Color3B::WHITE;
    const Color4B& c = title_->getTextColor();
    return Color3B(c.r, c.g, c.b);
}

}  // namespace engine::ui
