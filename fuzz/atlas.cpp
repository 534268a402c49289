// Skeleton atlas text: read it and look every region up.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/spine/Atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    engine::Log* log = engine::Log::getInstance();
    log->setEcho(false);
    // The input has no terminating zero, so the size is passed; zero bytes stay in the text.
    std::string text(reinterpret_cast<const char*>(bytes), size);
    auto atlas = spine::Atlas::read(text, "", "fuzz");
    for (const spine::AtlasRegion& region : atlas->getRegions()) {
        const spine::AtlasRegion* found = atlas->findRegion(region.name);
        // Checks only that the name is found and its page index is valid, so regions sharing a
        // name pass.
        if (!found || found->page < 0 || static_cast<size_t>(found->page) >= atlas->getPages().size()) __builtin_trap();
    }
    log->clear();
    log->resetOnce();
    return 0;
}
