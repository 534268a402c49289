/*
 * Exercises GameData on top of the UserDefault store: typed values, checked integers and lists,
 * signing, flush and reset. In cached mode a set stays in GameData until flush puts it in the
 * store and writes the file, while write-through mode puts it in the store at once. The tests
 * therefore usually follow one path: set, flush, freshData, then read, so that the result comes
 * from the file and not from a cache. Checked entries carry a time and a check string, and damage
 * to them shows as a zero or empty result plus a callback that raises tamperCount.
 */
#include "framework/data/GameData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/platform/UserDefault.h"
#include "engine/testing/HeadlessDriver.h"

namespace {

using engine::UserDefault;

const std::string V = GameData::VALUE_SUFFIX;
const std::string T = GameData::TIME_SUFFIX;
const std::string K = GameData::CHECK_SUFFIX;

class GameDataTest : public ::testing::Test {
protected:
    /// Drops the store object so the next use reads the file afresh.
    static UserDefault* reopenStore() {
        // Destroying the store writes nothing: values not flushed before this call are lost, which
        // the write-through test relies on.
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }
    static UserDefault* store() { return UserDefault::getInstance(); }

    /// A new GameData over the store reloaded from its file.
    void freshData(bool autoFlush = false) {
        // The old GameData goes first, so none is alive while the store beneath it is replaced.
        data.reset();
        reopenStore();
        data = std::make_unique<GameData>(autoFlush);
        // The callback captures the fixture, which outlives data. Each new GameData needs it
        // installed again, while tamperCount keeps its value across reopens.
        data->setOntampered([this] { ++tamperCount; });
    }

    void SetUp() override { freshData(); }
    void TearDown() override { data.reset(); }

    engine::HeadlessDriver driver;
    std::unique_ptr<GameData> data;
    int tamperCount = 0;
};

TEST_F(GameDataTest, CheckedIntegersRoundTripThroughAFreshStore) {
    // The two large values stay within int after scaling as long as SCALE_FACTOR is at most 3,
    // since 3 * 700000000 = 2100000000 is below 2147483647.
    const int values[] = {5, 0, -7, -1, 2, 700000000, -700000000};
    for (int value : values) {
        const std::string key = "n" + std::to_string(value);
        data->setInt(key, value);
        EXPECT_EQ(data->getInt(key, 0), value);
        EXPECT_FALSE(store()->hasKey(key + V)) << "cached mode wrote before flush";
    }
    data->flush();
    freshData();
    for (int value : values) {
        const std::string key = "n" + std::to_string(value);
        EXPECT_TRUE(store()->hasKey(key + V) && store()->hasKey(key + T) && store()->hasKey(key + K));
        EXPECT_EQ(store()->getIntegerForKey(key + V), value * GameData::SCALE_FACTOR);
        EXPECT_EQ(store()->getIntegerForKey(key + T), static_cast<int>(engine::Clock::secondsSince1970()));
        // 99 is not among the values, so a fallback to the default would show.
        EXPECT_EQ(data->getInt(key, 99), value) << key;
    }
    EXPECT_EQ(tamperCount, 0);
}

// Reading a missing key with a default also caches that default, so flush stores it: stage reads 3
// later although the default given then is 0.
TEST_F(GameDataTest, PlainValuesAndDefaultsAreCachedAndFlushed) {
    EXPECT_TRUE(data->getBoolean("music", true));
    EXPECT_EQ(data->getString("name", "hero"), "hero");
    EXPECT_EQ(data->getRawInt("coins", 12), 12);
    EXPECT_EQ(data->getInt("stage", 3), 3);
    data->setRawInt("coins", -40);
    EXPECT_FALSE(store()->hasKey("music"));
    data->flush();
    freshData();
    EXPECT_TRUE(store()->getBoolForKey("music", false));
    EXPECT_EQ(store()->getStringForKey("name"), "hero");
    EXPECT_EQ(data->getRawInt("coins", 0), -40);
    EXPECT_EQ(data->getInt("stage", 0), 3);
}

TEST_F(GameDataTest, AValueWithNoKeyStoredReadsTheDefault) {
    EXPECT_EQ(data->getInt("a", 4), 4);
    EXPECT_EQ(data->getInt("b", -2), -2);
    EXPECT_EQ(tamperCount, 0);
}

// A time that cannot be read beside the value's other keys is damage, not
// absence: the value reads 0 after one tamper report, as an edited one does,
// and does not fall back to its default in silence.
TEST_F(GameDataTest, ATimeThatCannotBeReadFailsTheCheck) {
    struct Damage {
        const char* name;
        void (*apply)(UserDefault* store);
    };
    const Damage damages[] = {
        {"time deleted", [](UserDefault* s) { s->deleteValueForKey("coins" + T); }},
        {"time 0", [](UserDefault* s) { s->setIntegerForKey("coins" + T, 0); }},
        {"time empty", [](UserDefault* s) { s->setStringForKey("coins" + T, ""); }},
        {"time not a number", [](UserDefault* s) { s->setStringForKey("coins" + T, "abc"); }},
        {"time with a tail", [](UserDefault* s) { s->setStringForKey("coins" + T, "1700000000x"); }},
        {"time too big", [](UserDefault* s) { s->setStringForKey("coins" + T, "99999999999"); }},
        {"time and value deleted",
         [](UserDefault* s) {
             s->deleteValueForKey("coins" + T);
             s->deleteValueForKey("coins" + V);
         }},
        {"time and check deleted",
         [](UserDefault* s) {
             s->deleteValueForKey("coins" + T);
             s->deleteValueForKey("coins" + K);
         }},
    };
    // Each round signs and flushes coins again, which rewrites its value, time and check keys and
    // so clears the damage left by the round before.
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        data->setInt("coins", 250);
        data->flush();
        freshData();
        damage.apply(store());
        tamperCount = 0;
        // The default 7 differs from the 0 of a failed check, so the two outcomes cannot be
        // confused.
        EXPECT_EQ(data->getInt("coins", 7), 0);
        EXPECT_EQ(tamperCount, 1);
    }
}

