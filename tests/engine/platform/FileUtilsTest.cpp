/*
 * Exercises file lookup, reading, writing, listing and path handling on real files in a temporary
 * folder. Each test starts with a fresh FileUtils singleton whose resource root is that folder,
 * and with an empty log. Relative names are tried in the search paths in order and then in the
 * root, and found paths are cached, so the order of writing, looking up and purging matters in
 * several tests.
 */
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"

namespace fs = std::filesystem;
using engine::FileUtils;

namespace {

// A resource root with three copies of "a.txt" (root, hi/, lo/) and a few
// other files, so every test can tell which folder a lookup picked.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the string holds the real folder name
        // only after the call. The slash added next lets the tests append names directly to dir_.
        std::string tmpl = testing::TempDir() + "fileutils-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl + "/";
        put("a.txt", "root");
        put("hi/a.txt", "hi");
        put("lo/a.txt", "lo");
        put("lo/only-lo.txt", "lo only");
        // A new instance carries over no search paths and no cached lookups from an earlier test.
        FileUtils::destroyInstance();
        fu_ = FileUtils::getInstance();
        fu_->setDefaultResourceRootPath(dir_);
        engine::Log::getInstance()->setEcho(false);
        engine::Log::getInstance()->clear();
        // Messages logged only once stay silent after their first use; forgetting them lets each
        // test count its own.
        engine::Log::getInstance()->resetOnce();
    }
    void TearDown() override {
        FileUtils::destroyInstance();
        engine::Log::getInstance()->setEcho(true);
        std::error_code ec;
        // The error_code overload reports a failure through ec instead of throwing out of the
        // clean-up.
        fs::remove_all(dir_, ec);
    }
    // Missing parent folders are created first, since an ofstream does not create them. The
    // temporary stream closes at the end of the statement, so the content is on disk when put()
    // returns.
    void put(const std::string& name, const std::string& content) {
        fs::create_directories(fs::path(dir_ + name).parent_path());
        std::ofstream(dir_ + name, std::ios::binary) << content;
    }
    size_t logLinesWith(const std::string& text) const {
        const auto& lines = engine::Log::getInstance()->lines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    std::string dir_;
    FileUtils* fu_ = nullptr;
};

