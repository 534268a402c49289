/*
 * Breaks text into lines and derives a label's font size and content size from fixed glyph
 * metrics. Setters that affect the measurement store their value and call layout, which picks the
 * font size, cuts the text at newlines, wraps each paragraph by code point count and sets the
 * content size from the result. The shadow and alignment setters only store values, as these do
 * not enter into the measurement.
 */
#include "engine/label/Label.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// Byte length of the UTF-8 sequence starting with `lead`; stray
// continuation bytes and invalid leads count as one code point each.
size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    // 0xF5 and above give 1 here, and 0x80 to 0xC1 do so at the end; neither can start a valid
    // sequence.
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

// The text cut into code points (each a byte string); a sequence cut short
// at the end of the text is one code point.
std::vector<std::string> codePoints(const std::string& text) {
    std::vector<std::string> points;
    size_t i = 0;
    while (i < text.size()) {
        size_t n = std::min(sequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        for (size_t k = 1; k < n; ++k) {
            // A byte that is not a continuation ends the sequence early and starts the next code
            // point: E2 82 41 gives E2 82, then 41.
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                n = k;
                break;
            }
        }
        points.push_back(text.substr(i, n));
        i += n;
    }
    return points;
}

std::string join(const std::vector<std::string>& points, size_t from, size_t to) {
    std::string s;
    for (size_t i = from; i < to; ++i) s += points[i];
    return s;
}

// Breaks one paragraph (no "\n") into lines of at most `maxGlyphs` code points.
void wrapParagraph(const std::vector<std::string>& points, size_t maxGlyphs, std::vector<std::string>* lines) {
    size_t start = 0;
    // start never passes the end, so the unsigned subtraction cannot wrap; an unlimited maxGlyphs
    // skips the loop.
    while (points.size() - start > maxGlyphs) {
        size_t end = start + maxGlyphs;  // first code point that does not fit
        size_t breakAt = std::string::npos;
        // The scan starts at the first code point that does not fit because a space there is
        // dropped anyway: "ab cd" at 2 gives "ab" and "cd". It stops short of start, so a leading
        // space never makes an empty line.
        for (size_t i = end; i > start; --i) {
            if (points[i] == " ") {
                breakAt = i;
                break;
            }
        }
        if (breakAt != std::string::npos) {
            lines->push_back(join(points, start, breakAt));
            start = breakAt + 1;
        } else {
            lines->push_back(join(points, start, end));
            start = end;
        }
    }
    // Runs for an empty paragraph too, so "a\n\nb" keeps its blank middle line.
    lines->push_back(join(points, start, points.size()));
}

}  // namespace

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new Label();
    label->initWithFont(text, fontFile, false, fontSize, dimensions, hAlignment, vAlignment);
    label->autorelease();
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new Label();
    label->initWithFont(text, fontName, true, fontSize, dimensions, hAlignment, vAlignment);
    label->autorelease();
    return label;
}

Label* Label::create() { return createWithSystemFont("", "", 12); }

Label::Label() { anchorPoint_ = Vec2(0.5f, 0.5f); }

bool Label::initWithFont(const std::string& text, const std::string& font, bool systemFont, float fontSize,
                         const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    Node::init();
    fontFile_ = font;
    systemFont_ = systemFont;
    if (!systemFont && !FileUtils::getInstance()->isFileExist(font))
        logOnce("Label: missing font \"%s\"; measuring with the fixed metrics", font.c_str());
    requestedFontSize_ = fontSize > 0 ? fontSize : 0;
    fontSize_ = requestedFontSize_;
    dimensions_ = Size(std::max(0.0f, dimensions.width), std::max(0.0f, dimensions.height));
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    text_ = text;
    layout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void Label::setFontSize(float size) {
    requestedFontSize_ = size > 0 ? size : 0;
    layout();
}

void Label::setOverflow(LabelOverflow overflow) {
    if (overflow == overflow_) return;
    overflow_ = overflow;
    layout();
}

float Label::getLineWidth(size_t line) const {
    if (line >= lines_.size()) return 0;
    // Counts code points, not bytes, and uses the current fontSize_, which layout must set first.
    return static_cast<float>(codePoints(lines_[line]).size()) * GLYPH_ADVANCE * fontSize_;
}

void Label::enableOutline(const Color4B& color, int size) {
    outlineColor_ = color;
    outlineSize_ = size > 0 ? size : 0;
    layout();
}

void Label::enableShadow(const Color4B& color, const Size& offset, int blurRadius) {
    shadowEnabled_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    shadowBlur_ = blurRadius;
}

void Label::disableEffect() {
    shadowEnabled_ = false;
    outlineSize_ = 0;
    layout();
}

void Label::setWidth(float width) { setDimensions(width, dimensions_.height); }

void Label::setHeight(float height) { setDimensions(dimensions_.width, height); }

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(std::max(0.0f, width), std::max(0.0f, height));
    layout();
}