TEST_F(GameDataTest, EditingAnyKeyOfACheckedIntegerReadsZeroAfterOneTamperReport) {
    struct Edit {
        const char* name;
        void (*apply)(UserDefault* store);
    };
    const Edit edits[] = {
        {"value", [](UserDefault* s) { s->setIntegerForKey("gems" + V, s->getIntegerForKey("gems" + V) + 3); }},
        {"time", [](UserDefault* s) { s->setIntegerForKey("gems" + T, s->getIntegerForKey("gems" + T) - 1); }},
        {"check", [](UserDefault* s) { s->setStringForKey("gems" + K, "00000000000000000000000000000000"); }},
    };
    for (const Edit& edit : edits) {
        data->setInt("gems", 250);
        data->flush();
        freshData();
        edit.apply(store());
        tamperCount = 0;
        EXPECT_EQ(data->getInt("gems", 7), 0) << edit.name;
        EXPECT_EQ(data->getInt("gems", 7), 0) << edit.name;  // cached, not checked again
        EXPECT_EQ(tamperCount, 1) << edit.name;
        // The next flush signs the 0 afresh.
        data->flush();
        freshData();
        tamperCount = 0;
        // Reopening drops the cached 0, so this read verifies the newly signed keys from the file.
        EXPECT_EQ(data->getInt("gems", 7), 0) << edit.name;
        EXPECT_EQ(tamperCount, 0) << edit.name;
    }
}

TEST_F(GameDataTest, EditingAnyKeyOfACheckedListReadsEmptyAfterOneTamperReport) {
    struct Edit {
        const char* name;
        const char* suffix;
        const char* text;
    };
    // The check covers a weighted sum of the list: 4,5,6 gives 4*3 + 5*4 + 6*5 = 62 and 4,5,7
    // gives 67. With the delimiter changed to | the text no longer splits into 4, 5 and 6, so its
    // sum fails too. The time edit counts only if it differs from the time flush stored.
    const Edit edits[] = {
        {"value", GameData::VALUE_SUFFIX, "4,5,7"},
        {"time", GameData::TIME_SUFFIX, "1767225601"},
        {"check", GameData::CHECK_SUFFIX, "ffffffffffffffffffffffffffffffff"},
        {"delimiter", GameData::DELIMITER_SUFFIX, "|"},
    };
    for (const Edit& edit : edits) {
        data->saveArrayInt("missions", {4, 5, 6}, ",");
        data->flush();
        freshData();
        store()->setStringForKey(std::string("missions") + edit.suffix, edit.text);
        tamperCount = 0;
        EXPECT_TRUE(data->getArrayInt("missions").empty()) << edit.name;
        EXPECT_TRUE(data->getArrayInt("missions").empty()) << edit.name;
        EXPECT_EQ(tamperCount, 1) << edit.name;
    }
}

