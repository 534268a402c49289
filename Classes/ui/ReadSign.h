// The sign reader: the board on its pole with the sign's text and picture,
// over the whole screen. A tap anywhere reports 0 (closed).
#pragma once

#include <functional>

#include "engine/scene/Node.h"

class Sign;

namespace engine {
class Label;
}  // namespace engine

class ReadSign : public engine::Node {
public:
    static constexpr int CODE_CLOSED = 0;
    static constexpr float BOARD_WIDTH = 420;
    static constexpr float BOARD_HEIGHT = 260;
    static constexpr float BOARD_INSET = 16;
    static constexpr float TEXT_SIZE = 32;
    using Callback = std::function<void(int code)>;

    static ReadSign* create(float width, float height, Sign* sign, Callback callback);

    engine::Label* getTextLabel() const { return text_; }
    engine::Node* getPicture() const { return picture_; }

    /// Reports 0, the first time only.
    void close();

private:
    ReadSign() = default;
    bool initReader(float width, float height, Sign* sign, Callback callback);

    Callback callback_;
    bool closed_ = false;
    engine::Label* text_ = nullptr;
    engine::Node* picture_ = nullptr;
};
