// The failure-help list "cfg/loss2.txt": sections by map, lines of map
// object id and failure count. The level is built after enough failures
// for every listed object of its map to be taken away.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/LevelHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::LevelHarness& harness = fuzz::LevelHarness::get();
    harness.write("cfg/loss2.txt", std::string(reinterpret_cast<const char*>(data), size));
    harness.buildLevel(0);
    return 0;
}
