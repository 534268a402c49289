/*
 * Exercises MediaMap, a sound and music player that looks names up in CSV tables before playing
 * them. The fixture writes two tables, registers the sound files and creates the player from the
 * first table; the tests then look up, play, fade or preload by key. Results are read from the
 * table entries, the driver's log, and the engine's call log and sound states. The player is one
 * shared instance and a create call keeps an existing one, so it has to be destroyed before and
 * after a test. File picks draw from a shared random engine, which makes the seed part of the
 * set-up.
 */
#include "framework/audio/MediaMap.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "tests/framework/audio/AudioFixture.h"

namespace {

using engine::AudioEngine;
using State = engine::AudioEngine::AudioState;

constexpr float DT = 1.0f / 60;

// First map: quoting, spacing, numbers and a repeated key.
const char* const FIRST_MAP =
    "pair,a.ogg b.ogg,,\n"
    "late,late.ogg,0.2,0.5\n"
    "\n"
    ",orphan.ogg,1,1\n"
    "silent,,0,0\n"
    "spaced,\"  x.ogg   y.ogg \",oops,\n"
    "pair,c.ogg,0,0\n"
    "short,s.ogg\n"
    "tail,t.ogg,0,0.25\r\n";
// Second map: one key repeated from the first, one new.
const char* const SECOND_MAP =
    "late,other.ogg,0,0\n"
    "new,n.ogg,0,0,ignored\n";

// Gives a test a fresh player loaded from map1.csv; a test that needs the second table adds it
// itself.
class MediaMapTest : public AudioFixture {
protected:
    explicit MediaMapTest(unsigned seed = 7) : AudioFixture(seed) {
        // Both tables must be on disk before create, which reads map1.csv at once and logs what it
        // finds there.
        writeText("map1.csv", FIRST_MAP);
        writeText("map2.csv", SECOND_MAP);
        // c.ogg, orphan.ogg and other.ogg are left out: they belong to rows that must lose to an
        // earlier row or be skipped.
        for (const char* name : {"a.ogg", "b.ogg", "late.ogg", "s.ogg", "t.ogg", "n.ogg", "x.ogg", "y.ogg"}) {
            addFile(std::string("sounds/") + name);
        }
        // A player left by another test would keep its old rows.
        MediaMap::destroyInstance();
        player = MediaMap::create("sounds", "musics", "map1.csv");
    }
    ~MediaMapTest() override { MediaMap::destroyInstance(); }

    // Gives null for an unknown key, so dereference the result just for keys that the tables hold.
    // The entry stays owned by the player.
    const MediaMapEntry* entry(const std::string& key) const {
        auto it = player->getEntries().find(key);
        return it == player->getEntries().end() ? nullptr : it->second.get();
    }

    // Borrowed from the shared instance; the fixture frees it through destroyInstance, so a test
    // must not delete it.
    MediaMap* player = nullptr;
};

TEST_F(MediaMapTest, RowsBecomeEntriesAndTheFirstRowOfAKeyWins) {
    player->addCSV("map2.csv");
    player->addCSV("no-such-map.csv");
    // The expected list is in sorted key order, and a key present in both tables or twice in one
    // appears once. The missing file adds nothing and leaves the loaded rows alone.
    std::vector<std::string> keys;
    for (const auto& [key, value] : player->getEntries()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"late", "new", "pair", "short", "silent", "spaced", "tail"}));

    // The later pair row with c.ogg neither replaces nor extends the first one.
    EXPECT_EQ(entry("pair")->files, (std::vector<std::string>{"a.ogg", "b.ogg"}));
    EXPECT_FLOAT_EQ(entry("pair")->start, 0);
    // map2.csv gives this key other.ogg with zeros, so 0.2 and 0.5 show that the earlier table
    // holds.
    EXPECT_EQ(entry("late")->files, std::vector<std::string>{"late.ogg"});
    EXPECT_FLOAT_EQ(entry("late")->start, 0.2f);
    EXPECT_FLOAT_EQ(entry("late")->delay, 0.5f);
    EXPECT_TRUE(entry("silent")->files.empty());
    // The quoted field has leading and repeated spaces; splitting must not yield empty names.
    EXPECT_EQ(entry("spaced")->files, (std::vector<std::string>{"x.ogg", "y.ogg"}));
    EXPECT_FLOAT_EQ(entry("spaced")->start, 0);  // not a number: 0
    // This row ends after two fields, and the absent numbers count as 0.
    EXPECT_EQ(entry("short")->files, std::vector<std::string>{"s.ogg"});
    EXPECT_FLOAT_EQ(entry("short")->delay, 0);
    EXPECT_FLOAT_EQ(entry("tail")->delay, 0.25f);  // the "\r" stays but the number reads
    EXPECT_EQ(entry("new")->files, std::vector<std::string>{"n.ogg"});

    // A later create keeps the player and its rows.
    EXPECT_EQ(MediaMap::create("other", "other", "map2.csv"), player);
    EXPECT_EQ(MediaMap::getInstance(), player);
    EXPECT_EQ(player->getFileNameFromMap("late"), "late.ogg");
}

