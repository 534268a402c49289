// Runs the built program on the bundled sample content.
#include <gtest/gtest.h>

#include <png.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <set>
#include <vector>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "Classes/data/GData.h"
#include "Classes/hero/Weapon.h"
#include "Classes/ui/Equipment.h"
#include "engine/platform/UserDefault.h"
#include "murvel/SourceDir.h"
#include "tests/engine/platform/StoreLock.h"

namespace {

struct Result {
    int status = -1;
    std::string output;
};

enum class Streams { OUT, ERRORS, BOTH };

/// Runs `prefix murvel arguments` and reads its stdout (stderr with
/// `errors`, stdout then dropped).
Result runMurvel(const std::string& arguments, bool errors = false, const std::string& prefix = "",
                 Streams streams = Streams::OUT) {
    Result result;
    if (errors) streams = Streams::ERRORS;
    const char* redirect =
        streams == Streams::ERRORS ? " 2>&1 >/dev/null" : streams == Streams::BOTH ? " 2>&1" : " 2>/dev/null";
    const std::string command = prefix + " '" + MURVEL_BINARY + "' " + arguments + redirect;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[512];
    size_t read = 0;
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, read);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

/// The lines that hold `part`.
std::vector<std::string> linesWith(const std::string& text, const std::string& part) {
    std::vector<std::string> found;
    for (const std::string& line : linesOf(text))
        if (line.find(part) != std::string::npos) found.push_back(line);
    return found;
}

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Seconds of a "[   1.25 s] ..." line.
double stampOf(const std::string& line) { return std::atof(line.c_str() + 1); }

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

/// Runs SQL on a database file through its own connection.
void runSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

/// A save at `path` holding the coin total `coins`, written by the game's
/// own state object.
void writeSaveWithCoins(const std::string& path, int coins) {
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setFilePath(path);
    GData::getInstance()->setTotalCoins(coins);
    GData::getInstance()->flush();
    GData::destroyInstance();
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setFilePath("");
}

/// Files beside `save` whose names begin with its name and ".TAG-".
std::vector<std::string> asideFiles(const std::string& save, const std::string& tag) {
    std::vector<std::string> found;
    const std::string prefix = std::filesystem::path(save).filename().string() + "." + tag + "-";
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(save).parent_path())) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path().string());
    }
    return found;
}

/// A content folder at `dir` that is the sample content through links, its
/// tiled/ folder a real one of links, so a test can add maps of its own.
void linkSampleContent(const std::string& dir) {
    namespace fs = std::filesystem;
    const fs::path sample = MURVEL_SOURCE_DIR "/resources";
    fs::remove_all(dir);
    fs::create_directories(fs::path(dir) / "tiled");
    for (const fs::directory_entry& entry : fs::directory_iterator(sample)) {
        if (entry.path().filename() == "tiled") continue;
        fs::create_symlink(entry.path(), fs::path(dir) / entry.path().filename());
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(sample / "tiled"))
        fs::create_symlink(entry.path(), fs::path(dir) / "tiled" / entry.path().filename());
}

}  // namespace

TEST(MurvelTest, SampleInputReachesTheWorldMap) {
    Result result = runMurvel("--input '" MURVEL_SOURCE_DIR "/resources/input/to_world_map.txt' --seconds 7");
    EXPECT_EQ(result.status, 0) << result.output;
    const size_t splash = result.output.find("screen: Splash");
    const size_t intro = result.output.find("screen: Intro");
    const size_t map = result.output.find("screen: GameMap");
    ASSERT_NE(splash, std::string::npos) << result.output;
    ASSERT_NE(intro, std::string::npos) << result.output;
    ASSERT_NE(map, std::string::npos) << result.output;
    EXPECT_LT(splash, intro);
    EXPECT_LT(intro, map);
}

TEST(MurvelTest, TesterModeOpensTheMapAndPrintsItsAnalytics) {
    Result result = runMurvel("--tester level01.tmx --seconds 1");
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("analytics: enter_level01_tmx"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("screen: Level level01.tmx"), std::string::npos) << result.output;
}

TEST(MurvelTest, TesterModeOpensTheMazeAndTheRaftRideAsTheStoryDoes) {
    struct Row {
        const char* map;
        const char* screen;
    };
    for (const Row& row : {Row{"maze.tmx", "screen: LevelMaze"}, Row{"raft.tmx", "screen: LevelRaft"}}) {
        SCOPED_TRACE(row.map);
        Result result = runMurvel(std::string("--tester ") + row.map + " --seconds 2");
        EXPECT_EQ(result.status, 0) << result.output;
        EXPECT_NE(result.output.find(row.screen), std::string::npos) << result.output;
        EXPECT_EQ(result.output.find(std::string("screen: Level ") + row.map), std::string::npos)
            << "not a platform level";
        EXPECT_EQ(result.output.find("hero died"), std::string::npos) << result.output;
    }
}

TEST(MurvelTest, TheScriptedMazePlayReachesTheToiletAndReturnsToTheLibrary) {
    Result result = runMurvel("--tester maze.tmx --seconds 20 --input '" MURVEL_SOURCE_DIR
                              "/resources/input/maze_finish.txt'");
    ASSERT_EQ(result.status, 0) << result.output;
    // Only the success dialog's button, in the middle, leads back from the
    // maze; the time-up dialog has none there.
    EXPECT_EQ(linesWith(result.output, "screen: LevelMaze").size(), 1u) << result.output;
    EXPECT_EQ(linesWith(result.output, "screen: Level tc_office_lib.tmx").size(), 1u) << result.output;
    EXPECT_EQ(linesWith(result.output, "level: arrived from toilet.tmx (door 1)").size(), 1u) << result.output;
}

