// A skeleton atlas: the pictures ("pages") and the named regions packed on
// them, read from the packer's text. Both layouts are read: the older one
// with "xy" and "size" lines and the newer one with a "bounds" line. A page
// starts after a blank line (or at the top); its own "key: value" lines come
// before its first region, whose name is a line without a colon.
//
// A region stored turned a quarter ("rotate: true" or "90") is kept with its
// flag; the drawing backend shows such a region as plain colour. Malformed
// lines are logged once and their region is skipped; a page whose picture
// is missing keeps an empty path.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace spine {

struct AtlasPage {
    std::string name;  ///< as written in the atlas
    std::string path;  ///< full path of the picture; empty when not found
    int width = 0, height = 0;
};

struct AtlasRegion {
    std::string name;
    int page = 0;
    /// Pixels of the page, from its top-left corner, y down.
    int x = 0, y = 0, width = 0, height = 0;
    bool rotated = false;
};

class Atlas {
public:
    /// Reads atlas text; page pictures are looked up in `folder` (with a
    /// trailing "/", or empty) through the file utilities. `name` is used in
    /// log lines. Never null.
    static std::shared_ptr<const Atlas> read(const std::string& text, const std::string& folder,
                                             const std::string& name);

    /// Null when the atlas has no such region.
    const AtlasRegion* findRegion(const std::string& regionName) const;
    const std::vector<AtlasPage>& getPages() const { return pages_; }
    const std::vector<AtlasRegion>& getRegions() const { return regions_; }

private:
    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
    std::unordered_map<std::string, size_t> index_;
};

}  // namespace spine
