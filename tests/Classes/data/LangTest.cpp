/*
 * Checks how Lang turns a CSV table into texts by id and language. The tests that bring their own
 * table write it to the driver's temp folder before they first ask for Lang, then read texts back
 * and look in the log for the rows that were refused. The others cover a folder without the file
 * and the table shipped with the game. Lang and the chosen language are shared by the whole
 * process, so each test starts and ends without an instance.
 */
#include "Classes/data/Lang.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/testing/HeadlessDriver.h"

namespace {

class LangTest : public ::testing::Test {
protected:
    // Without this, a Lang left by an earlier test would still answer with that test's table and
    // language.
    void SetUp() override { Lang::destroyInstance(); }
    void TearDown() override { Lang::destroyInstance(); }

    /// Serves `text` as "lang.csv" from the driver's temp folder.
    void useTable(const std::string& text) {
        // A failed ASSERT returns only from this helper, not from the test that called it.
        engine::FileUtils* files = engine::FileUtils::getInstance();
        ASSERT_TRUE(files->writeStringToFile(text, driver.getTempDir() + Lang::FILE_NAME));
        files->addSearchPath(driver.getTempDir(), true);
    }

    engine::HeadlessDriver driver;
};

TEST_F(LangTest, TextsByIdAndLanguageWithTheFirstRowOfAnIdWinning) {
    useTable(
        "id,en,id\n"
        "5,Hello,Halo\n"
        "5,Bye,Dah\n"
        "7.8,Seven,Tujuh\n"
        "-3.9,Minus,Minus tiga\n"
        "0,Zero,Nol\n"
        ",Nobody,Siapa\n"
        "9,\"Comma, \"\"quoted\"\"\",\"Koma\"\n"
        "1e20,Huge,Besar\n"
        "\n"
        "x7,Word,Kata\n"
        "13abc,Tail,Ekor\n"
        "11,Only English\n"
        "12,Crlf,Baris\r\n");
    Lang* lang = Lang::getInstance();
    EXPECT_EQ(lang, Lang::getInstance());
    EXPECT_EQ(lang->getLang(), 0);

    // Fractions are cut toward zero, so "7.8" is found as 7 and "-3.9" as -3, not -4. A missing
    // column gives an empty text, and the "\r" of a Windows line end stays in the last field.
    const struct {
        int id;
        const char* english;
        const char* indonesian;
    } rows[] = {
        {5, "Hello", "Halo"},
        {7, "Seven", "Tujuh"},
        {-3, "Minus", "Minus tiga"},
        {0, "Zero", "Nol"},
        {9, "Comma, \"quoted\"", "Koma"},
        {11, "Only English", ""},
        {12, "Crlf", "Baris\r"},
    };
    // Only 1 picks the second text column; 2 and -1 stand for unknown languages, which get
    // English.
    const int languages[] = {0, 1, 2, -1};
    for (int language : languages) {
        lang->setLang(language);
        for (const auto& row : rows) {
            EXPECT_EQ(lang->getText(row.id), language == 1 ? row.indonesian : row.english)
                << "id " << row.id << " language " << language;
        }
    }
    // A heading or a word where the id belongs is skipped, naming the line
    // (the empty line counts); it takes no id, so "0,Zero,Nol" keeps 0.
    EXPECT_TRUE(driver.logContains("lang.csv line 1: the id \"id\" is not a number"));
    // "1e20" is a number but does not fit an id, so it has its own message.
    EXPECT_TRUE(driver.logContains("lang.csv line 9: the id \"1e20\" is out of range"));
    EXPECT_TRUE(driver.logContains("lang.csv line 11: the id \"x7\" is not a number"));
    EXPECT_TRUE(driver.logContains("lang.csv line 12: the id \"13abc\" is not a number"));
}

TEST_F(LangTest, AnUnknownIdGivesTheEmptyTextAndIsLoggedOnce) {
    useTable("1,One,Satu\n");
    Lang* lang = Lang::getInstance();
    EXPECT_EQ(lang->getText(404), "");
    EXPECT_EQ(lang->getText(404), "");
    int lines = 0;
    // Each comparison adds 0 or 1, so this counts lines that mention the id.
    for (const std::string& line : driver.logLines()) lines += line.find("404") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(LangTest, AMissingFileGivesAnEmptyTable) {
    // The temp folder holds no "lang.csv".
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(driver.getTempDir());
    EXPECT_EQ(Lang::getInstance()->getText(34), "");
    EXPECT_EQ(Lang::getInstance()->getText(0), "");
}

TEST_F(LangTest, TheBundledTableHoldsTheTitleAndMapTextsInBothLanguages) {
    Lang* lang = Lang::getInstance();
    const int ids[] = {7, 32, 34, 35, 36, 37, 38, 55, 71, 82, 83, 86, 87, 94};
    for (int id : ids) {
        lang->setLang(0);
        // Kept as a copy, so the English text outlives the change of language.
        const std::string english = lang->getText(id);
        lang->setLang(1);
        EXPECT_FALSE(english.empty()) << id;
        EXPECT_FALSE(lang->getText(id).empty()) << id;
    }
    lang->setLang(0);
    EXPECT_EQ(lang->getText(34), "Paused");
    lang->setLang(1);
    EXPECT_EQ(lang->getText(34), "Jeda");
}

}  // namespace
