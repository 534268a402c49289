/*
 * Resolves file names to full paths and does the reading, writing and listing on top of that.
 * Reads go through fullPathForFilename, which tries the cache, then the search paths, then the
 * root; writes, removal and folder creation take the path as given and skip the lookup. Both the
 * root and the search paths shape the cached answers, so each method that changes one of them
 * purges the cache. Both write methods share one helper that replaces the target by renaming a
 * finished temporary file.
 */
#include "engine/platform/FileUtils.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

std::unique_ptr<FileUtils>& instanceSlot() {
    static std::unique_ptr<FileUtils> instance;
    return instance;
}

// An empty path stays empty: turning it into "/" would make a relative prefix point at the file
// system root.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

bool isRegularFile(const std::string& path) {
    // The error_code overload does not throw on a file system error; an unreadable path simply
    // counts as no file.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool isDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::string defaultWritablePath() {
    // A variable that is set but empty is treated like an unset one. The temporary folder is the
    // last resort, used when neither variable helps.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return withSlash(xdg) + "murvel/";
    if (const char* home = std::getenv("HOME"); home && *home) return withSlash(home) + ".local/share/murvel/";
    std::error_code ec;
    return withSlash(fs::temp_directory_path(ec).string()) + "murvel/";
}

// Writes through a temporary file in the same folder and renames it over the
// target, so a crash while writing never leaves half a file behind.
bool writeBytes(const void* data, size_t size, const std::string& fullPath) {
    if (fullPath.empty()) return false;
    // The process id keeps two processes writing the same target from sharing a temporary file.
    // Staying in the target's folder keeps the rename within one file system.
    std::string tmp = fullPath + ".tmp" + std::to_string(::getpid());
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        log("FileUtils: cannot write %s", fullPath.c_str());
        return false;
    }
    // Empty content skips fwrite, since an empty vector may hand over a null pointer; the result
    // is an empty file.
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    // The call stands left of "&& ok" here and below so that it still runs after an earlier
    // failure; otherwise fclose could be skipped and the handle leaked.
    ok = std::fflush(f) == 0 && ok;
    // The data must reach the disk before the rename, or a power loss could leave the new name
    // pointing at incomplete content.
    ok = ::fsync(::fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok) ok = std::rename(tmp.c_str(), fullPath.c_str()) == 0;
    if (!ok) {
        std::remove(tmp.c_str());
        log("FileUtils: cannot write %s", fullPath.c_str());
    }
    return ok;
}

}  // namespace

FileUtils::FileUtils() = default;

FileUtils* FileUtils::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) slot.reset(new FileUtils());
    return slot.get();
}

void FileUtils::destroyInstance() { instanceSlot().reset(); }

void FileUtils::setDefaultResourceRootPath(const std::string& path) {
    // A full path found under a relative root is itself relative; read back
    // through the root it would be resolved a second time ("res/res/...").
    // Anchored to the working folder once, every answer is a full path.
    std::string root = path;
    if (!root.empty() && !isAbsolutePath(root)) {
        std::error_code ec;
        fs::path absolute = fs::absolute(root, ec);
        if (!ec) root = absolute.lexically_normal().string();
    }
    root_ = withSlash(root);
    // Cached paths were built from the old root and would keep winning over the new one.
    purgeCachedEntries();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const std::string& p : paths) {
        // The slash is added before comparing, so "hd" and "hd/" count as one path. Of duplicates,
        // the first keeps its place in the order.
        std::string path = withSlash(p);
        if (std::find(searchPaths_.begin(), searchPaths_.end(), path) == searchPaths_.end())
            searchPaths_.push_back(path);
    }
    purgeCachedEntries();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string p = withSlash(path);
    // A path already listed keeps its position, even when front is true; to move it, remove it
    // first.
    if (std::find(searchPaths_.begin(), searchPaths_.end(), p) != searchPaths_.end()) return;
    if (front)
        searchPaths_.insert(searchPaths_.begin(), p);
    else
        searchPaths_.push_back(p);
    purgeCachedEntries();
}

void FileUtils::removeSearchPath(const std::string& path) {
    std::string p = withSlash(path);
    auto it = std::find(searchPaths_.begin(), searchPaths_.end(), p);
    if (it == searchPaths_.end()) return;
    searchPaths_.erase(it);
    purgeCachedEntries();
}