TEST_F(MediaMapTest, EmptyOrJunkTablesAreNamedInTheLog) {
    writeText("empty.csv", "");
    player->addCSV("empty.csv");
    player->addCSV("no-such-map.csv");
    EXPECT_TRUE(driver.logContains("sound table empty.csv: missing or empty"));
    EXPECT_TRUE(driver.logContains("sound table no-such-map.csv: missing or empty"));
    // The first map, read at set-up: a row without key and a start of text.
    EXPECT_TRUE(driver.logContains("sound table map1.csv row 3: no key; skipped"));
    EXPECT_TRUE(driver.logContains("sound table map1.csv row 5 (spaced): start \"oops\" is not a number"));
    // Empty fields and a number before the line's "\r" are no junk.
    EXPECT_FALSE(driver.logContains("(pair)"));
    EXPECT_FALSE(driver.logContains("(tail)"));
    EXPECT_FALSE(driver.logContains("(short)"));
}

TEST_F(MediaMapTest, KeysResolveToFilesOrStandForThemselves) {
    std::string file;
    // Starting at -1 proves that the zeros below are written by the call and not left over.
    float start = -1, delay = -1;
    player->getFileData("plain.ogg", file, start, delay);
    EXPECT_EQ(file, "plain.ogg");
    EXPECT_FLOAT_EQ(start, 0);
    EXPECT_FLOAT_EQ(delay, 0);
    player->getFileData("late", file, start, delay);
    EXPECT_EQ(file, "late.ogg");
    EXPECT_FLOAT_EQ(start, 0.2f);
    EXPECT_FLOAT_EQ(delay, 0.5f);
    // A key that is in the table but lists no files gives an empty name; it does not fall back to
    // the key itself as an unknown name does.
    EXPECT_EQ(player->getFileNameFromMap("silent"), "");
    EXPECT_EQ(player->getFileNameFromMap("short"), "s.ogg");
}

TEST_F(MediaMapTest, SeveralFilesArePickedUniformlyFromTheSharedEngine) {
    std::map<std::string, int> picks;
    std::vector<std::string> sequence;
    // With two equally likely files, 400 draws give about 200 each with a standard deviation of
    // 10, so the bound of 150 lies five deviations out.
    for (int i = 0; i < 400; ++i) {
        sequence.push_back(player->getFileNameFromMap("pair"));
        ++picks[sequence.back()];
    }
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_GT(picks["a.ogg"], 150);
    EXPECT_GT(picks["b.ogg"], 150);

    // The same seed gives the same picks.
    engine::RandomHelper::seed(7);
    for (size_t i = 0; i < sequence.size(); ++i) ASSERT_EQ(player->getFileNameFromMap("pair"), sequence[i]) << i;

    AudioEngine::clearCallLog();
    // playSound has to pick anew on each call: 40 plays average 20 per file, far above the bound
    // of 5.
    for (int i = 0; i < 40; ++i) player->playSound("pair", 1, 0);
    EXPECT_GT(countLogged("play2d sounds/a.ogg"), 5u);
    EXPECT_GT(countLogged("play2d sounds/b.ogg"), 5u);
}

TEST_F(MediaMapTest, SoundStartsAtItsOffsetAfterTheMapsDelayOnly) {
    // The row says start 0.2 and delay 0.5: the sound is created, moved to 0.2 s and held paused
    // until the delay is over.
    const int late = player->playSound("late", 1, 0);
    EXPECT_TRUE(logged("setCurrentTime " + std::to_string(late) + " 0.2"));
    EXPECT_EQ(AudioEngine::getState(late), State::PAUSED);
    // 0.45 s lies just short of the 0.5 s delay; the next run brings the total to 0.55 s, just
    // past it.
    driver.run(0.45f, DT);
    EXPECT_EQ(AudioEngine::getState(late), State::PAUSED);
    driver.run(0.1f, DT);
    EXPECT_EQ(AudioEngine::getState(late), State::PLAYING);

    // The caller's delay takes no part.
    const int plain = player->playSound("short", 1, 3);
    EXPECT_EQ(AudioEngine::getState(plain), State::PLAYING);
    EXPECT_TRUE(logged("setCurrentTime " + std::to_string(plain) + " 0"));
    // x.ogg is listed in a row but is no key, so it is played as a plain file name, and the 3 s
    // passed here are ignored as well.
    const int direct = player->playSound("x.ogg", 1, 3);
    EXPECT_EQ(AudioEngine::getState(direct), State::PLAYING);
}