TEST_F(FileUtilsTest, SearchPathsDecideWhichCopyIsRead) {
    struct Row {
        const char* what;
        std::vector<std::string> paths;
        std::vector<std::pair<std::string, bool>> added;  // path, in front
        std::string removed;
        const char* expected;
    };
    // Paths match with or without the final slash, as "hi" is removed by "hi/". In the row that
    // adds twice, one removal of "hi" must leave "lo" in front, which fails if a second entry had
    // been stored. "ABS" stands for the full path of lo/.
    const Row rows[] = {
        {"no search path: the root", {}, {}, "", "root"},
        {"first search path wins", {"hi", "lo"}, {}, "", "hi"},
        {"order as given", {"lo", "hi/"}, {}, "", "lo"},
        {"added at the end comes last", {"hi"}, {{"lo", false}}, "", "hi"},
        {"added in front comes first", {"hi"}, {{"lo", true}}, "", "lo"},
        {"removed path is not searched", {"hi", "lo"}, {}, "hi/", "lo"},
        {"adding twice keeps one entry", {"hi", "lo"}, {{"hi", false}}, "hi", "lo"},
        {"absolute search path", {}, {{"ABS", true}}, "", "lo"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Every row looks up the same name, so a path found under the previous list must not be
        // reused: after "root" in the first row the second expects "hi".
        fu_->setSearchPaths(row.paths);
        for (const auto& [path, front] : row.added) fu_->addSearchPath(path == "ABS" ? dir_ + "lo" : path, front);
        if (!row.removed.empty()) fu_->removeSearchPath(row.removed);
        EXPECT_EQ(fu_->getStringFromFile("a.txt"), row.expected);
    }
    // The list still comes from the last row, so this file is found through the absolute search
    // path.
    EXPECT_EQ(fu_->getStringFromFile("only-lo.txt"), "lo only");
    for (const std::string& p : fu_->getSearchPaths()) EXPECT_EQ(p.back(), '/');
}

TEST_F(FileUtilsTest, FullPathIsCachedUntilPurge) {
    EXPECT_EQ(fu_->fullPathForFilename("b.txt"), "");
    put("b.txt", "root b");
    // Misses are not cached: a file written later is found.
    EXPECT_EQ(fu_->fullPathForFilename("b.txt"), dir_ + "b.txt");

    // The new search path has no b.txt yet, so the lookup falls back to the root and caches that
    // answer. The copy written to hi/ afterwards would win, but stays unseen until the purge.
    fu_->setSearchPaths({"hi"});
    EXPECT_EQ(fu_->fullPathForFilename("b.txt"), dir_ + "b.txt");
    put("hi/b.txt", "hi b");
    EXPECT_EQ(fu_->fullPathForFilename("b.txt"), dir_ + "b.txt") << "the cached answer stands";
    fu_->purgeCachedEntries();
    EXPECT_EQ(fu_->fullPathForFilename("b.txt"), dir_ + "hi/b.txt");

    // Removing a file through FileUtils forgets its cached path.
    EXPECT_TRUE(fu_->removeFile(dir_ + "hi/b.txt"));
    EXPECT_EQ(fu_->fullPathForFilename("b.txt"), dir_ + "b.txt");
}

TEST_F(FileUtilsTest, MissingFileReadsEmptyAndLogsOnce) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(fu_->getStringFromFile("nope.png"), "");
        EXPECT_TRUE(fu_->getDataFromFile("nope.png").empty());
        EXPECT_EQ(fu_->fullPathForFilename("nope.png"), "");
        EXPECT_TRUE(fu_->getDataFromFile(dir_ + "absent.png").empty());
    }
    // Nine calls asked for this name through three different functions, and they share one log
    // line.
    EXPECT_EQ(logLinesWith("nope.png"), 1u);
    EXPECT_EQ(logLinesWith("absent.png"), 1u);

    // Asking whether a file exists is not an error.
    EXPECT_FALSE(fu_->isFileExist("other-missing"));
    EXPECT_EQ(logLinesWith("other-missing"), 0u);
    EXPECT_FALSE(fu_->isFileExist(""));
    EXPECT_EQ(fu_->getStringFromFile(""), "");
    // A folder is not a file.
    EXPECT_FALSE(fu_->isFileExist("hi"));
    EXPECT_EQ(fu_->getStringFromFile("hi"), "");
}

TEST_F(FileUtilsTest, BytesRoundTripBinarySafe) {
    std::vector<unsigned char> bytes;
    // Multiplying by 7 and keeping the low byte runs through all 256 values, so line ends and zero
    // bytes occur throughout the data.
    for (int i = 0; i < 200000; ++i) bytes.push_back(static_cast<unsigned char>(i * 7));
    bytes[0] = 0;
    bytes[1] = 0xff;
    const std::string path = dir_ + "blob.bin";
    ASSERT_TRUE(fu_->writeDataToFile(bytes, path));
    EXPECT_EQ(fu_->getDataFromFile("blob.bin"), bytes);
    EXPECT_EQ(fu_->getStringFromFile(path).size(), bytes.size());

    // The explicit length keeps the text after the zero byte; built from the literal alone, the
    // string would end after "a".
    const std::string text("a\0b\r\nc", 6);
    ASSERT_TRUE(fu_->writeStringToFile(text, path));
    EXPECT_EQ(fu_->getStringFromFile(path), text);
    ASSERT_TRUE(fu_->writeStringToFile("", path));
    EXPECT_EQ(fu_->getStringFromFile(path), "");
    // An empty file and a missing one both read as an empty string, so only this check shows that
    // the file was written.
    EXPECT_TRUE(fu_->isFileExist(path));
}

