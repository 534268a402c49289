// The point order of the convex-hull scan that merges static shapes: points
// ordered by their turn around the pivot `p0`, collinear ones nearer first.
#pragma once

struct PolyPoint {
    int x = 0;
    int y = 0;
};

class PolyHelper {
public:
    static PolyPoint p0;

    /// 1 when b comes first (a clockwise turn p0, a, b, or a collinear b
    /// nearer than a), -1 when a comes first.
    static int compare(const PolyPoint& a, const PolyPoint& b);
};
