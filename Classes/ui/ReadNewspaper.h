// The newspaper reader: a scrollable paper page with the logo, headline,
// photo and article, and a close button that reports 0.
#pragma once

#include <functional>

#include "engine/scene/Node.h"

class Newspaper;

namespace engine {
class Label;
namespace ui {
class Button;
class ScrollView;
}  // namespace ui
}  // namespace engine

class ReadNewspaper : public engine::Node {
public:
    static constexpr int CODE_CLOSED = 0;
    static constexpr float PAPER_WIDTH = 560;
    static constexpr float PAPER_HEIGHT = 476;
    static constexpr float TITLE_SIZE = 40;
    static constexpr float ARTICLE_SIZE = 28;
    static constexpr float CLOSE_INSET = 60;
    static constexpr const char* FONT = "fonts/Chapaza.ttf";
    using Callback = std::function<void(int code)>;

    static ReadNewspaper* create(float width, float height, Newspaper* newspaper, Callback callback);

    /// The paper node; y 0 is the page top and the page grows downward.
    engine::Node* getPage() const { return page_; }
    engine::Label* getTitleLabel() const { return title_; }
    engine::Label* getArticleLabel() const { return article_; }
    engine::ui::Button* getCloseButton() const { return close_; }
    float getPaperHeight() const { return paperHeight_; }

    /// Reports 0, the first time only.
    void close();

private:
    ReadNewspaper() = default;
    bool initReader(float width, float height, Newspaper* newspaper, Callback callback);

    Callback callback_;
    bool closed_ = false;
    engine::Node* page_ = nullptr;
    engine::Label* title_ = nullptr;
    engine::Label* article_ = nullptr;
    engine::ui::Button* close_ = nullptr;
    float paperHeight_ = PAPER_HEIGHT;
};
