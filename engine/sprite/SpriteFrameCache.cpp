/*
 * Turns packed sheets into SpriteFrame objects and answers lookups by name. Loading ends in
 * addSheet, which builds frames from the sheet's records and passes them to addFrame, where they
 * enter a sheet's list. Two structures must stay in step: the lists in sheets_ own the frames,
 * with one retain per listed name, while byName_ holds plain pointers and may only point at frames
 * that a list still retains. Removal therefore updates both, and rebind finds the next provider of
 * a name whose sheet has gone.
 */
#include "engine/sprite/SpriteFrameCache.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Plist.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/sprite/SpriteFrame.h"

namespace engine {

namespace {

SpriteFrameCache* instance = nullptr;

// The slash stays on the result so a file name can be appended directly: "ui/hero.plist" gives
// "ui/", and a bare "hero.plist" gives an empty string.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& plist) {
    size_t dot = plist.find_last_of('.');
    size_t slash = plist.find_last_of('/');
    // A dot before the last slash belongs to a folder, not to an extension: "ui/v1.2/hero" becomes
    // "ui/v1.2/hero.png", while "ui/hero.plist" becomes "ui/hero.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return plist + ".png";
    return plist.substr(0, dot) + ".png";
}

// Answers the shared Value::Null for an absent key, so callers can chain reads without testing for
// presence. A found value is a reference into the map and lives only as long as the map does.
const Value& lookup(const ValueMap& map, const char* key) {
    auto found = map.find(key);
    return found == map.end() ? Value::Null : found->second;
}

// One frame record of format 1, 2 or 3.
SpriteFrame* frameFromRecord(const ValueMap& record, int format, Texture2D* texture) {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size original;
    if (format == 3) {
        rect = Plist::rectFromString(lookup(record, "textureRect").asString());
        Size size = Plist::sizeFromString(lookup(record, "spriteSize").asString());
        // spriteSize replaces the size inside textureRect only when both sides are positive;
        // otherwise the rectangle keeps its own size. The origin comes from textureRect in either
        // case.
        if (size.width > 0 && size.height > 0) rect.size = size;
        rotated = lookup(record, "textureRotated").asBool();
        offset = Plist::pointFromString(lookup(record, "spriteOffset").asString());
        original = Plist::sizeFromString(lookup(record, "spriteSourceSize").asString());
    } else {
        rect = Plist::rectFromString(lookup(record, "frame").asString());
        // Format 1 frames are never rotated, even if the record carries the key.
        rotated = format == 2 && lookup(record, "rotated").asBool();
        offset = Plist::pointFromString(lookup(record, "offset").asString());
        original = Plist::sizeFromString(lookup(record, "sourceSize").asString());
    }
    // Without a source size the frame counts as untrimmed, so its original size is that of its
    // rectangle.
    if (original.width == 0 && original.height == 0) original = rect.size;
    return SpriteFrame::createWithTexture(texture, rect, rotated, offset, original);
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!instance) instance = new SpriteFrameCache();
    return instance;
}

void SpriteFrameCache::destroyInstance() {
    // The destructor releases the frames. Clearing the pointer afterwards lets the next
    // getInstance() start with an empty cache.
    delete instance;
    instance = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    // A sheet is known by the exact string passed in, not by its resolved path, so removal has to
    // use the same spelling.
    if (isSpriteFramesWithFileLoaded(plist)) return;
    std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    if (path.empty()) {
        logOnce("SpriteFrameCache: missing sheet \"%s\"", plist.c_str());
        return;
    }
    ValueMap dict = Plist::readFile(path);
    if (dict.empty()) {
        logOnce("SpriteFrameCache: sheet \"%s\" is not readable", plist.c_str());
        return;
    }
    // Packers may name the picture without its extension in
    // "textureFileName" and give the file's real name beside it.
    const ValueMap& metadata = lookup(dict, "metadata").asValueMap();
    std::string textureFile = lookup(metadata, "realTextureFileName").asString();
    if (textureFile.empty()) textureFile = lookup(metadata, "textureFileName").asString();
    // Both branches start from the resolved path: for "/res/ui/hero.plist" an unnamed picture
    // becomes "/res/ui/hero.png", and the name "atlas.png" becomes "/res/ui/atlas.png".
    textureFile = textureFile.empty() ? withPngExtension(path) : folderOf(path) + textureFile;
    addSheet(plist, dict, TextureCache::getInstance()->addImage(textureFile));
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName) {
    addSpriteFramesWithFile(plist, TextureCache::getInstance()->addImage(textureFileName));
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (isSpriteFramesWithFileLoaded(plist)) return;
    ValueMap dict = Plist::readFile(plist);
    if (dict.empty()) {
        logOnce("SpriteFrameCache: sheet \"%s\" is not readable", plist.c_str());
        return;
    }
    addSheet(plist, dict, texture);
}