TEST_F(MediaMapTest, KeysWithoutPlayableFilesGiveMinusOne) {
    EXPECT_EQ(player->playSound("silent", 1, 0), -1);
    EXPECT_EQ(countLogged("play2d"), 0u);
    // The start offset is sent even when no sound was created, so the engine sees the id -1.
    EXPECT_TRUE(logged("setCurrentTime -1 0"));
    // An unknown key is taken as a file name, and no such file exists.
    EXPECT_EQ(player->playSound("no_such_key", 1, 0), -1);
    EXPECT_TRUE(player->getPlayingSounds().empty());
    // Nothing is expected afterwards; the frames just have to pass without trouble from the failed
    // plays.
    driver.run(0.2f, DT);
}

TEST_F(MediaMapTest, MusicByKeyIsFadedAndStoppedThroughItsFile) {
    writeText("music.csv", "theme,theme.ogg,0,0\n");
    player->addCSV("music.csv");
    addFile("musics/theme.ogg");
    RecordingListener listener;
    player->addListener(&listener);
    const int id = player->playMusicFade("theme", false, 0.5f);
    ASSERT_NE(id, -1);
    EXPECT_TRUE(logged("play2d musics/theme.ogg loop=0 volume=0 -> " + std::to_string(id)));
    // The track is already there, so the second call returns its id and lets the fade-in go on to
    // full volume.
    EXPECT_EQ(player->playMusic("theme", false), id);
    driver.run(0.6f, DT);
    // The lookup takes the file name from the table, whereas the play, pause, resume and stop
    // calls around it take the key.
    EXPECT_FLOAT_EQ(player->getPlayingMusic("theme.ogg")->volume, 1.0f);
    player->pauseMusic("theme", 0);
    EXPECT_EQ(AudioEngine::getState(id), State::PAUSED);
    player->resumeMusic("theme", 0, 1);
    EXPECT_EQ(AudioEngine::getState(id), State::PLAYING);
    player->stopMusicFade("theme", 0.5f);
    driver.run(0.6f, DT);
    // The fade-out of 0.5 s ended within the 0.6 s run, and a track that does not loop is reported
    // when it ends so.
    EXPECT_EQ(listener.ids, std::vector<int>{id});

    player->playMusic("theme", true);
    player->stopMusic("theme");
    EXPECT_TRUE(player->getMusicTracks().empty());
}

TEST_F(MediaMapTest, PreloadAllSoundsTakesOneFileOfEveryKeyInKeyOrder) {
    AudioEngine::clearCallLog();
    player->preloadAllSounds();
    std::vector<std::string> preloads;
    for (const std::string& line : AudioEngine::getCallLog()) {
        // "preload " is 8 characters long, so the rest of the line is the path.
        if (line.compare(0, 8, "preload ") == 0) preloads.push_back(line.substr(8));
    }
    ASSERT_EQ(preloads.size(), 6u);  // "silent" preloads its empty file name
    EXPECT_EQ(preloads[0], "sounds/late.ogg");
    // A key with two files preloads just one, picked at random, so either is right. Index 4
    // (spaced) has the same choice and is not checked.
    EXPECT_TRUE(preloads[1] == "sounds/a.ogg" || preloads[1] == "sounds/b.ogg") << preloads[1];
    EXPECT_EQ(preloads[2], "sounds/s.ogg");
    EXPECT_EQ(preloads[3], "sounds/");
    EXPECT_EQ(preloads[5], "sounds/t.ogg");
}

// The bundled maps as the game loads them, with their bundled files; a file
// that is not there is survived.
TEST(MediaMapBundledTest, GameMapsLoadAndMissingFilesAreSurvived) {
    engine::HeadlessDriver driver;
    // Runs without the fixture, so engine state and a player left by earlier tests must be cleared
    // by hand, here and at the end.
    engine::AudioEngine::end();
    MediaMap::destroyInstance();
    MediaMap* player = MediaMap::create("sounds", "musics", "soundmap.csv");
    player->addCSV("soundmap2.csv");
    EXPECT_EQ(player->getFileNameFromMap("button"), "button.ogg");  // soundmap.csv wins
    EXPECT_EQ(player->getFileNameFromMap("item_full"), "item_full.ogg");
    EXPECT_NE(player->playSound("button", 1, 0), -1);
    EXPECT_NE(player->playSound("hit", 1, 0), -1);
    EXPECT_EQ(player->playSound("no-such-sound.ogg", 1, 0), -1);
    player->playMusicFade("theme.ogg", false, 1);
    // Turns the fade-in around before a frame has passed. The 1.5 s run outlasts the 1 s fade, so
    // the list must end up empty whether or not the file could be played.
    player->stopMusicFade("theme.ogg", 1);
    driver.run(1.5f, DT);
    EXPECT_TRUE(player->getMusicTracks().empty());
    player->preloadAllSounds();
    MediaMap::destroyInstance();
    EXPECT_EQ(MediaMap::getInstance(), nullptr);
    engine::AudioEngine::end();
}

}  // namespace