TEST(MurvelTest, EverySoundOfAStartLevel01AndABossStageIsFound) {
    // The engine says once on stderr which audio file it cannot find.
    const std::string fight = testing::TempDir() + "murvel_boss_fight.txt";
    std::string lines = "+0.5 press right\n";
    for (int i = 0; i < 30; ++i) lines += "+" + std::to_string(1.0 + 0.4 * i) + " key k\n";
    lines += "+8 key up\n+12 release right\n";
    writeFile(fight, lines);
    struct Row {
        const char* name;
        std::string arguments;
        const char* said;
    };
    const Row rows[] = {
        {"the start: splash, title, world map",
         "--seconds 7 --input '" MURVEL_SOURCE_DIR "/resources/input/to_world_map.txt'", "screen: GameMap"},
        {"level01 to its finish",
         "--tester level01.tmx --seconds 12 --input '" MURVEL_SOURCE_DIR "/resources/input/level01_finish.txt'",
         "level: finished, coins "},
        {"a boss stage", "--tester boss_stage2.tmx --seconds 14 --input '" + fight + "'", "level: battle music on"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The play's lines on stdout, the engine log on stderr.
        Result run = runMurvel("--log " + row.arguments, false, "", Streams::BOTH);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_FALSE(linesWith(run.output, row.said).empty()) << run.output;
        EXPECT_FALSE(linesWith(run.output, "Startup::appInit").empty()) << "no engine log\n" << run.output;
        EXPECT_EQ(linesWith(run.output, "cannot find"), std::vector<std::string>()) << run.output;
    }
    std::remove(fight.c_str());
}

TEST(MurvelTest, WrongOptionsAndInputAreRefused) {
    EXPECT_EQ(runMurvel("--seconds -1").status, 2);
    EXPECT_EQ(runMurvel("--nonsense").status, 2);
    EXPECT_EQ(runMurvel("--help").status, 0);
    EXPECT_EQ(runMurvel("--input /nonexistent/input.txt").status, 1);
    EXPECT_EQ(runMurvel("--resources /nonexistent/folder").status, 1);

    const std::string bad = testing::TempDir() + "murvel_bad_input.txt";
    for (const char* line : {"1.0 tap 10\n", "soon tap 1 2\n", "+x key a\n", "1.0 key\n", "1.0 jump 1 2\n"}) {
        writeFile(bad, line);
        EXPECT_EQ(runMurvel("--input '" + bad + "'").status, 1) << line;
    }
    std::remove(bad.c_str());
}

TEST(MurvelTest, ARunThatCannotBeMadeSaysWhyInOneLineAndFails) {
    const std::string dir = testing::TempDir() + "murvel_exits/";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "empty");
    writeFile(dir + "notes.txt", "not a store\n");
    writeFile(dir + "input.txt", "# a typo in a key name\n1.0 press lft\n");
    struct Row {
        const char* name;
        std::string arguments;
        int status;
        std::string message;
        std::string prefix = "";
    };
    const Row rows[] = {
        {"a map that does not exist", "--tester nothere.tmx --seconds 1", 1, "no map nothere.tmx"},
        {"a content folder without the start-up files", "--resources '" + dir + "empty' --seconds 1", 1,
         "lacks level.plist, soundmap.csv, soundmap2.csv, lang.csv"},
        {"a screenshot into a missing folder", "--screenshot '" + dir + "no/shot.png' --frames 1", 1,
         "cannot write the screenshot"},
        {"a screenshot onto a folder", "--screenshot '" + dir + "empty' --frames 1", 1, "cannot write the screenshot"},
        {"a save in a folder that cannot be made", "--save '" + dir + "notes.txt/save.sqlite' --seconds 1", 1,
         "cannot open the save file"},
        {"a save that is not a store", "--save '" + dir + "notes.txt' --seconds 1", 1, "not a save store"},
        {"frames without a screenshot", "--frames 5", 2, "give --screenshot FILE too"},
        {"an unknown key name", "--input '" + dir + "input.txt'", 1, "input.txt:2: unknown key lft"},
        {"a window without a display", "--window --tester level01.tmx", 1, "cannot open a window: no display",
         "timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Result result = runMurvel(row.arguments, true, row.prefix);
        EXPECT_EQ(result.status, row.status) << result.output;
        // SDL may add its own notes; the program says one thing.
        const std::vector<std::string> said = linesWith(result.output, "murvel: ");
        ASSERT_EQ(said.size(), 1u) << result.output;
        EXPECT_NE(said[0].find(row.message), std::string::npos) << said[0];
    }
    EXPECT_EQ(readFile(dir + "notes.txt"), "not a store\n");  // left as it was
    // A save in a new folder is fine: the folder is made, as the store does.
    EXPECT_EQ(runMurvel("--save '" + dir + "new/save.sqlite' --seconds 0.1").status, 0);
    EXPECT_TRUE(std::filesystem::exists(dir + "new/save.sqlite"));
    std::filesystem::remove_all(dir);
}

// An option whose argument cannot serve is refused at the start in one line (or,
// where a plain path would be taken, taken the same way), never played
// through and only failed at the end or not at all.
TEST(MurvelTest, AnOptionThatCannotServeIsRefusedAtTheStartInOneLine) {
    namespace fs = std::filesystem;
    const std::string dir = testing::TempDir() + "murvel_option_files/";
    std::error_code left;  // a run that stopped early leaves the folder locked
    fs::permissions(dir + "locked", fs::perms::all, left);
    fs::remove_all(dir);
    fs::create_directories(dir + "folder");
    writeFile(dir + "notes.txt", "not a folder\n");
    ASSERT_EQ(mkfifo((dir + "input.fifo").c_str(), 0600), 0);
    // Zeros without a line end, one byte over the input cap of 8 MiB.
    std::ofstream(dir + "huge.txt").close();
    fs::resize_file(dir + "huge.txt", (std::uintmax_t{8} << 20) + 1);
    fs::create_symlink(dir + "new/save.sqlite", dir + "dangling.sqlite");
    fs::create_symlink(dir + "notes.txt/save.sqlite", dir + "under-a-file.sqlite");
    // A save in a folder this user may not write (run as nobody under root,
    // whom permissions do not hold): every write's journal goes beside it.
    fs::create_directories(dir + "locked");
    writeSaveWithCoins(dir + "locked/save.sqlite", 5);
    ASSERT_EQ(chmod((dir + "locked/save.sqlite").c_str(), 0666), 0);
    ASSERT_EQ(chmod((dir + "locked").c_str(), 0555), 0);
    const std::string asNobody = geteuid() == 0 ? "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
    const std::string noDisplay = "timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
    struct Row {
        const char* name;
        std::string arguments;
        int status;
        std::string message;  // "": taken, nothing said
        std::string prefix = "";
        std::string made = "";  // a file the run makes
    };
    const Row rows[] = {
        {"a screenshot onto a full disk", "--screenshot /dev/full --frames 1", 1,
         "cannot write the screenshot /dev/full"},
        {"input from a folder", "--input '" + dir + "folder' --seconds 0.1", 1,
         "cannot read the input file " + dir + "folder: it is a folder, not a regular file"},
        {"input from a device", "--input /dev/null --seconds 0.1", 1,
         "cannot read the input file /dev/null: it is a device, not a regular file"},
        {"input from a FIFO", "--input '" + dir + "input.fifo' --seconds 0.1", 1,
         "input.fifo: it is a FIFO, not a regular file", "timeout 60"},
        {"input larger than the cap", "--input '" + dir + "huge.txt' --seconds 0.1", 1,
         "huge.txt: it is larger than 8 MiB"},
        {"a save linked into a missing folder", "--save '" + dir + "dangling.sqlite' --seconds 0.1", 0, "", "",
         dir + "new/save.sqlite"},
        {"a save linked under a file", "--save '" + dir + "under-a-file.sqlite' --seconds 0.1", 1,
         "cannot open the save file " + dir + "under-a-file.sqlite: cannot make the folder " + dir + "notes.txt"},
        {"a save in a folder that cannot be written", "--save '" + dir + "locked/save.sqlite' --seconds 0.5", 1,
         "cannot open the save file " + dir + "locked/save.sqlite: the folder " + dir + "locked cannot be written",
         asNobody},
        {"no frames", "--screenshot '" + dir + "shot.png' --frames ''", 2, "bad value for --frames"},
        {"seconds for a window", "--window --seconds 1", 2, "--seconds is for a headless run", noDisplay},
        {"a screenshot of a window", "--window --screenshot '" + dir + "shot.png'", 2,
         "--screenshot draws a headless run off-screen", noDisplay},
    };
    // One row's checks; a failed assertion ends only its own row.
    auto check = [](const Row& row) {
        Result result = runMurvel(row.arguments, true, row.prefix);
        EXPECT_EQ(result.status, row.status) << result.output;
        const std::vector<std::string> said = linesWith(result.output, "murvel: ");
        if (row.message.empty()) {
            EXPECT_TRUE(said.empty()) << result.output;
        } else {
            ASSERT_EQ(said.size(), 1u) << result.output;
            EXPECT_NE(said[0].find(row.message), std::string::npos) << said[0];
        }
        if (!row.made.empty()) {
            EXPECT_TRUE(fs::is_regular_file(row.made)) << row.made;
        }
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.arguments.find("/dev/full") != std::string::npos && !fs::exists("/dev/full")) continue;
        if (row.prefix.rfind("/usr/bin/setpriv", 0) == 0 && access("/usr/bin/setpriv", X_OK) != 0) continue;
        check(row);
    }
    EXPECT_FALSE(fs::exists(dir + "shot.png"));
    EXPECT_EQ(readFile(dir + "notes.txt"), "not a folder\n");
    fs::permissions(dir + "locked", fs::perms::all);
    fs::remove_all(dir);
}

