// The standard framed dialog: a nine-slice frame centred on the node's
// origin, a title 218 px from the left edge and a close button on the right
// edge. It reports (0, 0) when it is closed; derived dialogs add their own
// codes. A dialog never removes itself: its owner does, after a report.
//
// Derived dialogs construct the base with `initDialog` and then build their
// own content in their own create function.
#pragma once

#include <string>

#include "engine/base/Types.h"
#include "framework/ui/NodeCB.h"

namespace engine {
class Label;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

class DialogBox : public NodeCB {
public:
    static constexpr int CODE_CLOSED = 0;
    static constexpr const char* FRAME_PICTURE = "images/dialog_bg.png";
    static constexpr const char* CLOSE_PICTURE = "images/close_btn.png";
    static constexpr const char* FONT = "fonts/Loosey Sans.otf";
    static constexpr float TITLE_FONT_SIZE = 40;
    /// The title's centre, px from the left edge and below the top edge.
    static constexpr float TITLE_LEFT = 218;
    static constexpr float TITLE_BELOW_TOP = 27;
    /// Width of the frame's title plate, centred on the title, px: a longer
    /// title shrinks to it.
    static constexpr float TITLE_PLATE_WIDTH = 336;
    /// The close button's centre sits on the right edge this far below the top, px.
    static constexpr float CLOSE_BELOW_TOP = 40;
    /// The dark brown of every dialog text.
    static engine::Color4B textColour() { return engine::Color4B(52, 45, 31, 255); }

    /// A plain frame of width x height px with its title.
    static DialogBox* create(const std::string& title, float width, float height);

    /// Empty here; content is built by the derived dialogs' create functions.
    virtual void createContent();
    /// Runs once when the close button is pressed; the base reports (0, 0).
    virtual void onCloseButton();
    /// Reports (0, 0), whether or not the close button is shown or was used.
    void close();
    void setTitle(const std::string& text);
    void showCloseButton(bool visible);

    engine::Label* getTitleLabel() const { return title_; }
    engine::ui::Button* getCloseButton() const { return closeButton_; }

    /// A dialog text in the dialog font and colour (null-safe to add).
    static engine::Label* makeText(const std::string& text, float size);

protected:
    DialogBox() = default;
    /// The frame, title and close button, then `createContent`.
    bool initDialog(const std::string& title, float width, float height);

private:
    engine::Label* title_ = nullptr;
    engine::ui::Button* closeButton_ = nullptr;
};
