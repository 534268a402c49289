// Fuzzes the property-list reader with any text, and reads the result the way
// sheets and particle files do: geometry texts, numbers and nested values
// must survive any input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Plist.h"
#include "engine/render/TextureCache.h"

namespace {

uint64_t walk(const engine::Value& value, int depth) {
    uint64_t sum = 1;
    if (depth > 100) return sum;
    for (const engine::Value& item : value.asValueVector()) sum += walk(item, depth + 1);
    for (const auto& entry : value.asValueMap()) {
        const std::string text = entry.second.asString();
        engine::Rect r = engine::Plist::rectFromString(text);
        sum += static_cast<uint64_t>(r.size.width != 0) + static_cast<uint64_t>(entry.second.asInt() & 1);
        sum += walk(entry.second, depth + 1);
    }
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log* log = engine::Log::getInstance();
    log->setEcho(false);
    std::string text(reinterpret_cast<const char*>(data), size);
    uint64_t sum = walk(engine::Plist::parse(text, "fuzz"), 0);
    int w = 0, h = 0;
    std::vector<unsigned char> bytes(data, data + size);
    sum += engine::TextureCache::readPngSize(bytes, &w, &h) ? static_cast<uint64_t>(w) : 0;
    (void)sum;
    log->clear();
    log->resetOnce();
    return 0;
}
