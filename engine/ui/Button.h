// An image button: normal, pressed and disabled pictures (files or sheet
// frames) with an optional title label, listening to touches from creation.
//
// Look: the disabled picture while not bright (the normal one drawn grey
// when there is none), the pressed picture while highlighted (the normal one
// when there is none), else the normal one. With the pressed action on, the picture shown
// while pressed and the title are scaled by 1 + zoom scale (at once).
//
// Size: the normal picture's size, unless set with `setContentSize`; with
// 9-slice on the pictures are stretched to that size by their cap insets,
// otherwise they are scaled to it.
#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {
class Label;
class Scale9Sprite;
}  // namespace engine

namespace engine::ui {

class Button : public Widget {
public:
    /// Added to the shown picture's scale while pressed.
    static constexpr float DEFAULT_ZOOM_SCALE = 0.1f;

    static Button* create();
    /// Empty names leave that picture out.
    static Button* create(const std::string& normalImage, const std::string& selectedImage = "",
                          const std::string& disableImage = "", TextureResType texType = TextureResType::LOCAL);

    bool init() override;

    void loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled = "",
                      TextureResType texType = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& normal, TextureResType texType = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& selected, TextureResType texType = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& disabled, TextureResType texType = TextureResType::LOCAL);

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9Enabled_; }
    /// Centre rectangle of the pictures (pixels, y from the top).
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return capInsets_; }

    void setContentSize(const Size& size) override;

    void setPressedActionEnabled(bool enabled);
    bool isPressedActionEnabled() const { return pressedActionEnabled_; }
    void setZoomScale(float scale);
    float getZoomScale() const { return zoomScale_; }

    // --- title -------------------------------------------------------------
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    /// A ".ttf" or ".otf" file makes a TTF label; any other name a system font.
    void setTitleFontName(const std::string& fontName);
    const std::string& getTitleFontName() const { return titleFontName_; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    /// The title label (made on first use), centred on the button.
    Label* getTitleLabel();
    /// Replaces the title label (null removes it).
    void setTitleLabel(Label* label);

    Scale9Sprite* getRendererNormal() const { return normal_; }
    Scale9Sprite* getRendererClicked() const { return pressed_; }
    Scale9Sprite* getRendererDisabled() const { return disabled_; }
    /// The picture shown now.
    Scale9Sprite* getShownRenderer() const;

    const char* getDescription() const override { return "Button"; }

protected:
    void onPressStateChanged() override;

private:
    Scale9Sprite* loadRenderer(Scale9Sprite* old, const std::string& name, TextureResType texType, bool* loaded);
    void layoutRenderers();
    void fitRenderer(Scale9Sprite* renderer);

    Scale9Sprite* normal_ = nullptr;
    Scale9Sprite* pressed_ = nullptr;
    Scale9Sprite* disabled_ = nullptr;
    bool normalLoaded_ = false, pressedLoaded_ = false, disabledLoaded_ = false;
    Label* title_ = nullptr;
    std::string titleFontName_;
    bool scale9Enabled_ = false;
    Rect capInsets_;
    bool customSize_ = false;
    bool pressedActionEnabled_ = false;
    float zoomScale_ = DEFAULT_ZOOM_SCALE;
};

}  // namespace engine::ui
