// The one Mersenne-Twister engine shared by the whole process, and its
// range helpers. Seed it in tests for repeatable runs.
#pragma once

#include <cmath>
#include <random>

namespace engine {

class RandomHelper {
public:
    static std::mt19937& getEngine();
    static void seed(unsigned int value);

    /// Uniform real in [low, high).
    template <typename T>
    static T random_real(T low, T high) {
        if (!(low < high)) return low;
        T value = std::uniform_real_distribution<T>(low, high)(getEngine());
        // The standard distribution can round up to `high` itself.
        return value < high ? value : std::nextafter(high, low);
    }
    /// Uniform integer in [low, high], both ends included.
    template <typename T>
    static T random_int(T low, T high) {
        if (high < low) return low;
        return std::uniform_int_distribution<T>(low, high)(getEngine());
    }
};

/// Uniform integer in [low, high] inclusive.
inline int random(int low, int high) { return RandomHelper::random_int(low, high); }
/// Uniform float in [low, high).
inline float random(float low, float high) { return RandomHelper::random_real(low, high); }
/// Uniform float in [0, 1).
inline float rand_0_1() { return RandomHelper::random_real(0.0f, 1.0f); }
/// Uniform float in [-1, 1).
inline float rand_minus1_1() { return RandomHelper::random_real(-1.0f, 1.0f); }

}  // namespace engine
