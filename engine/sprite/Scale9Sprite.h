// A 9-slice sprite: the picture is cut by its cap insets, a centre
// rectangle (x, y, width, height in the picture's pixels, y counted from the
// picture's top). The four corners keep their size, the edges stretch along
// one axis and the centre along both, so the picture fills the preferred
// size (its content size). Zero insets stand for the middle third of the
// picture on each axis. In the grey state the picture is drawn in shades of
// grey (a button without a disabled picture looks disabled so).
#pragma once

#include <string>

#include "engine/sprite/Sprite.h"

namespace engine {

class Scale9Sprite : public Sprite {
public:
    enum class State { NORMAL, GRAY };

    /// An empty 9-slice (no picture).
    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& filename);
    /// `rect` is the part of the picture file to use (zero: all of it).
    static Scale9Sprite* create(const std::string& filename, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* create(const Rect& capInsets, const std::string& filename);
    /// Null gives an empty 9-slice.
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    /// An unknown name (logged once) gives an empty 9-slice.
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect());

    void setCapInsets(const Rect& capInsets) { capInsets_ = capInsets; }
    /// The insets as given (zero when none were).
    const Rect& getCapInsets() const { return capInsets_; }
    /// The insets in use: the given ones, or the middle third.
    Rect getEffectiveCapInsets() const;
    /// Border widths in points, from the effective insets.
    float getInsetLeft() const;
    float getInsetTop() const;
    float getInsetRight() const;
    float getInsetBottom() const;

    /// The size the picture is stretched to; the same as the content size.
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return contentSize_; }
    /// The picture's own size.
    const Size& getOriginalSize() const { return originalSize_; }

    /// Sets the preferred size; it is then kept when the picture changes.
    void setContentSize(const Size& size) override;
    /// Swap the picture; the preferred size stays once set, else follows.
    void setSpriteFrame(SpriteFrame* frame) override;
    using Sprite::setSpriteFrame;
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) override;
    using Sprite::setTextureRect;

    /// Drawn in its own colours (normal) or in their greys.
    void setState(State state) { state_ = state; }
    State getState() const { return state_; }

    const char* getDescription() const override { return "Scale9Sprite"; }

private:
    static Scale9Sprite* make(SpriteFrame* frame, const Rect& capInsets);

    Rect capInsets_;
    Size originalSize_;
    Size preferredSize_;
    bool preferredSet_ = false;
    State state_ = State::NORMAL;
};

}  // namespace engine
