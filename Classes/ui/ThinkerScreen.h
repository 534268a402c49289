// The hero's thought: a bubble beside the hero's head over the whole
// screen, one line per tap; after the last line a tap reports (1, 0).
// Laid out from the screen's bottom-left corner.
#pragma once

#include <string>
#include <vector>

#include "framework/ui/NodeCB.h"

namespace engine {
class Label;
}  // namespace engine

class ThinkerScreen : public NodeCB {
public:
    static constexpr int CODE_FINISHED = 1;
    static constexpr float BUBBLE_WIDTH = 576;
    static constexpr float BUBBLE_HEIGHT = 330;
    static constexpr float BUBBLE_SHIFT_X = 86;
    static constexpr float HEAD_LEFT = 480;
    static constexpr float HEAD_UP = 90;
    static constexpr float TEXT_SIZE = 32;
    static constexpr float TEXT_WIDTH = 500;
    static constexpr float TEXT_BELOW_TOP = 35;
    static constexpr float PICTURE_ABOVE_BOTTOM = 20;

    static ThinkerScreen* create(int id, float width, float height, const std::vector<std::string>& texts,
                                 const std::vector<std::string>& images);

    int getID() const { return id_; }
    /// The next line; past the last one reports (1, 0).
    void showNext();
    /// Another face in the head's place.
    void changeFace(const std::string& file);
    int getLineIndex() const { return line_; }
    engine::Label* getTextLabel() const { return text_; }
    engine::Node* getHead() const { return head_; }
    engine::Node* getLinePicture() const { return picture_; }

private:
    ThinkerScreen() = default;
    bool initScreen(int id, float width, float height, const std::vector<std::string>& texts,
                    const std::vector<std::string>& images);

    int id_ = 0;
    std::vector<std::string> texts_;
    std::vector<std::string> images_;
    int line_ = -1;
    engine::Vec2 bubbleAt_;
    engine::Node* head_ = nullptr;
    engine::Node* picture_ = nullptr;
    engine::Label* text_ = nullptr;
};