void Label::setMaxLineWidth(float width) {
    maxLineWidth_ = std::max(0.0f, width);
    layout();
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
}

float Label::wrapWidth() const {
    // The fixed width wins over the maximum line width; a result of 0 means no wrapping.
    if (dimensions_.width > 0) return dimensions_.width;
    return maxLineWidth_;
}

// Finds the largest size, up to the requested one, at which the widest newline-separated line fits
// the wrap width and all lines fit the fixed height. It starts from the requested size, not the
// current one, so a shorter text can grow back.
float Label::shrunkFontSize() const {
    size_t widest = 0;
    size_t lines = 0;
    if (!text_.empty()) {
        size_t start = 0;
        while (true) {
            const size_t newline = text_.find('\n', start);
            const std::string line =
                text_.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
            widest = std::max(widest, codePoints(line).size());
            ++lines;
            if (newline == std::string::npos) break;
            start = newline + 1;
        }
    }
    float size = requestedFontSize_;
    const float border = 2.0f * outlineSize_;
    const float width = wrapWidth();
    // At size 20 without outline, 10 code points in width 80 allow 80 / (10 x 0.5) = 16; two lines
    // in height 30 then allow 30 / (2 x 1.2) = 12.5, which wins. A border wider than the box gives
    // 0.
    if (width > 0 && widest > 0) size = std::min(size, std::max(0.0f, width - border) / (widest * GLYPH_ADVANCE));
    if (dimensions_.height > 0 && lines > 0)
        size = std::min(size, std::max(0.0f, dimensions_.height - border) / (lines * LINE_HEIGHT));
    return size;
}

void Label::layout() {
    lines_.clear();
    const bool shrink = overflow_ == LabelOverflow::SHRINK;
    fontSize_ = shrink ? shrunkFontSize() : requestedFontSize_;
    const float advance = GLYPH_ADVANCE * fontSize_;
    const float width = shrink ? 0 : wrapWidth();
    // At least one code point per line, so a narrow width cannot stall.
    size_t maxGlyphs = std::string::npos;
    // Width 100 at size 20 gives 100 / 10 = 10 code points. The small addition keeps a quotient
    // that rounds to just under a whole number from losing one; a zero advance skips the division
    // and leaves lines unlimited.
    if (width > 0 && advance > 0) maxGlyphs = std::max<size_t>(1, static_cast<size_t>(width / advance + 1e-4f));

    if (!text_.empty()) {
        size_t start = 0;
        while (true) {
            size_t newline = text_.find('\n', start);
            std::string paragraph =
                text_.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
            wrapParagraph(codePoints(paragraph), maxGlyphs, &lines_);
            if (newline == std::string::npos) break;
            start = newline + 1;
        }
    }

    float widest = 0;
    for (size_t i = 0; i < lines_.size(); ++i) widest = std::max(widest, getLineWidth(i));
    // A text without lines gets no border, so an outline alone does not give an empty label a
    // size.
    const float border = lines_.empty() ? 0 : 2.0f * outlineSize_;
    Size size(widest + border, static_cast<float>(lines_.size()) * LINE_HEIGHT * fontSize_ + border);
    // Three lines at size 10 with an outline of 1 measure 3 x 1.2 x 10 + 2 = 38 high; a fixed
    // height replaces that whole sum, border included.
    if (dimensions_.width > 0) size.width = dimensions_.width;
    if (dimensions_.height > 0) size.height = dimensions_.height;
    setContentSize(size);
}

}  // namespace engine