TEST(MurvelTest, ATesterMapThatCannotBeReadFailsInOneLineAsAMissingOneDoes) {
    const std::string dir = testing::TempDir() + "murvel_damaged_maps/";
    linkSampleContent(dir);
    const std::string picture = readFile(MURVEL_SOURCE_DIR "/resources/images/red_off.png");
    ASSERT_FALSE(picture.empty());
    const std::string level = readFile(MURVEL_SOURCE_DIR "/resources/tiled/level01.tmx");
    ASSERT_GT(level.size(), 200u);
    struct Row {
        const char* map;
        std::string bytes;
        const char* fault;
    };
    const Row rows[] = {
        {"empty.tmx", "", "the map file is empty or unreadable"},
        {"words.tmx", "These are not the lines of a map.\n", "bad XML"},
        {"picture.tmx", picture, "bad XML"},
        {"cut.tmx", level.substr(0, level.size() / 2), "bad XML"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.map);
        std::ofstream(dir + "tiled/" + row.map, std::ios::binary) << row.bytes;
        Result result = runMurvel("--resources '" + dir + "' --tester " + row.map + " --seconds 1", true);
        EXPECT_EQ(result.status, 1) << result.output;
        const std::vector<std::string> said = linesWith(result.output, "murvel: ");
        ASSERT_EQ(said.size(), 1u) << result.output;
        EXPECT_NE(said[0].find("the map " + dir + "tiled/" + row.map + " cannot be read: " + row.fault),
                  std::string::npos)
            << said[0];
    }
    std::filesystem::remove_all(dir);
}

TEST(MurvelTest, ARelativeContentFolderIsTakenFromTheWorkingFolder) {
    const std::string play = testing::TempDir() + "murvel_relative/play/";
    linkSampleContent(play + "resources");
    struct Row {
        std::string from;
        const char* folder;
    };
    const Row rows[] = {
        {play, "resources"},
        {play, "./resources"},
        {play, "resources/"},
        {testing::TempDir() + "murvel_relative", "play/resources"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.folder) + " from " + row.from);
        Result result = runMurvel(std::string("--resources ") + row.folder + " --tester level01.tmx --seconds 0.5",
                                  false, "cd '" + row.from + "' &&");
        EXPECT_EQ(result.status, 0) << result.output;
        EXPECT_NE(result.output.find("screen: Level level01.tmx"), std::string::npos) << result.output;
    }
    // A relative folder that is not there is still refused, by the name given.
    Result missing = runMurvel("--resources nothere --seconds 0.1", true, "cd '" + play + "' &&");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("no content folder at nothere"), std::string::npos) << missing.output;
    std::filesystem::remove_all(testing::TempDir() + "murvel_relative");
}

TEST(MurvelTest, ASaveThatAnotherProgramHoldsIsCalledBusyNotForeign) {
    const std::string dir = testing::TempDir() + "murvel_busy/";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string save = dir + "save.sqlite";
    ASSERT_EQ(runMurvel("--save '" + save + "' --seconds 0.1").status, 0);
    StoreLock lock(save);
    ASSERT_TRUE(lock.locked());
    Result result = runMurvel("--save '" + save + "' --seconds 1", true);
    EXPECT_EQ(result.status, 1);
    const std::vector<std::string> said = linesWith(result.output, "murvel: ");
    ASSERT_EQ(said.size(), 1u) << result.output;
    EXPECT_NE(said[0].find("it is a save store, but another program holds it (database is locked)"), std::string::npos)
        << said[0];
    lock.release();
    std::filesystem::remove_all(dir);
}

