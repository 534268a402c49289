// File access with search paths.
//
// A relative name is looked up in each search path in order, then in the
// resource root; the first existing file wins and the answer is cached
// until `purgeCachedEntries`. A missing file is reported once in the log
// and reads as empty: never a crash.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();
    /// Drops the instance (tests); the next `getInstance` starts fresh.
    static void destroyInstance();

    /// Folder that relative search paths and names are resolved against;
    /// ends with "/". A relative folder is made absolute against the
    /// working folder at the time of the call.
    void setDefaultResourceRootPath(const std::string& path);
    const std::string& getDefaultResourceRootPath() const { return root_; }

    void setSearchPaths(const std::vector<std::string>& paths);
    /// Adds a search path, in front when `front` is true (else at the end).
    void addSearchPath(const std::string& path, bool front = false);
    void removeSearchPath(const std::string& path);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    /// The full path of an existing file, or "" (logged once) when none.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& dirPath) const;
    bool isAbsolutePath(const std::string& path) const;

    /// Whole file as text / bytes; "" or empty when missing.
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<unsigned char> getDataFromFile(const std::string& filename) const;

    /// Names of the entries of a folder (full paths, folders end with "/"),
    /// sorted; empty when the folder does not exist.
    std::vector<std::string> listFiles(const std::string& dirPath) const;

    /// Writes (replacing) a file; false when it cannot be written.
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    bool writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath) const;
    bool removeFile(const std::string& fullPath) const;
    bool createDirectory(const std::string& dirPath) const;

    void purgeCachedEntries();

    /// Folder for the game's own files (save, caches); ends with "/".
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

private:
    FileUtils();

    std::string root_;
    std::string writablePath_;
    std::vector<std::string> searchPaths_;
    mutable std::map<std::string, std::string> fullPathCache_;
};

}  // namespace engine
