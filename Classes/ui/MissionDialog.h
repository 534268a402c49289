// The missions dialog (603 x 483): the open missions, one row each, taken
// when the dialog is made, in a scroll view once they are taller than the
// view; a row with a detail text opens its detail. The close button goes
// back from the detail, and from the list reports 0 (the owner removes the
// dialog). The titles follow the stored language choice.
#pragma once

#include <string>
#include <vector>

#include "framework/ui/NodeCB.h"

namespace engine {
class Label;
namespace ui {
class ScrollView;
}
}  // namespace engine
struct MissionDataEntry;
class MissionDialogEntry;

class MissionDialog : public NodeCB {
public:
    static constexpr int CODE_CLOSE = 0;
    static constexpr float WIDTH = 603;
    static constexpr float HEIGHT = 483;
    static constexpr float VIEW_HEIGHT = HEIGHT - 85;
    static constexpr float LIST_WIDTH = 574;
    static constexpr float ROW_STEP = 90;
    static constexpr float LIST_X = 26;
    static constexpr float LIST_TOP = 76;
    /// A click after the list scrolled farther than this since the touch
    /// began is a drag, not a click.
    static constexpr float DRAG_LIMIT = 200;
    static constexpr int EMPTY_TEXT = 33;

    static MissionDialog* create();

    /// Back to the list from a detail (false), or true in the list.
    bool close();
    void onEntryClick(MissionDataEntry* entry);
    void showDetail(MissionDataEntry* entry);
    void hideDetail();
    void showList();
    void hideList();
    void setTitle(const std::string& text);
    void onCloseButton();

    bool isDetailShown() const { return detailShown_; }
    const std::vector<MissionDialogEntry*>& getRows() const { return rows_; }
    engine::ui::ScrollView* getScrollView() const { return scroll_; }
    engine::Node* getList() const { return list_; }
    engine::Label* getTitleLabel() const { return title_; }
    engine::Label* getDetailLabel() const { return detail_; }
    /// The scroll offset taken when a touch began on the list.
    void markTouchBegan();

private:
    MissionDialog() = default;
    void setup();
    float scrollOffset() const;

    engine::Label* title_ = nullptr;
    engine::Node* list_ = nullptr;
    engine::ui::ScrollView* scroll_ = nullptr;
    engine::Label* detail_ = nullptr;
    std::vector<MissionDialogEntry*> rows_;
    std::string listTitle_;
    std::string detailTitle_;
    float touchOffset_ = 0;
    bool detailShown_ = false;
};