TEST(MurvelTest, ASaveThatFailsItsCheckIsMovedAsideAndTheConsoleNamesTheFile) {
    const std::string dir = testing::TempDir() + "murvel_tampered/";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string save = dir + "save.sqlite";
    const std::string toMap =
        "--save '" + save + "' --seconds 7 --input '" MURVEL_SOURCE_DIR "/resources/input/to_world_map.txt'";
    ASSERT_EQ(runMurvel(toMap).status, 0);
    // The story phase edited by hand: its check no longer matches.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(save.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE kv SET value = '21' WHERE key = 'phhhv'", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_changes(db), 1);
    sqlite3_close(db);

    // Said without --log, on the error stream.
    Result result = runMurvel(toMap, true);
    EXPECT_EQ(result.status, 0);
    const std::vector<std::string> said = linesWith(result.output, "failed its check");
    ASSERT_EQ(said.size(), 1u) << result.output;
    const std::string marker = "the old file is now ";
    const size_t at = said[0].find(marker);
    ASSERT_NE(at, std::string::npos) << said[0];
    const std::string aside = said[0].substr(at + marker.size());
    EXPECT_EQ(aside.rfind(save + ".reset-", 0), 0u) << aside;
    EXPECT_TRUE(std::filesystem::exists(aside)) << aside;
    std::filesystem::remove_all(dir);
}

namespace {

/// Opens the save store at `path` in this process as the game opens it, lets
/// `use` read or write the game state, and writes what it wrote.
void withSave(const std::string& path, const std::function<void(GData*)>& use) {
    GData::destroyInstance();
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setFilePath(path);
    use(GData::getInstance());
    GData::getInstance()->flush();
    GData::destroyInstance();
    engine::UserDefault::destroyInstance();
    engine::UserDefault::setFilePath("");
}

/// A save with the language chosen (English) at the story phase.
void writeSaveAtPhase(const std::string& path, int phase) {
    withSave(path, [phase](GData* data) {
        data->setLanguage(0);
        data->setPhase(phase);
    });
}

}  // namespace

// The run ends while the game still holds what the player has just got (a
// phone's host would send it to the background, and the game writes its save
// then); the next start from the same save has it.
TEST(MurvelTest, WhatThePlayerGotBeforeTheRunEndedIsInTheSaveAtTheNextStart) {
    const std::string dir = testing::TempDir() + "murvel_ended/";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string save = dir + "save.sqlite";
    const std::string input = dir + "input.txt";
    auto play = [&](const std::string& lines, double seconds) {
        writeFile(input, lines);
        Result result = runMurvel("--save '" + save + "' --seconds " + std::to_string(seconds) + " --input '" +
                                  input + "'");
        EXPECT_EQ(result.status, 0) << result.output;
        return result.output;
    };
    // Play on the title, then stage 1 on the world map.
    const std::string toStage1 = "6.0 tap 480 70\n+1.0 tap 224 175\n";

    // Stage 1's gift: opened, unwrapped and taken, and the gun training it
    // leads to played to its end (the gun from the bag, a refill, the doll,
    // the exit); the run ends back on the stage screen.
    writeSaveAtPhase(save, 2);
    withSave(save, [](GData* data) { data->addWeapon(Weapon::STICK); });  // from the south house
    std::string said = play(readFile(MURVEL_SOURCE_DIR "/resources/input/stage1_gift_gun_training.txt"), 30);
    const size_t training = said.find("screen: Level tutorial_gun.tmx");
    ASSERT_NE(training, std::string::npos) << said;
    EXPECT_NE(said.find("screen: LevelStage1", training), std::string::npos) << "the training is not finished\n"
                                                                           << said;
    withSave(save, [](GData* data) {
        EXPECT_TRUE(data->isStageGiftTaken(1, 0));
        EXPECT_TRUE(data->haveWeapon(Weapon::WATER_GUN));
    });
    // Started again: no gift, and level 1 opens.
    said = play(toStage1 + "+1.0 tap 160 326\n", 10);
    const size_t stage = said.find("screen: LevelStage1");
    ASSERT_NE(stage, std::string::npos) << said;
    EXPECT_NE(said.find("screen: Level ", stage + 1), std::string::npos) << "level 1 is locked\n" << said;

    // The village chapter's south house at phase 1: a step to its villager,
    // the talk tapped through, and his gifts (the stick, the lantern).
    std::filesystem::remove(save);
    writeSaveAtPhase(save, 1);
    said = play("6.0 tap 480 70\n+1.0 tap 96 303\n+1.0 press right\n+1.45 release right\n+2.5 key t\n"
                "+3.0 tap 480 270\n+3.5 tap 480 270\n+4.0 tap 480 270\n+4.5 tap 480 270\n",
                13);
    ASSERT_NE(said.find("screen: Level south_house.tmx"), std::string::npos) << said;
    withSave(save, [](GData* data) {
        EXPECT_TRUE(data->haveWeapon(Weapon::STICK));
        EXPECT_NE(("|" + data->getEquipments()).find("|" + std::to_string(Equipment::TYPE_LANTERN) + ","),
                  std::string::npos)
            << data->getEquipments();
    });
    std::filesystem::remove_all(dir);
}

