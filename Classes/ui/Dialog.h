// A small message panel of 605 x 368 px: titles, an optional picture and
// one or two buttons that report 0 (first) or 1 (second) to a one-integer
// callback. Its buttons play no sound and stay active: the owner removes the
// panel when it gets the report.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"

class Dialog : public engine::Node {
public:
    using Callback = std::function<void(int answer)>;

    static constexpr float WIDTH = 605;
    static constexpr float HEIGHT = 368;
    static constexpr const char* FRAME_PICTURE = "images/items_bg.png";
    static constexpr float TITLE_FONT_SIZE = 42;
    /// Title centre below the top edge, and button centres above the bottom edge, px.
    static constexpr float TITLE_BELOW_TOP = 50;
    static constexpr float BUTTONS_ABOVE_BOTTOM = 50;
    /// Horizontal offset of each of two buttons from the centre, px.
    static constexpr float BUTTON_SPREAD = 150;

    /// Null when no callback is given: a panel that cannot answer is useless.
    static Dialog* create(Callback callback);

    /// Adds one more title label each call.
    void setTitle(const std::string& text);
    void setImage(const std::string& file);
    /// One centred button reporting 0; with a second text, 0 at +150 and 1 at -150.
    void addButtons(const std::string& first, const std::string& second);

protected:
    Dialog() = default;
    bool initPanel(Callback callback);

private:
    Callback callback_;
};
