// The deposit dialog: a front page (deposit or withdraw), a deposit page
// offering the first nine bag items and a withdraw page showing the three
// deposit places. It only shows and reports; its owner moves the records,
// takes the coins and saves. One pick per opening: after the first choice
// (code 2 or 3) the dialog reports nothing more.
#pragma once

#include <string>
#include <vector>

#include "Classes/hero/PickableData.h"
#include "framework/scene/Delayer.h"
#include "framework/ui/NodeCB.h"

namespace engine {
class Label;
}  // namespace engine

class ItemDepoDialog : public NodeCB {
public:
    static constexpr int CODE_CLOSED = 1;
    static constexpr int CODE_DEPOSIT = 2;
    static constexpr int CODE_WITHDRAW = 3;
    static constexpr int PRICE = 500;
    static constexpr int PLACES = 3;
    static constexpr int DEPOSIT_SLOTS = 9;
    static constexpr float BALLOON_WIDTH = 618;
    static constexpr float BALLOON_HEIGHT = 400;

    static ItemDepoDialog* create(float width, float height, const std::vector<PickableData>& items, int coins);

    void showFrontPage();
    void showDeposit();
    void showTake();
    void hideFrontPage();
    void hideDeposit();
    void hideTake();
    /// A touch outside the balloon: the front page reports 1 (true); another
    /// page goes back to the front page (false).
    bool back();
    /// The records in the stored deposit list.
    static int getDepositedCount();
    void depositItemID(int index);

    engine::Node* getFrontPage() const { return front_; }
    engine::Node* getDepositPage() const { return deposit_; }
    engine::Node* getTakePage() const { return take_; }
    /// The label on top of the page shown.
    engine::Label* getPageLabel() const { return pageLabel_; }

    void update(float dt) override;

private:
    ItemDepoDialog() = default;
    bool initDialog(float width, float height, const std::vector<PickableData>& items, int coins);
    engine::Node* makePage(const std::string& heading);
    void hidePage(engine::Node*& page);
    /// Reports a choice, the first one only.
    void pick(int code, int index);

    Delayer delayer_;
    std::vector<PickableData> items_;
    int coins_ = 0;
    engine::Node* front_ = nullptr;
    engine::Node* deposit_ = nullptr;
    engine::Node* take_ = nullptr;
    engine::Label* pageLabel_ = nullptr;
    bool picked_ = false;
};