// Each damaged or wrong save, given as --save to a play of the sample map
// that picks up a coin: what the program says (stderr), what becomes of the
// file, and the coin total the game read from it (the balance after the
// first coin, one more than the save held). The save holds 120 coins.
TEST(MurvelTest, DamagedAndWrongSavesAreSaidRepairedOrLeftAsTheyAre) {
    const std::string dir = testing::TempDir() + "murvel_damaged/";
    enum class Fate { Untouched, KeptAsBad, KeptAsReset, StillAFifo };
    struct Row {
        const char* what;
        std::function<void(const std::string& save)> damage;
        int status;
        std::string said;  // in the one line about the save; "" none
        Fate fate;
        int balance;  // after the first coin; -1: the run did not start
        std::string prefix = "";
    };
    auto overwrite = [](size_t from, size_t to) {
        return [from, to](const std::string& save) {
            std::string bytes = bytesOf(save);
            for (size_t i = from; i < to && i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5 ^ (i * 7));
            writeBytes(save, bytes);
        };
    };
    auto cutTo = [](std::uintmax_t size) {
        return [size](const std::string& save) { std::filesystem::resize_file(save, size); };
    };
    // The coins' write time ("t" after the coins' key).
    auto setCoinsTime = [](const char* sql) { return [sql](const std::string& save) { runSql(save, sql); }; };
    const Row rows[] = {
        {"nothing wrong", [](const std::string&) {}, 0, "", Fate::Untouched, 121},
        {"the index damaged",
         [](const std::string& save) {
             // A key changed inside the index's page only: quick_check passes it.
             std::string bytes = bytesOf(save);
             const size_t at = bytes.rfind("ttlccnsscc00v");
             ASSERT_NE(at, std::string::npos);
             bytes[at + 12] = 'w';
             writeBytes(save, bytes);
         },
         0, "is this game's save but is damaged and could not be read (row ", Fate::KeptAsBad, 121},
        {"the first page damaged", overwrite(16, 4096), 0,
         "is damaged and could not be read (file is not a database); nothing in it could be kept", Fate::KeptAsBad, 1},
        {"the header damaged", overwrite(0, 100), 0, "is damaged and could not be read (file is not a database)",
         Fate::KeptAsBad, 1},
        {"cut to 6 KB", cutTo(6 * 1024), 0, "is this game's save but is damaged", Fate::KeptAsBad, 1},
        {"cut to 10 KB", cutTo(10 * 1024), 0, "is this game's save but is damaged", Fate::KeptAsBad, 121},
        {"the coins' time deleted", setCoinsTime("DELETE FROM kv WHERE key = 'ttlccnsscc00t'"), 0,
         "failed its check; a new one was started", Fate::KeptAsReset, 1},
        {"the coins' time not a number", setCoinsTime("UPDATE kv SET value = 'x1' WHERE key = 'ttlccnsscc00t'"), 0,
         "failed its check; a new one was started", Fate::KeptAsReset, 1},
        {"a database of another program",
         [](const std::string& save) {
             std::filesystem::remove(save);
             runSql(save, "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('shopping');");
         },
         1, "not a save store: it is a database of another program (it holds notes); it is left as it was",
         Fate::Untouched, -1},
        {"the store's table renamed", setCoinsTime("ALTER TABLE kv RENAME TO kv_old"), 1,
         "not a save store: it is a database of another program (it holds kv_old)", Fate::Untouched, -1},
        {"a text file", [](const std::string& save) { writeBytes(save, "shopping list\n"); }, 1,
         "not a save store (it is not an SQLite database); it is left as it was", Fate::Untouched, -1},
        {"a FIFO",
         [](const std::string& save) {
             std::filesystem::remove(save);
             ASSERT_EQ(mkfifo(save.c_str(), 0600), 0);
         },
         1, "it is a FIFO, not a regular file", Fate::StillAFifo, -1, "timeout 60"},
        {"a file this user may not read", [](const std::string& save) { chmod(save.c_str(), 0200); }, 1,
         "permission denied (this user may not read it); let this user read and write it", Fate::Untouched, -1,
         // Permissions do not hold for root: run as nobody.
         geteuid() == 0 ? "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups" : ""},
    };
    // One row's checks; a failed assertion ends only its own row.
    auto check = [&dir](const Row& row) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::filesystem::permissions(dir, std::filesystem::perms::all);
        const std::string save = dir + "save.sqlite";
        writeSaveWithCoins(save, 120);
        row.damage(save);
        const bool fifo = std::filesystem::is_fifo(save);
        const std::string before = fifo ? "" : bytesOf(save);

        Result result = runMurvel("--save '" + save +
                                      "' --tester level01.tmx --seconds 3 --input '" MURVEL_SOURCE_DIR
                                      "/resources/input/level01_finish.txt'",
                                  false, row.prefix, Streams::BOTH);
        EXPECT_EQ(result.status, row.status) << result.output;
        const std::vector<std::string> said = linesWith(result.output, "murvel: ");
        const std::vector<std::string> aboutSave =
            linesWith(result.output, "murvel: " + std::string(row.status ? "cannot open the save" : "the save"));
        if (row.said.empty()) {
            EXPECT_TRUE(aboutSave.empty()) << result.output;
        } else {
            ASSERT_EQ(aboutSave.size(), 1u) << result.output;
            EXPECT_NE(aboutSave[0].find(row.said), std::string::npos) << aboutSave[0];
        }
        const std::vector<std::string> coins = linesWith(result.output, "level: coins +1, balance ");
        if (row.balance < 0) {
            EXPECT_TRUE(coins.empty()) << result.output;
        } else {
            ASSERT_FALSE(coins.empty()) << result.output;
            EXPECT_NE(coins[0].find("balance " + std::to_string(row.balance)), std::string::npos) << coins[0];
        }
        switch (row.fate) {
            case Fate::Untouched:
                if (row.status != 0) {
                    EXPECT_EQ(bytesOf(save), before);
                }
                EXPECT_TRUE(asideFiles(save, "bad").empty());
                EXPECT_TRUE(asideFiles(save, "reset").empty());
                break;
            case Fate::KeptAsBad:
            case Fate::KeptAsReset: {
                const std::vector<std::string> kept = asideFiles(save, row.fate == Fate::KeptAsBad ? "bad" : "reset");
                ASSERT_EQ(kept.size(), 1u);
                EXPECT_EQ(bytesOf(kept[0]), before) << "the old file is kept as it was";
                EXPECT_NE(aboutSave.empty() ? std::string::npos : aboutSave[0].find("now " + kept[0]),
                          std::string::npos)
                    << "the line names the old file " << kept[0] << "\n"
                    << result.output;
                if (row.fate == Fate::KeptAsBad) {
                    EXPECT_TRUE(std::filesystem::exists(save)) << "a save in its place";
                }
                break;
            }
            case Fate::StillAFifo:
                EXPECT_TRUE(std::filesystem::is_fifo(save));
                break;
        }
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.prefix.rfind("/usr/bin/setpriv", 0) == 0 && access("/usr/bin/setpriv", X_OK) != 0) continue;
        check(row);
    }
    std::filesystem::remove_all(dir);
}