bool FileUtils::isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return "";
    if (isAbsolutePath(filename)) {
        if (isRegularFile(filename)) return filename;
        logOnce("FileUtils: file not found: %s", filename.c_str());
        return "";
    }
    // A hit is returned without looking at the disk again, so whatever changes the lookup order
    // must purge the cache.
    auto cached = fullPathCache_.find(filename);
    if (cached != fullPathCache_.end()) return cached->second;

    for (const std::string& sp : searchPaths_) {
        // With root "/game/", search path "hd/" and name "a.png" this gives "/game/hd/a.png"; an
        // absolute search path "/mods/" ignores the root and gives "/mods/a.png".
        std::string candidate = (isAbsolutePath(sp) ? sp : root_ + sp) + filename;
        if (isRegularFile(candidate)) {
            fullPathCache_[filename] = candidate;
            return candidate;
        }
    }
    std::string candidate = root_ + filename;
    if (isRegularFile(candidate)) {
        fullPathCache_[filename] = candidate;
        return candidate;
    }
    // A miss is not cached, so a file created later is found by the next lookup.
    logOnce("FileUtils: file not found: %s", filename.c_str());
    return "";
}

// Follows the same order as fullPathForFilename, but logs nothing on a miss and leaves the cache
// unfilled, which suits probing for optional files.
bool FileUtils::isFileExist(const std::string& filename) const {
    if (filename.empty()) return false;
    if (isAbsolutePath(filename)) return isRegularFile(filename);
    if (fullPathCache_.count(filename)) return true;
    for (const std::string& sp : searchPaths_)
        if (isRegularFile((isAbsolutePath(sp) ? sp : root_ + sp) + filename)) return true;
    return isRegularFile(root_ + filename);
}

bool FileUtils::isDirectoryExist(const std::string& dirPath) const {
    if (dirPath.empty()) return false;
    if (isAbsolutePath(dirPath)) return isDirectory(dirPath);
    for (const std::string& sp : searchPaths_)
        if (isDirectory((isAbsolutePath(sp) ? sp : root_ + sp) + dirPath)) return true;
    return isDirectory(root_ + dirPath);
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename) const {
    std::vector<unsigned char> data;
    std::string path = fullPathForFilename(filename);
    if (path.empty()) return data;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        logOnce("FileUtils: cannot read %s", path.c_str());
        return data;
    }
    // Reading in chunks until fread returns 0 needs no file size up front.
    unsigned char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) data.insert(data.end(), buffer, buffer + n);
    // fread also returns 0 on an error, so the two endings are told apart here. A partial read is
    // dropped, giving callers an empty result instead of a truncated one.
    if (std::ferror(f)) {
        logOnce("FileUtils: cannot read %s", path.c_str());
        data.clear();
    }
    std::fclose(f);
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::vector<unsigned char> data = getDataFromFile(filename);
    return std::string(data.begin(), data.end());
}

std::vector<std::string> FileUtils::listFiles(const std::string& dirPath) const {
    std::vector<std::string> entries;
    std::string dir;
    if (isAbsolutePath(dirPath)) {
        dir = dirPath;
    } else {
        for (const std::string& sp : searchPaths_) {
            std::string candidate = (isAbsolutePath(sp) ? sp : root_ + sp) + dirPath;
            if (isDirectory(candidate)) {
                // The first search path holding the folder wins; entries of same-named folders
                // further on are not merged in.
                dir = candidate;
                break;
            }
        }
        if (dir.empty()) dir = root_ + dirPath;
    }
    if (!isDirectory(dir)) return entries;
    dir = withSlash(dir);
    std::error_code ec;
    // An error while iterating ends the loop without throwing, and the entries gathered so far are
    // still returned.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = dir + it->path().filename().string();
        if (isDirectory(name)) name += '/';
        entries.push_back(name);
    }
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(entries.begin(), entries.end());
    return entries;
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    return writeBytes(data.data(), data.size(), fullPath);
}

bool FileUtils::writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath) const {
    return writeBytes(data.data(), data.size(), fullPath);
}

bool FileUtils::removeFile(const std::string& fullPath) const {
    std::error_code ec;
    bool removed = fs::remove(fullPath, ec);
    // Matches on the cached path, not the key, because several names can lead to one file: with
    // search path "hd/", both "a.png" and "hd/a.png" may map to the same full path.
    for (auto it = fullPathCache_.begin(); it != fullPathCache_.end();) {
        if (it->second == fullPath)
            it = fullPathCache_.erase(it);
        else
            ++it;
    }
    return removed && !ec;
}

bool FileUtils::createDirectory(const std::string& dirPath) const {
    if (dirPath.empty()) return false;
    std::error_code ec;
    fs::create_directories(dirPath, ec);
    // create_directories returns false for a folder that already exists, so success is judged by
    // whether the folder is there afterwards.
    return isDirectory(dirPath);
}

void FileUtils::purgeCachedEntries() { fullPathCache_.clear(); }

std::string FileUtils::getWritablePath() const {
    std::string path = writablePath_.empty() ? defaultWritablePath() : writablePath_;
    // Checked on each call, so a folder deleted meanwhile is made again. The path is returned even
    // if creation fails.
    if (!isDirectory(path) && !createDirectory(path))
        logOnce("FileUtils: cannot create writable folder %s", path.c_str());
    return path;
}

void FileUtils::setWritablePath(const std::string& path) { writablePath_ = withSlash(path); }

}  // namespace engine
