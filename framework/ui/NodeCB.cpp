/*
 * Passes a code and argument to the installed callback, with itself as sender.
 */
#include "framework/ui/NodeCB.h"

NodeCB* NodeCB::create() {
    auto* node = new NodeCB();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

void NodeCB::call(int code, int arg) {
    if (callback_) callback_(this, code, arg);
}