// Another program reads the save for as long as the game tries to write it:
// the player is told once, the progress stays pending and is written once
// the reader lets go (here on reading that line), at the latest at the end.
// A reader that never lets go costs the progress, which is said, and exit 1.
TEST(MurvelTest, ASaveThatCannotBeWrittenIsSaidOnceAndWrittenAtTheNextChance) {
    const std::string dir = testing::TempDir() + "murvel_held/";
    const std::string save = dir + "save.sqlite";
    const std::string toMap =
        "--save '" + save + "' --seconds 7 --input '" MURVEL_SOURCE_DIR "/resources/input/to_world_map.txt'";
    for (const bool letGo : {true, false}) {
        SCOPED_TRACE(letGo ? "the reader lets go" : "the reader holds on");
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        writeSaveWithCoins(save, 0);
        sqlite3* reader = nullptr;
        ASSERT_EQ(sqlite3_open(save.c_str(), &reader), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM kv;", nullptr, nullptr, nullptr), SQLITE_OK);

        FILE* pipe = popen(("'" MURVEL_BINARY "' " + toMap + " 2>&1 >/dev/null").c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char line[1024];
        while (std::fgets(line, sizeof line, pipe)) {
            output += line;
            if (letGo && std::string(line).find("could not be written") != std::string::npos && reader) {
                sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
                sqlite3_close(reader);
                reader = nullptr;
            }
        }
        const int status = pclose(pipe);
        if (reader) {
            sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(reader);
        }
        const std::vector<std::string> told = linesWith(output, "could not be written (database is locked)");
        ASSERT_EQ(told.size(), 1u) << output;
        EXPECT_NE(told[0].find("the progress is kept and written at the next save or at the end of the run"),
                  std::string::npos)
            << told[0];
        const std::vector<std::string> lost =
            linesWith(output, "progress since the last save that was written is lost");
        // The language chosen on the title screen is part of the progress.
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setFilePath(save);
        const bool written = engine::UserDefault::getInstance()->hasKey("lang10");
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setFilePath("");
        if (letGo) {
            EXPECT_EQ(WEXITSTATUS(status), 0) << output;
            EXPECT_TRUE(lost.empty()) << output;
            EXPECT_TRUE(written);
        } else {
            EXPECT_EQ(WEXITSTATUS(status), 1) << output;
            EXPECT_EQ(lost.size(), 1u) << output;
            EXPECT_FALSE(written);
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(MurvelTest, TesterRunPrintsTheLevelEventsOfAPlayToTheFinish) {
    Result result = runMurvel("--tester level01.tmx --seconds 10 --input '" MURVEL_SOURCE_DIR
                              "/resources/input/level01_finish.txt'");
    ASSERT_EQ(result.status, 0) << result.output;
    const std::vector<std::string> events = linesWith(result.output, "] level: ");
    // Coins with the balance, the spike's damage with the health left (once:
    // the hero blinks unhurt for a while after a hit), the checkpoint, then
    // the finish.
    ASSERT_FALSE(events.empty()) << result.output;
    EXPECT_NE(events[0].find("level: coins +1, balance 1"), std::string::npos) << events[0];
    // The spike; the shrouded ghost on the way hops about and misses the hero.
    EXPECT_EQ(linesWith(result.output, "level: hurt, health ").size(), 1u) << result.output;
    EXPECT_EQ(linesWith(result.output, "level: checkpoint 32 reached").size(), 1u) << result.output;
    EXPECT_NE(events.back().find("level: finished, coins "), std::string::npos) << result.output;
    // Every replayed event, in the same time stamps as the screen changes.
    EXPECT_EQ(linesWith(result.output, "[   0.50 s] input: press right").size(), 1u) << result.output;
    EXPECT_EQ(linesWith(result.output, "input: press up").size(), 14u) << result.output;
    EXPECT_EQ(linesWith(result.output, "input: release up").size(), 14u) << result.output;
}

TEST(MurvelTest, TheDeepWaterInputsPlayTheirMapsToTheFinish) {
    // The pool and a generated lake are crossed at the surface and left by
    // the step against the far bank.
    struct Row {
        const char* map;
        const char* input;
        int seconds;
    };
    for (const Row row : {Row{"level04.tmx", "level04_finish.txt", 20}, Row{"level40.tmx", "level40_finish.txt", 16}}) {
        SCOPED_TRACE(row.map);
        Result result = runMurvel(std::string("--tester ") + row.map + " --seconds " + std::to_string(row.seconds) +
                                  " --input '" MURVEL_SOURCE_DIR "/resources/input/" + row.input + "'");
        ASSERT_EQ(result.status, 0) << result.output;
        EXPECT_TRUE(linesWith(result.output, "level: hero died").empty()) << result.output;
        EXPECT_EQ(linesWith(result.output, "level: finished, coins ").size(), 1u) << result.output;
    }
}

TEST(MurvelTest, ArrowKeysPlayExactlyLikeTheLevelsLetters) {
    const std::string arrows = readFile(MURVEL_SOURCE_DIR "/resources/input/level01_finish.txt");
    ASSERT_NE(arrows.find("press right"), std::string::npos);
    // The same play with the level's own letters: D walks right, L jumps;
    // and once more with W and Space for the jumps.
    auto replaced = [&arrows](const std::string& right, const std::vector<std::string>& jumps) {
        std::string text;
        size_t jump = 0;
        for (std::string line : linesOf(arrows)) {
            if (size_t at = line.find(" right"); at != std::string::npos) line.replace(at + 1, 5, right);
            if (size_t at = line.find(" up"); at != std::string::npos)
                line.replace(at + 1, 2, jumps[jump++ % jumps.size()]);
            text += line + "\n";
        }
        return text;
    };
    const std::string dir = testing::TempDir();
    writeFile(dir + "murvel_letters.txt", replaced("d", {"l"}));
    writeFile(dir + "murvel_wspace.txt", replaced("right", {"w", "space"}));
    auto play = [](const std::string& input) {
        Result result = runMurvel("--tester level01.tmx --seconds 10 --input '" + input + "'");
        EXPECT_EQ(result.status, 0) << result.output;
        std::vector<std::string> outcome = linesWith(result.output, "] level: ");
        std::vector<std::string> summary = linesWith(result.output, ", hero at ");
        outcome.insert(outcome.end(), summary.begin(), summary.end());
        return outcome;
    };
    const std::vector<std::string> withArrows = play(MURVEL_SOURCE_DIR "/resources/input/level01_finish.txt");
    ASSERT_GE(withArrows.size(), 3u);
    EXPECT_NE(withArrows.back().find(", hero at "), std::string::npos);
    EXPECT_EQ(play(dir + "murvel_letters.txt"), withArrows);
    EXPECT_EQ(play(dir + "murvel_wspace.txt"), withArrows);
    std::remove((dir + "murvel_letters.txt").c_str());
    std::remove((dir + "murvel_wspace.txt").c_str());
}

TEST(MurvelTest, PlusTimesCountFromTheLastScreenChange) {
    // The title's language choice does not change the screen; Play on the
    // menu 1.8 s after the title appeared opens the world map. The lines
    // after it count from the map's appearance, the one Play caused, whether
    // their time from the title is over by then (0.5) or not yet (1.9).
    const std::string input = testing::TempDir() + "murvel_relative.txt";
    writeFile(input, "5.0 tap 290 250\n+1.8 tap 480 70\n+0.5 press right\n+1.9 release right\n");
    Result result = runMurvel("--log --seconds 10 --input '" + input + "'");
    ASSERT_EQ(result.status, 0) << result.output;
    const std::vector<std::string> intro = linesWith(result.output, "screen: Intro");
    const std::vector<std::string> play = linesWith(result.output, "input: down 480 70");
    const std::vector<std::string> map = linesWith(result.output, "screen: GameMap");
    ASSERT_EQ(intro.size(), 1u) << result.output;
    ASSERT_EQ(play.size(), 1u) << result.output;
    ASSERT_EQ(map.size(), 1u) << result.output;
    EXPECT_NEAR(stampOf(play[0]), stampOf(intro[0]) + 1.8, 0.02) << result.output;
    const struct {
        const char* line;
        double after;
    } rows[] = {{"input: press right", 0.5}, {"input: release right", 1.9}};
    for (const auto& row : rows) {
        const std::vector<std::string> found = linesWith(result.output, row.line);
        ASSERT_EQ(found.size(), 1u) << result.output;
        EXPECT_NEAR(stampOf(found[0]), stampOf(map[0]) + row.after, 0.02) << row.line << "\n" << result.output;
    }
    std::remove(input.c_str());
}

namespace {

/// The picture of a PNG file as RGBA rows, or empty when it cannot be read.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    std::array<unsigned char, 4> at(int x, int y) const {
        const unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

Picture readPng(const std::string& file) {
    Picture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return picture;
    image.format = PNG_FORMAT_RGBA;
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) return {};
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    return picture;
}

}  // namespace

TEST(MurvelTest, ScreenshotOfTheTitleScreenShowsItsMenu) {
    // Frame 300 (5 s): the splash is over and the first title screen asks
    // for the language.
    const std::string shot = testing::TempDir() + "murvel_title.png";
    std::remove(shot.c_str());
    Result result = runMurvel("--screenshot '" + shot + "' --frames 300 --size 1280x720");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("screen: Intro"), std::string::npos) << result.output;

    Picture picture = readPng(shot);
    ASSERT_EQ(picture.width, 1280);
    ASSERT_EQ(picture.height, 720);
    // Something besides the background is drawn: the language buttons.
    std::set<std::array<unsigned char, 4>> colours;
    for (int y = 0; y < picture.height; y += 8)
        for (int x = 0; x < picture.width; x += 8) colours.insert(picture.at(x, y));
    EXPECT_GE(colours.size(), 2u);
    std::remove(shot.c_str());
}

TEST(MurvelTest, ScreenshotOfTheSampleLevelShowsTheHeroAndTheGround) {
    const std::string shot = testing::TempDir() + "murvel_level.png";
    std::remove(shot.c_str());
    // Frame 90: the entry curtain (gone after 1 s) no longer covers the map.
    Result result = runMurvel("--tester level01.tmx --screenshot '" + shot + "' --frames 90");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("===== Create Level : level01.tmx ====="), std::string::npos) << result.output;

    Picture picture = readPng(shot);
    ASSERT_EQ(picture.width, 960);
    ASSERT_EQ(picture.height, 540);
    // The tile layer: the ground along the bottom is drawn, not the sky.
    const auto sky = picture.at(480, 10);
    int ground = 0;
    for (int x = 0; x < 700; x += 10) ground += picture.at(x, 520) != sky;
    EXPECT_GE(ground, 60);
    // The hero stands near the left end of the map, drawn with its region
    // attachments (the red shirt, the face), not as bone lines.
    int shirt = 0, face = 0, bones = 0;
    for (int y = 250; y < 400; ++y)
        for (int x = 60; x < 260; ++x) {
            const auto p = picture.at(x, y);
            shirt += p[0] == 216 && p[1] == 64 && p[2] == 46;
            face += p[0] == 245 && p[1] == 200 && p[2] == 156;
            bones += p[0] == 96 && p[1] == 200 && p[2] == 255;
        }
    EXPECT_GT(shirt, 40);
    EXPECT_GT(face, 40);
    EXPECT_EQ(bones, 0);
    std::remove(shot.c_str());
}

namespace {

/// Pixels of exactly this colour in the rectangle [x0, x1) x [y0, y1) (y down).
int countColour(const Picture& picture, int x0, int y0, int x1, int y1, std::array<unsigned char, 3> rgb) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const auto p = picture.at(x, y);
            count += p[0] == rgb[0] && p[1] == rgb[1] && p[2] == rgb[2];
        }
    return count;
}

}  // namespace

