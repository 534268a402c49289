// A paged text on a paper with a next button; after the last page the next
// button reports (1, 0).
#pragma once

#include <string>
#include <vector>

#include "framework/ui/NodeCB.h"

namespace engine {
class Label;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

class Book : public NodeCB {
public:
    static constexpr int CODE_FINISHED = 1;
    static constexpr float PAPER_WIDTH = 560;
    static constexpr float PAPER_HEIGHT = 476;
    static constexpr float TEXT_MARGIN = 56;
    static constexpr float TEXT_SIZE = 32;
    /// The next button sits this far left of the right half's end, px.
    static constexpr int NEXT_INSET = 100;

    /// The height is not used: the paper has its own size.
    static Book* create(int width, int height, const std::vector<std::string>& pages);

    /// Shows page i when it exists (the page index stays); false otherwise.
    bool showPage(int i);
    int getPageIndex() const { return page_; }
    engine::Label* getTextLabel() const { return text_; }
    engine::ui::Button* getNextButton() const { return next_; }

private:
    Book() = default;
    bool initBook(int width, const std::vector<std::string>& pages);

    std::vector<std::string> pages_;
    int page_ = 0;
    engine::Label* text_ = nullptr;
    engine::ui::Button* next_ = nullptr;
};
