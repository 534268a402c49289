// A map's description XML ("tiled/<map>.xml"): the level is built on it in
// both languages, so background, music, sounds, switches, the hunting-bonus
// panel and the texts of characters, signs, newspapers and thoughts are all
// read from the input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/LevelHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::LevelHarness& harness = fuzz::LevelHarness::get();
    harness.write(std::string("tiled/") + fuzz::LevelHarness::MAP + ".xml",
                  std::string(reinterpret_cast<const char*>(data), size));
    harness.buildLevel(0);
    harness.buildLevel(1);
    return 0;
}