TEST(MurvelTest, ScreenshotsOfTheTitleAndTheSettingsDialogShowTheirPieces) {
    const std::string dir = testing::TempDir();
    const std::string input = dir + "murvel_settings.txt";
    // English, then (for the second shot) the settings button in the top right.
    writeFile(input, "5.0 tap 290 250\n6.0 tap 908 488\n");
    const std::string title = dir + "murvel_title_menu.png", settings = dir + "murvel_settings.png";
    Result menu = runMurvel("--input '" + input + "' --screenshot '" + title + "' --frames 350");
    ASSERT_EQ(menu.status, 0) << menu.output;
    Result dialog = runMurvel("--input '" + input + "' --screenshot '" + settings + "' --frames 400");
    ASSERT_EQ(dialog.status, 0) << dialog.output;

    Picture shot = readPng(title);
    ASSERT_EQ(shot.width, 960);
    EXPECT_GT(countColour(shot, 280, 60, 680, 170, {240, 196, 40}), 5000) << "the title picture";
    EXPECT_GT(countColour(shot, 290, 100, 360, 180, {240, 200, 160}), 500) << "the head against the title";
    EXPECT_GT(countColour(shot, 390, 440, 570, 500, {250, 250, 250}), 300) << "the start button's letters";
    EXPECT_GT(countColour(shot, 876, 20, 940, 84, {120, 78, 44}), 500) << "the settings button";
    EXPECT_GT(countColour(shot, 20, 20, 84, 84, {60, 90, 180}), 1500) << "the social button";

    shot = readPng(settings);
    ASSERT_EQ(shot.width, 960);
    EXPECT_GT(countColour(shot, 178, 28, 782, 40, {120, 78, 44}), 3000) << "the frame";
    EXPECT_GT(countColour(shot, 645, 115, 770, 200, {255, 232, 140}), 3000) << "the highlight on the first tab";
    EXPECT_GT(countColour(shot, 680, 125, 745, 190, {80, 50, 28}), 500) << "the settings tab";
    EXPECT_GT(countColour(shot, 680, 220, 745, 275, {60, 90, 180}), 500) << "the save tab";
    EXPECT_GT(countColour(shot, 680, 305, 745, 370, {240, 196, 40}), 500) << "the credits tab";
    EXPECT_GT(countColour(shot, 280, 170, 320, 205, {40, 110, 40}), 100) << "sound on";
    EXPECT_GT(countColour(shot, 225, 305, 320, 370, {250, 250, 250}), 1500) << "the English flag's white field";
    EXPECT_GT(countColour(shot, 225, 305, 320, 370, {200, 40, 40}), 500) << "the English flag's red cross";
    EXPECT_GT(countColour(shot, 380, 305, 475, 340, {200, 40, 40}), 1500) << "the Indonesian flag";
    EXPECT_GT(countColour(shot, 205, 290, 342, 388, {240, 196, 40}), 300) << "the highlight on the chosen flag";
    EXPECT_GT(countColour(shot, 756, 42, 806, 92, {200, 40, 40}), 500) << "the close button";
    for (const std::string& file : {input, title, settings}) std::remove(file.c_str());
}