TEST_F(FileUtilsTest, WriteRemoveAndFolders) {
    // Writing does not create folders, so the same path fails here and succeeds once
    // createDirectory has made all three levels.
    EXPECT_FALSE(fu_->writeStringToFile("x", dir_ + "no/such/folder/f.txt"));
    EXPECT_FALSE(fu_->writeStringToFile("x", ""));
    EXPECT_TRUE(fu_->createDirectory(dir_ + "no/such/folder"));
    EXPECT_TRUE(fu_->createDirectory(dir_ + "no/such/folder")) << "an existing folder is fine";
    EXPECT_TRUE(fu_->isDirectoryExist(dir_ + "no/such"));
    EXPECT_TRUE(fu_->isDirectoryExist("no/such"));
    EXPECT_TRUE(fu_->writeStringToFile("x", dir_ + "no/such/folder/f.txt"));
    EXPECT_TRUE(fu_->isFileExist("no/such/folder/f.txt"));
    EXPECT_TRUE(fu_->removeFile(dir_ + "no/such/folder/f.txt"));
    EXPECT_FALSE(fu_->removeFile(dir_ + "no/such/folder/f.txt"));
    // The file was found by this name before it was removed, so a remembered path must not make it
    // seem present.
    EXPECT_FALSE(fu_->isFileExist("no/such/folder/f.txt"));
    EXPECT_TRUE(fu_->isAbsolutePath("/x"));
    EXPECT_FALSE(fu_->isAbsolutePath("x/y"));
    EXPECT_FALSE(fu_->isAbsolutePath(""));
}

TEST_F(FileUtilsTest, ListFilesSortedWithFolderMarks) {
    // The nested file must not appear in the result: the listing covers one level and shows the
    // folder itself as "lo/z/".
    put("lo/z/deep.txt", "");
    const std::vector<std::string> expected = {dir_ + "lo/a.txt", dir_ + "lo/only-lo.txt", dir_ + "lo/z/"};
    EXPECT_EQ(fu_->listFiles(dir_ + "lo"), expected);
    EXPECT_EQ(fu_->listFiles("lo/"), expected);
    EXPECT_TRUE(fu_->listFiles("missing-folder").empty());
    EXPECT_TRUE(fu_->listFiles(dir_ + "a.txt").empty());
}

TEST_F(FileUtilsTest, WritablePathEndsWithSlashAndExists) {
    // Neither folder exists beforehand, so setting the path has to create both levels. The
    // resource root stays as it was.
    fu_->setWritablePath(dir_ + "save/slot");
    EXPECT_EQ(fu_->getWritablePath(), dir_ + "save/slot/");
    EXPECT_TRUE(fs::is_directory(dir_ + "save/slot"));
    EXPECT_EQ(fu_->getDefaultResourceRootPath(), dir_);
}

TEST_F(FileUtilsTest, RelativeRootGivesFullPathsThatReadBack) {
    // As `--resources relres` sets it: the root relative to the working
    // folder. The full path a lookup answers must read the same file again.
    put("relres/tiled/m.tmx", "map text");
    put("relres/lo/a.txt", "relative lo");
    const fs::path before = fs::current_path();
    // The working folder is process-wide, so it is changed only for the set-up and lookups and put
    // back before the checks. The paths found must therefore be absolute to be readable
    // afterwards.
    fs::current_path(dir_);
    fu_->setDefaultResourceRootPath("relres");
    fu_->addSearchPath("lo/");
    const std::string full = fu_->fullPathForFilename("tiled/m.tmx");
    const std::string searched = fu_->fullPathForFilename("a.txt");
    fs::current_path(before);

    EXPECT_TRUE(fu_->isAbsolutePath(fu_->getDefaultResourceRootPath()));
    // The temporary folder's name may contain doubled slashes or dots, so it is normalised before
    // it is compared.
    EXPECT_EQ(full, fs::path(dir_).lexically_normal().string() + "relres/tiled/m.tmx");
    // Read from another working folder: still the same file.
    EXPECT_EQ(fu_->getStringFromFile(full), "map text");
    EXPECT_EQ(fu_->getStringFromFile("tiled/m.tmx"), "map text");
    // The content tells this copy from the "lo" file that SetUp wrote, so the search path was
    // applied below the new root.
    EXPECT_EQ(fu_->getStringFromFile(searched), "relative lo");
    // A doubled folder name in the log would mean that the root had been put in front of a path
    // that already contained it.
    EXPECT_EQ(logLinesWith("relres/relres"), 0u);
}

}  // namespace
