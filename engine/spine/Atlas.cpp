/*
 * Turns atlas text into pages and named regions, one line at a time. In read, expectPage tells
 * that the next non-empty line names a picture, and region points to the region being filled.
 * finishRegion closes that region at the next region name, a blank line or the end of the text,
 * and keeps it only if it got a size. Kept regions are entered in index_, through which findRegion
 * finds their position in regions_.
 */
#include "engine/spine/Atlas.h"

#include <cstdlib>
#include <cerrno>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace spine {

namespace {

// Larger sizes or positions are not pictures anyone packs.
constexpr long kMaxPixels = 1 << 16;

// Dropping "\r" lets text with Windows line ends parse the same; a line of blanks alone becomes
// empty and so ends a page.
std::string trim(const std::string& text) {
    size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string::npos) return "";
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(start, end - start + 1);
}

/// Comma-separated whole numbers in [0, kMaxPixels]; false when there are
/// not exactly `count` of them.
bool parseNumbers(const std::string& text, int* out, int count) {
    const char* at = text.c_str();
    for (int i = 0; i < count; ++i) {
        while (*at == ' ' || *at == '\t') ++at;
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it on success, so an old value would
        // look like a failure.
        errno = 0;
        long value = std::strtol(at, &end, 10);
        if (end == at || errno != 0 || value < 0 || value > kMaxPixels) return false;
        // Numbers before a bad one are already stored, so `out` counts only when the result is
        // true.
        out[i] = static_cast<int>(value);
        at = end;
        while (*at == ' ' || *at == '\t') ++at;
        if (i + 1 < count) {
            if (*at != ',') return false;
            ++at;
        }
    }
    while (*at == ' ' || *at == '\t' || *at == '\r') ++at;
    // Anything left over fails the line: "10, 20, 30" is refused for a count of 2.
    return *at == '\0';
}

}  // namespace

std::shared_ptr<const Atlas> Atlas::read(const std::string& text, const std::string& folder,
                                         const std::string& name) {
    auto atlas = std::make_shared<Atlas>();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    bool expectPage = true;
    AtlasRegion* region = nullptr;
    bool regionValid = false;
    auto finishRegion = [&] {
        if (region && !regionValid) {
            engine::logOnce("spine: atlas '%s': region '%s' without a place skipped", name.c_str(),
                            region->name.c_str());
            // The open region is the last element, so pop_back removes exactly that one.
            atlas->regions_.pop_back();
        } else if (region) {
            // emplace keeps the first region of a repeated name; later ones are still listed in
            // regions_. A position is stored because growth of the vector would invalidate
            // pointers.
            atlas->index_.emplace(region->name, atlas->regions_.size() - 1);
        }
        region = nullptr;
    };
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty()) {
            finishRegion();
            expectPage = true;
            continue;
        }
        const size_t colon = line.find(':');
        // The whole line is the name, even with a colon in it.
        if (expectPage) {
            AtlasPage page;
            page.name = line;
            if (files->isFileExist(folder + line)) {
                page.path = files->fullPathForFilename(folder + line);
            } else {
                engine::logOnce("spine: atlas '%s': picture '%s' not found", name.c_str(), line.c_str());
            }
            // Added even without a picture, so that the page numbers of regions stay right.
            atlas->pages_.push_back(std::move(page));
            expectPage = false;
            continue;
        }
        if (colon == std::string::npos) {
            finishRegion();
            // The first non-empty line always makes a page, so there is one to refer to here.
            atlas->regions_.push_back(AtlasRegion{line, static_cast<int>(atlas->pages_.size()) - 1});
            // Valid until the next push_back; finishRegion above has already let go of the
            // previous pointer.
            region = &atlas->regions_.back();
            regionValid = false;
            continue;
        }
        const std::string key = trim(line.substr(0, colon)), value = trim(line.substr(colon + 1));
        int numbers[4] = {0, 0, 0, 0};
        // Before the first region "size" describes the page, afterwards the region.
        if (!region) {
            if (key == "size" && parseNumbers(value, numbers, 2)) {
                atlas->pages_.back().width = numbers[0];
                atlas->pages_.back().height = numbers[1];
            }
            continue;
        }
        // Does not set regionValid: a position without a size does not make a region.
        if (key == "xy" && parseNumbers(value, numbers, 2)) {
            region->x = numbers[0];
            region->y = numbers[1];
        } else if (key == "size" && parseNumbers(value, numbers, 2)) {
            region->width = numbers[0];
            region->height = numbers[1];
            regionValid = true;
        } else if (key == "bounds" && parseNumbers(value, numbers, 4)) {
            region->x = numbers[0];
            region->y = numbers[1];
            region->width = numbers[2];
            region->height = numbers[3];
            regionValid = true;
        } else if (key == "rotate") {
            // Both quarter turns set the same flag, so the direction is not kept.
            region->rotated = value == "true" || value == "90" || value == "270";
        }
    }
    // The text may end without a blank line, and the last region would then miss its check and its
    // index entry.
    finishRegion();
    return atlas;
}

// The pointer leads into regions_, so it is good only while the atlas lives.
const AtlasRegion* Atlas::findRegion(const std::string& regionName) const {
    auto found = index_.find(regionName);
    return found == index_.end() ? nullptr : &regions_[found->second];
}

}  // namespace spine
