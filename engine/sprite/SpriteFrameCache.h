// Sprite frames by name, loaded from the `.plist` sheets that sprite-sheet
// packers write (formats 1 and 2: frame / offset / rotated / sourceSize /
// sourceColorRect; format 3: textureRect / spriteOffset / textureRotated /
// spriteSourceSize / aliases; a sheet without a format number is read as
// format 2). The sheet's picture is
// metadata.textureFileName, beside the plist; without one, the plist's name
// with ".png".
//
// Each sheet keeps its own list of frames. A name provided by several sheets
// answers the frame of the sheet loaded last; removing that sheet hands the
// name back to the latest remaining sheet that provides it.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Value.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    /// Drops every frame and the instance (tests, shutdown).
    static void destroyInstance();

    /// Loads the sheet once (a second call for the same name does nothing).
    /// A missing or malformed sheet is logged once and adds nothing.
    void addSpriteFramesWithFile(const std::string& plist);
    /// The same with the sheet's picture given.
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName);
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    /// Adds one frame under a name, outside any sheet.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    /// The frame of that name, or null (logged once).
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    /// Removes the sheet's frames; names that another loaded sheet also
    /// provides keep answering that sheet's frame.
    void removeSpriteFramesFromFile(const std::string& plist);
    /// Removes the name from every sheet.
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();

    size_t getSpriteFrameCount() const { return byName_.size(); }

    ~SpriteFrameCache();

private:
    SpriteFrameCache() = default;

    struct Sheet {
        std::string plist;
        std::vector<std::pair<std::string, SpriteFrame*>> frames;  // retained
    };
    struct Entry {
        SpriteFrame* frame;
        std::string sheet;
    };

    void addSheet(const std::string& plist, const ValueMap& dict, Texture2D* texture);
    void addFrame(Sheet& sheet, const std::string& name, SpriteFrame* frame);
    Sheet* findSheet(const std::string& plist);
    /// The latest sheet still providing `name`, after a removal.
    void rebind(const std::string& name);

    std::vector<Sheet> sheets_;  // in load order; "" holds the loose frames
    std::unordered_map<std::string, Entry> byName_;
};

}  // namespace engine
