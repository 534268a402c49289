/*
 * Decides which of two points comes first by the sign of a 64-bit cross product around the shared
 * pivot, which must be set before points are compared.
 */
#include "Classes/level/PolyHelper.h"

PolyPoint PolyHelper::p0;

int PolyHelper::compare(const PolyPoint& a, const PolyPoint& b) {
    // 64-bit: map coordinates squared do not fit an int.
    const long long o =
        static_cast<long long>(a.y - p0.y) * (b.x - a.x) - static_cast<long long>(a.x - p0.x) * (b.y - a.y);
    if (o > 0) return 1;
    if (o < 0) return -1;
    auto dist2 = [](const PolyPoint& p) {
        const long long dx = p.x - p0.x;
        const long long dy = p.y - p0.y;
        return dx * dx + dy * dy;
    };
    return dist2(b) >= dist2(a) ? -1 : 1;
}
