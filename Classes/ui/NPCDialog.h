// The full-screen talk dialog of a non-player character: it shows the
// character's lines one by one and, when it has one, its question. Reports 1
// when the talk ended and 2 for the yes answer.
#pragma once

#include <functional>

#include "engine/scene/Node.h"

class NPC;

class NPCDialog : public engine::Node {
public:
    static constexpr int CODE_ENDED = 1;
    static constexpr int CODE_YES = 2;
    using Callback = std::function<void(NPCDialog* dialog, int code)>;

    /// Size in px of the screen it covers.
    static NPCDialog* create(float width, float height, NPC* npc, Callback callback);

    NPC* getNPC() const { return npc_; }
    /// Index of the line shown.
    size_t getLine() const { return line_; }
    /// The next line; after the last one the question when there is one,
    /// otherwise the talk ends.
    void next();
    /// The answer to the question: yes reports 2, no ends the talk.
    void answer(bool yes);
    bool isAsking() const { return asking_; }

private:
    NPCDialog() = default;
    void report(int code);

    NPC* npc_ = nullptr;
    Callback callback_;
    size_t line_ = 0;
    bool asking_ = false;
    bool done_ = false;
};
