/*
 * Keeps one generator, created on first use with the library's fixed default seed.
 */
#include "engine/base/Random.h"

namespace engine {

std::mt19937& RandomHelper::getEngine() {
    static std::mt19937 engine;
    return engine;
}

void RandomHelper::seed(unsigned int value) { getEngine().seed(value); }

}  // namespace engine
