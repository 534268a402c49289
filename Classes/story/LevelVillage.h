// The village chapter of the story. For now it holds only the chapter's
// class-wide story values, which outlive every scene (the toilet maze moves
// the chapter on); the village map's own script builds on them.
#pragma once

class LevelVillage {
public:
    /// Story step of the village chapter, 0 to 5.
    static int step;
    /// The toilet errand of the village chapter is done.
    static bool toiletCompleted;
};