TEST(MurvelTest, TheDesktopRunnerAnswersSignInAndTheCloudFromItsStandInFolder) {
    const std::string dir = testing::TempDir() + "murvel_cloud/";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "murvel-cloud-stand-in");
    writeFile(dir + "murvel-cloud-stand-in/summary.txt", "3-5\nSaved yesterday\n");
    // English; settings; the Save tab; sign in. The title is rebuilt signed
    // in: settings and the Save tab again, whose summary is ahead, then load.
    writeFile(dir + "input.txt",
              "5.0 tap 290 250\n6.0 tap 908 488\n6.5 tap 712 293\n7.0 tap 414 196\n"
              "8.0 tap 908 488\n8.5 tap 712 293\n9.0 tap 414 264\n");
    Result result = runMurvel("--save '" + dir + "save.sqlite' --seconds 10 --input '" + dir + "input.txt'");
    ASSERT_EQ(result.status, 0) << result.output;
    const char* expected[] = {
        "host: googleSign(true)",      "desktop host: signed in to the stand-in cloud ",
        "host: googleLoadSave(0, 0)",  "desktop host: cloud summary \"3-5\"",
        "host: googleApplyLoadSave()", "desktop host: no save in the stand-in cloud",
    };
    size_t at = 0;
    for (const char* line : expected) {
        at = result.output.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "\n" << result.output;
    }
    std::filesystem::remove_all(dir);
}

// --- the save store: what becomes of a save that failed its check ----------

// A save that fails its check under a name too long to take the dated
// suffix (240 bytes: SQLite's "-journal" still fits, ".reset-..." does not):
// the old content is kept under a name that fits, the console names it with
// and without --log, and no line claims a move to anywhere else.
TEST(MurvelTest, ASaveWhoseNameCannotTakeTheResetSuffixIsKeptAndTheConsoleSaysWhere) {
    const std::string dir = testing::TempDir() + "murvel_long_save/";
    const std::string save = dir + std::string(240 - 7, 's') + ".sqlite";
    // One run's checks; a failed assertion ends only its own run.
    auto check = [&](bool withLog) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        writeSaveWithCoins(save, 120);
        runSql(save, "UPDATE kv SET value = '3000' WHERE key = 'ttlccnsscc00v'");
        const std::string before = bytesOf(save);

        Result result = runMurvel("--save '" + save +
                                      "' --tester level01.tmx --seconds 3 --input '" MURVEL_SOURCE_DIR
                                      "/resources/input/level01_finish.txt'" +
                                      (withLog ? " --log" : ""),
                                  true);
        EXPECT_EQ(result.status, 0) << result.output;
        const std::vector<std::string> said = linesWith(result.output, "murvel: the save " + save);
        ASSERT_EQ(said.size(), 1u) << result.output;
        EXPECT_NE(said[0].find("failed its check"), std::string::npos) << said[0];
        const std::string marker = "the old file is now ";
        const size_t at = said[0].find(marker);
        ASSERT_NE(at, std::string::npos) << said[0];
        const std::string kept = said[0].substr(at + marker.size());
        EXPECT_NE(kept, save);
        EXPECT_EQ(std::filesystem::path(kept).parent_path(), std::filesystem::path(save).parent_path());
        EXPECT_TRUE(bytesOf(kept) == before) << "the old content is kept at " << kept;
        for (const std::string& line : linesOf(result.output)) {
            if (line.find("moved aside") != std::string::npos || line.find(" is now ") != std::string::npos) {
                EXPECT_NE(line.find(kept), std::string::npos) << "a move claimed elsewhere: " << line;
            }
        }
    };
    for (const bool withLog : {false, true}) {
        SCOPED_TRACE(withLog ? "--log" : "without --log");
        check(withLog);
    }
    std::filesystem::remove_all(dir);
}
