// The prison under the town centre, "tc_main-bunker.tmx": any newspaper of
// the map opens the prisoner's diary instead of the reading panel. While
// the metal pipe is not owned the diary has a tenth page, and after it the
// pipe is given and saved.
#pragma once

#include <string>
#include <vector>

#include "Classes/level/Level.h"

class Book;

class LevelTCMainBunker : public Level {
public:
    static constexpr int TEXT_GOT_PIPE = 81;
    static constexpr float PIPE_DELAY = 0.1f;
    static constexpr const char* DIARY_MUSIC = "abs-sad.ogg";

    using Level::Level;

    void readNewspaper(Newspaper* newspaper) override;
    void showBook();
    void hideBook();
    void addWeaponPipe();
    Book* getDiary() const { return diaryBook; }
    /// The diary's pages in the current language, with the pipe page while
    /// the pipe is not owned.
    std::vector<std::string> diaryPages();

private:
    Book* diaryBook = nullptr;
    bool pipePageShown = false;
};