void SpriteFrameCache::addSheet(const std::string& plist, const ValueMap& dict, Texture2D* texture) {
    const Value& frames = lookup(dict, "frames");
    if (frames.getType() != Value::Type::MAP) {
        logOnce("SpriteFrameCache: sheet \"%s\" has no frames", plist.c_str());
        return;
    }
    int format = lookup(lookup(dict, "metadata").asValueMap(), "format").asInt();
    if (format == 0) format = 2;
    if (format < 1 || format > 3) {
        logOnce("SpriteFrameCache: sheet \"%s\" has the unknown format %d", plist.c_str(), format);
        return;
    }
    // The sheet is registered only after its frames and format have passed the checks, so a
    // rejected one does not count as loaded and can be tried again.
    sheets_.push_back(Sheet{plist, {}});
    // This reference stays valid through the loop because addFrame changes the sheet's own list
    // and byName_, but never grows sheets_.
    Sheet& sheet = sheets_.back();
    // Frame names in a fixed order, so a name repeated through aliases
    // resolves the same way on every run.
    std::vector<std::string> names;
    for (const auto& entry : frames.asValueMap()) names.push_back(entry.first);
    std::sort(names.begin(), names.end());
    // The last writer of a name wins. If records "a" and "b" exist and "b" has the alias "a",
    // record "a" is stored first and then replaced by the frame of "b".
    for (const std::string& name : names) {
        const Value& record = frames.asValueMap().at(name);
        // A bad record costs only that frame; the rest of the sheet still loads and the sheet
        // counts as loaded.
        if (record.getType() != Value::Type::MAP) {
            logOnce("SpriteFrameCache: frame \"%s\" of \"%s\" is malformed", name.c_str(), plist.c_str());
            continue;
        }
        SpriteFrame* frame = frameFromRecord(record.asValueMap(), format, texture);
        addFrame(sheet, name, frame);
        if (format == 3) {
            for (const Value& alias : lookup(record.asValueMap(), "aliases").asValueVector())
                if (!alias.asString().empty()) addFrame(sheet, alias.asString(), frame);
        }
    }
}

// Keeps a name at most once per list, which the removal code relies on, and makes this sheet the
// current provider of the name. A frame stored under several aliases is retained once for each.
void SpriteFrameCache::addFrame(Sheet& sheet, const std::string& name, SpriteFrame* frame) {
    for (auto& entry : sheet.frames) {
        if (entry.first == name) {
            // Retain comes before release because the new frame may be the very one already
            // stored, and releasing first could destroy it.
            frame->retain();
            entry.second->release();
            entry.second = frame;
            byName_[name] = Entry{frame, sheet.plist};
            return;
        }
    }
    frame->retain();
    sheet.frames.emplace_back(name, frame);
    byName_[name] = Entry{frame, sheet.plist};
}

// The pointer goes into sheets_, so it is good only until a sheet is added or removed.
SpriteFrameCache::Sheet* SpriteFrameCache::findSheet(const std::string& plist) {
    for (Sheet& sheet : sheets_)
        if (sheet.plist == plist) return &sheet;
    return nullptr;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    // The empty name marks the list of loose frames, which is not a file.
    if (plist.empty()) return false;
    for (const Sheet& sheet : sheets_)
        if (sheet.plist == plist) return true;
    return false;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    Sheet* loose = findSheet("");
    if (!loose) {
        sheets_.push_back(Sheet{"", {}});
        loose = &sheets_.back();
    }
    addFrame(*loose, name, frame);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto found = byName_.find(name);
    if (found == byName_.end()) {
        logOnce("SpriteFrameCache: no frame \"%s\"", name.c_str());
        return nullptr;
    }
    // The frame is not retained for the caller; the cache's reference is what keeps it alive, so
    // code that holds on to it past a removal needs its own retain.
    return found->second.frame;
}

void SpriteFrameCache::rebind(const std::string& name) {
    // Walks from the newest sheet to the oldest, so the latest remaining provider wins. With no
    // provider left, the name is dropped.
    for (auto sheet = sheets_.rbegin(); sheet != sheets_.rend(); ++sheet) {
        for (auto& entry : sheet->frames) {
            if (entry.first == name) {
                byName_[name] = Entry{entry.second, sheet->plist};
                return;
            }
        }
    }
    byName_.erase(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto sheet = std::find_if(sheets_.begin(), sheets_.end(), [&](const Sheet& s) { return s.plist == plist; });
    if (sheet == sheets_.end()) return;
    std::vector<std::pair<std::string, SpriteFrame*>> frames;
    // The list moves to a local first, so that names and frames outlive the erased sheet, and the
    // sheet is gone before rebind searches for another provider.
    frames.swap(sheet->frames);
    sheets_.erase(sheet);
    for (auto& entry : frames) {
        auto found = byName_.find(entry.first);
        // Only names currently answered by this sheet change hands; a name taken over by another
        // sheet already points at that sheet's frame.
        if (found != byName_.end() && found->second.sheet == plist) rebind(entry.first);
    }
    // Released last, once byName_ no longer points at any of these frames.
    for (auto& entry : frames) entry.second->release();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    for (Sheet& sheet : sheets_) {
        for (auto it = sheet.frames.begin(); it != sheet.frames.end(); ++it) {
            if (it->first == name) {
                it->second->release();
                sheet.frames.erase(it);
                // The erase invalidates the iterator, and a name occurs once per list, so the
                // search moves on to the next sheet.
                break;
            }
        }
    }
    byName_.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    byName_.clear();
    std::vector<Sheet> sheets;
    // Both members are emptied before the first release, so the cache holds no pointer to a frame
    // being destroyed.
    sheets.swap(sheets_);
    for (Sheet& sheet : sheets)
        for (auto& entry : sheet.frames) entry.second->release();
}

}  // namespace engine
