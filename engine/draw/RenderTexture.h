// An off-screen picture. Between `begin` (or `beginWithClear`) and `end`,
// `visitSubtree` draws nodes into it; headless, the pass is recorded (each
// node visited with its transform in the texture's pixel space) so tests
// and the drawing backend can read it. Recorded nodes are retained until the
// next pass begins.
//
// In the scene the render texture shows its sprite, centred on the render
// texture's position. Its texture keeps rows bottom-up, as the window does,
// so the sprite shows it upright through a vertical flip (`getSprite()` is
// flipped; another sprite of the texture must be flipped likewise).
#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class Sprite;
class Texture2D;

class RenderTexture : public Node {
public:
    struct DrawCommand {
        Node* node;  ///< retained while recorded
        AffineTransform transform;
    };

    /// A w x h pixel render texture (negative sides read 0).
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;

    /// Starts a pass that keeps the old contents.
    void begin();
    /// Starts a pass that first clears to the colour (components 0..1).
    void beginWithClear(float r, float g, float b, float a);
    /// Clears inside a pass (or starts and ends one that only clears).
    void clear(float r, float g, float b, float a);
    /// Draws the node and its visible subtree into the texture: the node's
    /// own position is in the texture's pixels. Ignored (logged once)
    /// outside a pass.
    void visitSubtree(Node* node);
    void end();

    bool isDrawing() const { return drawing_; }
    /// The commands of the current (or last finished) pass, in order.
    const std::vector<DrawCommand>& getCommands() const { return commands_; }
    /// Whether the current (or last) pass cleared, and to what.
    bool isCleared() const { return cleared_; }
    const Color4F& getClearColor() const { return clearColor_; }
    /// Number of passes ended so far.
    unsigned getPassCount() const { return passCount_; }

    Texture2D* getTexture() const { return texture_; }
    Sprite* getSprite() const { return sprite_; }
    int getPixelsWide() const;
    int getPixelsHigh() const;

    /// Visits this node, its sprite (with this node's transform) and then
    /// its children.
    void visit(const Visitor& visitor, const AffineTransform& parentWorld) override;

    const char* getDescription() const override { return "RenderTexture"; }

private:
    RenderTexture(int width, int height);
    void releaseCommands();

    Texture2D* texture_ = nullptr;
    Sprite* sprite_ = nullptr;
    std::vector<DrawCommand> commands_;
    bool drawing_ = false;
    bool cleared_ = false;
    Color4F clearColor_{0, 0, 0, 0};
    unsigned passCount_ = 0;
};

}  // namespace engine