TEST_F(GameDataTest, ListsKeepTheirDelimiter) {
    data->saveArrayInt("comma", {4, 5, 6}, ",");
    data->saveArrayInt("bar", {4, 5, 6}, "|");
    // The minimum is written as -2147483647 - 1 because 2147483648 does not fit an int literal.
    // The weighted sum here is -3*3 + 0*4 + 2147483647*5 - 2147483648*6 = -2147483662, just
    // outside the 32-bit range.
    data->saveArrayInt("negative", {-3, 0, 2147483647, -2147483647 - 1}, "|");
    data->saveArrayInt("empty", {}, ",");
    data->flush();
    EXPECT_EQ(store()->getStringForKey("comma" + V), "4,5,6");
    EXPECT_EQ(store()->getStringForKey("commadlm"), ",");
    EXPECT_EQ(store()->getStringForKey("bar" + V), "4|5|6");
    EXPECT_EQ(store()->getStringForKey("empty" + V), "");
    freshData();
    EXPECT_EQ(data->getArrayInt("comma"), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(data->getArrayInt("bar"), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(data->getArrayInt("negative"), (std::vector<int>{-3, 0, 2147483647, -2147483647 - 1}));
    // An empty list is not checked at all.
    store()->setStringForKey("empty" + K, "junk");
    EXPECT_TRUE(data->getArrayInt("empty").empty());
    EXPECT_EQ(tamperCount, 0);
    // The cached delimiter survives a second flush.
    data->flush();
    EXPECT_EQ(store()->getStringForKey("comma" + V), "4,5,6");
}

TEST_F(GameDataTest, AFreshListWinsOverTheKeysItsReadCached) {
    data->saveArrayInt("bag", {1, 2}, "|");
    data->flush();
    freshData();
    EXPECT_EQ(data->getArrayInt("bag"), (std::vector<int>{1, 2}));  // caches its raw keys too
    // Moving the clock makes the new time key differ from the cached old one. If flush wrote the
    // cached raw keys after the list, the file would hold the old text or an old time and the
    // final read would fail.
    engine::Clock::advance(5);
    data->saveArrayInt("bag", {9, 8, 7}, "|");
    data->flush();
    freshData();
    EXPECT_EQ(data->getArrayInt("bag"), (std::vector<int>{9, 8, 7}));
    EXPECT_EQ(tamperCount, 0);
}

TEST_F(GameDataTest, ListPiecesThatAreNotNumbersReadZero) {
    const int time = 1767225600;
    // Weighted sum of [4, 0, 6, 0]: 4*3 + 0*4 + 6*5 + 0*6 = 42.
    store()->setStringForKey("odd" + V, "4|x|6|99999999999");
    store()->setIntegerForKey("odd" + T, time);
    store()->setStringForKey("odd" + K, data->encryptDefault(42, time));
    EXPECT_EQ(data->getArrayInt("odd"), (std::vector<int>{4, 0, 6, 0}));
    EXPECT_EQ(tamperCount, 0);

    // Empty pieces are skipped; an empty delimiter does not hang the reader.
    store()->setStringForKey("gaps" + V, "||4||");
    store()->setIntegerForKey("gaps" + T, time);
    // Skipped pieces take no weight: 4 is the first number kept, so the sum is 4*3 = 12.
    store()->setStringForKey("gaps" + K, data->encryptDefault(12, time));
    EXPECT_EQ(data->getArrayInt("gaps"), (std::vector<int>{4}));
    store()->setStringForKey("nodlm" + V, "4");
    store()->setIntegerForKey("nodlm" + T, time);
    store()->setStringForKey("nodlm" + K, data->encryptDefault(12, time));
    store()->setStringForKey("nodlmdlm", "");
    EXPECT_EQ(data->getArrayInt("nodlm"), (std::vector<int>{4}));
    EXPECT_EQ(tamperCount, 0);
}

TEST_F(GameDataTest, CheckStringIsTheMd5OfTimePlusValueMinusAddend) {
    // Passing the addend as the time cancels it, leaving the value itself as the hashed decimal
    // text: addend + 0 - addend gives 0.
    const long addend = static_cast<long>(GameData::CHECK_ADDEND);
    EXPECT_EQ(data->encryptDefault(0, addend), "cfcd208495d565ef66e7dff9f98764da");       // "0"
    EXPECT_EQ(data->encryptDefault(1, addend), "c4ca4238a0b923820dcc509a6f75849b");       // "1"
    EXPECT_EQ(data->encryptDefault(-2, addend + 1), "6bb61e3b7bce0931da574d19d1d82c88");  // "-1"
    // 64-bit sum: no wrap-around near the 32-bit limits.
    std::vector<std::string> texts;
    data->setEncryptor([&](std::string text) {
        texts.push_back(text);
        return "sig" + text;
    });
    // Both arguments are at the 32-bit maximum, so the sum 4294967294 needs 64 bits before the
    // addend is taken off. The installed function receives the result as decimal text.
    EXPECT_EQ(data->encrypt(2147483647, 2147483647L), "sig" + std::to_string(4294967294LL - addend));
    EXPECT_EQ(texts.size(), 1u);
}

// With a check function installed, either form verifies on reading, while flush signs with the
// function's form.
TEST_F(GameDataTest, Md5FormStaysAcceptedAfterACheckFunctionIsInstalled) {
    data->setInt("old", 41);
    data->flush();
    freshData();
    data->setEncryptor([](std::string text) { return "x" + text + "x"; });
    EXPECT_EQ(data->getInt("old", 0), 41);

    // Values signed by the check function read back; its form is stored.
    data->setInt("new", -9);
    data->saveArrayInt("list", {3, 1}, "|");
    data->flush();
    EXPECT_EQ(store()->getStringForKey("new" + K).front(), 'x');
    freshData();
    // A fresh GameData starts without a check function, so it has to be installed before the first
    // read of values signed by it.
    data->setEncryptor([](std::string text) { return "x" + text + "x"; });
    EXPECT_EQ(data->getInt("new", 0), -9);
    EXPECT_EQ(data->getArrayInt("list"), (std::vector<int>{3, 1}));
    EXPECT_EQ(tamperCount, 0);

    // Without the check function its form no longer verifies.
    freshData();
    EXPECT_EQ(data->getInt("new", 0), 0);
    EXPECT_EQ(tamperCount, 1);
}

// Flush signs a cached checked integer again even when it has not changed, so its stored time
// moves by the 100 seconds the clock did.
TEST_F(GameDataTest, FlushResignsCheckedIntegersWithTheCurrentTime) {
    data->setInt("lives", 3);
    data->flush();
    const int first = store()->getIntegerForKey("lives" + T);
    engine::Clock::advance(100);
    data->flush();
    EXPECT_EQ(store()->getIntegerForKey("lives" + T), first + 100);
    freshData();
    EXPECT_EQ(data->getInt("lives", 0), 3);
}

TEST_F(GameDataTest, WriteThroughModeWritesAtOnceAndFlushDoesNothing) {
    freshData(true);
    data->setInt("w", 8);
    data->setBoolean("b", true);
    data->saveArrayInt("l", {1}, ",");
    EXPECT_TRUE(store()->hasKey("w" + V));
    EXPECT_TRUE(store()->hasKey("b"));
    EXPECT_EQ(data->getInt("w", 0), 8);
    EXPECT_EQ(data->getArrayInt("l"), std::vector<int>{1});
    // A missing checked integer's default is written at once.
    EXPECT_EQ(data->getInt("d", 6), 6);
    EXPECT_TRUE(store()->hasKey("d" + V));
    data->flush();
    data.reset();
    EXPECT_FALSE(reopenStore()->hasKey("w" + V)) << "write-through flush reached the file";
}

TEST_F(GameDataTest, ResetMovesTheFileAsideButKeepsTheCaches) {
    data->setInt("kept", 12);
    data->flush();
    const std::string path = UserDefault::getFilePath();
    ASSERT_TRUE(std::filesystem::exists(path));
    // The name given to the moved file contains the time to the second, so the clock is fixed to
    // make it predictable.
    engine::Clock::setFixedTime(1798761600);  // 2027-01-01 00:00:00 UTC
    data->reset();
    engine::Clock::useSystemTime();
    EXPECT_FALSE(std::filesystem::exists(path));
    const std::string aside = path + "." + GameData::RESET_TAG + "-20270101-000000";
    EXPECT_TRUE(std::filesystem::exists(aside)) << "the old save stays beside the new one";
    EXPECT_FALSE(store()->hasKey("kept" + V));
    EXPECT_EQ(data->getInt("kept", 0), 12);
    // A later flush writes the cached values to a new file.
    data->setInt("kept", 13);
    EXPECT_TRUE(data->flush());
    EXPECT_TRUE(std::filesystem::exists(path));
    freshData();
    EXPECT_EQ(data->getInt("kept", 0), 13);
    // The old file still reads as it was.
    data.reset();
    // The existing store still holds the new file's data, so it is destroyed before the path
    // changes and the next use reads the file set aside.
    UserDefault::destroyInstance();
    UserDefault::setFilePath(aside);
    EXPECT_EQ(store()->getIntegerForKey("kept" + V), 12 * GameData::SCALE_FACTOR);
    UserDefault::destroyInstance();
    UserDefault::setFilePath(path);
}

TEST_F(GameDataTest, ClearCacheReadsTheStoreAgain) {
    data->setInt("c", 1);
    data->flush();
    data->setInt("c", 2);
    // The unflushed 2 exists only in the cache and is dropped with it, leaving the flushed 1.
    data->clearCache();
    EXPECT_EQ(data->getInt("c", 0), 1);
}

}  // namespace
