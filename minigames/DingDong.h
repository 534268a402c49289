// The arcade menu: three game tiles, each with a title, a picture, a "Play"
// button and a coin price. "Play" takes the price from the coin balance and
// reports `MiniGameHubEvent::PLAY` with the game's id; the back button or
// key reports `MiniGameHubEvent::BACK`.
//
// The first "Play" press disables every tile, so a double press cannot
// charge twice, and the balance is checked again at the press.
#pragma once

#include <string>
#include <vector>

#include "framework/scene/StageGame.h"

namespace engine {
class Node;
namespace ui {
class Button;
}
}  // namespace engine

class CoinCounter;

class DingDong : public StageGame {
public:
    static constexpr float TILE_W = 210;
    static constexpr float TILE_H = 295;
    static constexpr float TILE_Y = 210;
    static constexpr float TILE_STEP = 260;
    static constexpr int PRICE_SNAKES = 25;
    static constexpr int PRICE_M3 = 100;
    static constexpr int PRICE_FLAPPY = 5;
    static constexpr const char* FONT = "fonts/Loosey Sans.otf";

    DingDong();

    /// One tile of the game `id` costing `price` coins; `picture` is under "images/".
    void addGame(const std::string& title, const std::string& picture, int id, int price);
    /// Back reports BACK.
    void onKeyDown(int keyCode) override;
    /// Reports PLAY with the id, without charging.
    void playGame(int id);

    const std::vector<engine::Node*>& getTiles() const { return tiles_; }
    CoinCounter* getCoinCounter() const { return coinCounter_; }
    /// The "Play" button of a tile, in the order the tiles were added.
    engine::ui::Button* getPlayButton(size_t tile) const;
    /// What a press of a tile's "Play" button does.
    void pressPlay(int id, int price);

private:
    void layoutTiles();

    std::vector<engine::Node*> tiles_;
    std::vector<engine::ui::Button*> playButtons_;
    bool started_ = false;
    CoinCounter* coinCounter_ = nullptr;
};
