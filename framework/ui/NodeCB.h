// A node that reports upward through one callback: a panel calls
// `call(code, arg)` and its owner, who installed the callback, decides what
// to do. Codes are chosen per class; the argument is a detail or 0.
#pragma once

#include <functional>

#include "engine/scene/Node.h"

class NodeCB : public engine::Node {
public:
    using Callback = std::function<void(engine::Node* node, int code, int arg)>;

    static NodeCB* create();

    /// Replaces any earlier callback.
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    /// Calls the callback with (this, code, arg) before returning; nothing
    /// happens when none is installed.
    void call(int code, int arg);

protected:
    Callback callback_;
};
