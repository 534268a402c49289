// The text table: every text the game shows in two languages, by numeric
// id, read once from "lang.csv" (rows: id, English text, Indonesian text;
// the first row of an id wins). Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "framework/data/CSVParser.h"

/// The two texts of one id: language 0 (English), then language 1 (Indonesian).
struct LangEntry {
    std::string text0;
    std::string text1;
};

class Lang {
public:
    static constexpr const char* FILE_NAME = "lang.csv";

    /// The single table, loaded on the first call.
    static Lang* getInstance();
    /// Drops the table (tests: the next `getInstance` reads the file again).
    static void destroyInstance();

    virtual ~Lang();
    Lang(const Lang&) = delete;
    Lang& operator=(const Lang&) = delete;

    /// The text of `id` in the current language; valid for the life of the
    /// table. An id not in the table gives the empty text (logged once).
    const std::string& getText(int id);
    /// 1 selects the second text, every other value the first.
    void setLang(int lang) { lang_ = lang; }
    int getLang() const { return lang_; }

private:
    Lang();
    void load(const std::string& text);

    CSVParser parser_;
    std::map<int, std::unique_ptr<LangEntry>> table_;
    int lang_ = 0;
    const std::string empty_;
};
