// A text node. Headless, text is measured with fixed metrics so content
// sizes are the same on every machine:
//   - each UTF-8 code point advances 0.5 x the font size;
//   - a line is 1.2 x the font size high;
//   - "\n" breaks a line; with a wrap width (setWidth, setDimensions or
//     setMaxLineWidth) lines break at the last space that keeps them within
//     the width (the space is dropped), and a word wider than the width is
//     cut between code points;
//   - an outline of size s adds 2 s to the width and the height;
//   - with the SHRINK overflow the text breaks only at "\n" and the font
//     size drops (never rises) until the widest line fits the wrap width and
//     the lines fit a fixed height; getFontSize() is then the size drawn.
// Content size: the fixed dimensions where set (width, height apart), else
// the widest line by the number of lines (0 x 0 for an empty text). The
// anchor is (0.5, 0.5).
//
// A missing font file is logged once; the label still measures and shows.
#pragma once

#include <string>
#include <vector>

#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };
/// What a text does that is too big for its box: NONE wraps at the wrap width
/// (and may run past a fixed height); SHRINK keeps its lines and gets smaller.
enum class LabelOverflow { NONE, SHRINK };

class Label : public Node {
public:
    /// Advance of one code point and height of one line, as fractions of the
    /// font size.
    static constexpr float GLYPH_ADVANCE = 0.5f;
    static constexpr float LINE_HEIGHT = 1.2f;

    /// A label of a TTF/OTF font file at `fontSize` points. Dimensions of 0
    /// leave that side free.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(), TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    /// A label of a font the system provides, by name (no file is read).
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size(),
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    /// An empty label of the system font at 12 points.
    static Label* create();

    Label();

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    /// The text as laid out: one entry per line, after wrapping.
    const std::vector<std::string>& getLines() const { return lines_; }
    int getStringNumLines() const { return static_cast<int>(lines_.size()); }
    /// Width of one laid-out line in points (outline not included).
    float getLineWidth(size_t line) const;

    const std::string& getFontFile() const { return fontFile_; }
    bool isSystemFont() const { return systemFont_; }
    /// The size drawn: the one set, or less while SHRINK makes the text fit.
    float getFontSize() const { return fontSize_; }
    /// The size asked for with `setFontSize` or at creation.
    float getRequestedFontSize() const { return requestedFontSize_; }
    void setFontSize(float size);
    void setSystemFontSize(float size) { setFontSize(size); }
    float getSystemFontSize() const { return fontSize_; }

    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }

    /// An outline of `size` points around the glyphs (TTF labels).
    void enableOutline(const Color4B& color, int size = 1);
    /// A shadow moved by `offset` points.
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 128), const Size& offset = Size(2, -2),
                      int blurRadius = 0);
    /// Turns outline and shadow off.
    void disableEffect();
    bool isOutlineEnabled() const { return outlineSize_ > 0; }
    int getOutlineSize() const { return outlineSize_; }
    const Color4B& getOutlineColor() const { return outlineColor_; }
    bool isShadowEnabled() const { return shadowEnabled_; }
    const Color4B& getShadowColor() const { return shadowColor_; }
    const Size& getShadowOffset() const { return shadowOffset_; }
    int getShadowBlurRadius() const { return shadowBlur_; }

    /// Fixed width (text wraps inside it); 0 frees it.
    void setWidth(float width);
    void setHeight(float height);
    float getWidth() const { return dimensions_.width; }
    float getHeight() const { return dimensions_.height; }
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    /// Wraps at this width without fixing the content width; 0 frees it.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }

    /// SHRINK needs a wrap width or a fixed height to shrink into.
    void setOverflow(LabelOverflow overflow);
    LabelOverflow getOverflow() const { return overflow_; }

    void setAlignment(TextHAlignment hAlignment) { hAlignment_ = hAlignment; }
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment) { hAlignment_ = hAlignment; }
    void setVerticalAlignment(TextVAlignment vAlignment) { vAlignment_ = vAlignment; }
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }

    void setBlendFunc(const BlendFunc& blendFunc) { blendFunc_ = blendFunc; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }

    const char* getDescription() const override { return "Label"; }

private:
    bool initWithFont(const std::string& text, const std::string& font, bool systemFont, float fontSize,
                      const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);
    /// Breaks the text into lines and sets the content size.
    void layout();
    float wrapWidth() const;
    /// The requested size, lowered as far as SHRINK needs.
    float shrunkFontSize() const;

    std::string text_;
    std::vector<std::string> lines_;
    std::string fontFile_;
    bool systemFont_ = true;
    float fontSize_ = 12;
    float requestedFontSize_ = 12;
    LabelOverflow overflow_ = LabelOverflow::NONE;
    Color4B textColor_ = Color4B::WHITE;
    int outlineSize_ = 0;
    Color4B outlineColor_ = Color4B::BLACK;
    bool shadowEnabled_ = false;
    Color4B shadowColor_ = Color4B(0, 0, 0, 128);
    Size shadowOffset_;
    int shadowBlur_ = 0;
    Size dimensions_;
    float maxLineWidth_ = 0;
    TextHAlignment hAlignment_ = TextHAlignment::LEFT;
    TextVAlignment vAlignment_ = TextVAlignment::TOP;
    BlendFunc blendFunc_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
