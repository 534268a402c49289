#include "framework/physics/StaticGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>

#include "framework/physics/Entity.h"


// The cell of a coordinate, clamped to the grid. For v >= 0 truncation is
// the floor, and v reaches the last cell exactly when its floor does; a
// negative or NaN v gives the first.
int StaticGrid::column(float x) const {
    const float c = (x - x0_) / cell_;
    if (!(c >= 0)) return 0;
    return c >= static_cast<float>(columns_) ? columns_ - 1 : static_cast<int>(c);
}

int StaticGrid::row(float y) const {
    const float r = (y - y0_) / cell_;
    if (!(r >= 0)) return 0;
    return r >= static_cast<float>(rows_) ? rows_ - 1 : static_cast<int>(r);
}

void StaticGrid::build(const std::vector<Entity*>& statics) {
    everywhere_.clear();
    items_.clear();
    seen_.assign(statics.size(), 0);
    stamp_ = 0;
    // Each extent read once; a static without a finite one is filed apart.
    spans_.clear();
    float left = 0, bottom = 0, right = 0, top = 0;
    bool any = false;
    for (size_t i = 0; i < statics.size(); ++i) {
        const Entity* s = statics[i];
        const float l = s->getLeft(), r = s->getRight(), b = s->getBottom(), t = s->getTop();
        if (!(std::isfinite(l) && std::isfinite(r) && std::isfinite(b) && std::isfinite(t))) {
            everywhere_.push_back(static_cast<int>(i));
            continue;
        }
        spans_.push_back({static_cast<int>(i), l, r, b, t, 0, 0, 0, 0});
        left = any ? std::min(left, l) : l;
        right = any ? std::max(right, r) : r;
        bottom = any ? std::min(bottom, b) : b;
        top = any ? std::max(top, t) : t;
        any = true;
    }
    columns_ = rows_ = 0;
    cellStart_.assign(1, 0);
    if (!any) return;
    x0_ = left;
    y0_ = bottom;
    cell_ = CELL_SIZE;
    auto span = [this](float extent) { return static_cast<double>(extent) / cell_ + 1; };
    while (span(right - left) * span(top - bottom) > MAX_CELLS) cell_ *= 2;
    columns_ = static_cast<int>(span(right - left));
    rows_ = static_cast<int>(span(top - bottom));
    x1_ = x0_ + cell_ * static_cast<float>(columns_);
    y1_ = y0_ + cell_ * static_cast<float>(rows_);
    findCellEdges(
        x0_, x1_, cell_, columns_, [this](float x) { return column(x); }, columnFrom_, columnTo_);
    findCellEdges(
        y0_, y1_, cell_, rows_, [this](float y) { return row(y); }, rowFrom_, rowTo_);

    const size_t cells = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
    cellStart_.assign(cells + 1, 0);
    for (Span& sp : spans_) {
        sp.c0 = column(sp.left);
        sp.c1 = column(sp.right);
        sp.r0 = row(sp.bottom);
        sp.r1 = row(sp.top);
    }
    auto forCells = [this](const Span& sp, auto&& visit) {
        for (int r = sp.r0; r <= sp.r1; ++r) {
            for (int c = sp.c0; c <= sp.c1; ++c) visit(static_cast<size_t>(r) * columns_ + c);
        }
    };
    for (const Span& sp : spans_) forCells(sp, [this](size_t cell) { ++cellStart_[cell + 1]; });
    for (size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
    items_.resize(cellStart_[cells]);
    fill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (const Span& sp : spans_) forCells(sp, [&](size_t cell) { items_[fill_[cell]++] = sp.index; });
}

void StaticGrid::take(int index, int after, std::vector<int>& out) {
    if (index <= after || index >= static_cast<int>(seen_.size()) || seen_[index] == stamp_) return;
    seen_[index] = stamp_;
    out.push_back(index);
}

void StaticGrid::mergeCells(int c0, int c1, int r0, int r1, int after, const std::vector<int>& extra,
                            std::vector<int>& out) {
    // The lists to merge, each increasing and each static once: a cell's
    // (filed in list order), the ones met everywhere, `extra`.
    struct Run {
        const int* first;
        const int* last;
    };
    Run runs[MERGE_CELLS + 2];
    int count = 0;
    auto add = [&](const int* first, const int* last) {
        if (first != last && !(after < *first)) first = std::upper_bound(first, last, after);
        if (first != last) runs[count++] = {first, last};
    };
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const size_t cell = static_cast<size_t>(r) * columns_ + c;
            add(items_.data() + cellStart_[cell], items_.data() + cellStart_[cell + 1]);
        }
    }
    add(everywhere_.data(), everywhere_.data() + everywhere_.size());
    add(extra.data(), extra.data() + extra.size());
    if (count == 0) return;
    if (count == 1) {
        out.assign(runs[0].first, runs[0].last);
        return;
    }
    // Two runs at a time, the first into `out`, then in turn through the
    // spare buffer.
    std::vector<int>* to = &out;
    std::vector<int>* spare = &merged_;
    Run head = runs[0];
    for (int k = 1; k < count; ++k) {
        to->clear();
        const int* a = head.first;
        const int* b = runs[k].first;
        while (a != head.last && b != runs[k].last) {
            const int x = *a, y = *b;
            to->push_back(x < y ? x : y);
            a += x <= y;
            b += y <= x;
        }
        to->insert(to->end(), a, head.last);
        to->insert(to->end(), b, runs[k].last);
        head = {to->data(), to->data() + to->size()};
        std::swap(to, spare);
    }
    // The last merge went into `spare` now.
    if (spare != &out) out.swap(merged_);
}

void StaticGrid::query(float left, float bottom, float right, float top, int after, const std::vector<int>& extra,
                       std::vector<int>& out) {
    out.clear();
    last_ = Cells();
    // A box that misses the grid, or has no extent, meets no cell.
    const bool meets = columns_ > 0 && right >= x0_ && top >= y0_ && left <= x1_ && bottom <= y1_;
    if (meets) {
        last_ = {column(left), column(right), row(bottom), row(top)};
        const Cells& l = last_;
        const int cells = (l.c1 - l.c0 + 1) * (l.r1 - l.r0 + 1);
        if (l.c0 <= l.c1 && l.r0 <= l.r1 && cells <= MERGE_CELLS && isIncreasingInRange(extra)) {
            mergeCells(l.c0, l.c1, l.r0, l.r1, after, extra, out);
            return;
        }
    }
    if (++stamp_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        stamp_ = 1;
    }
    if (meets) {
        for (int r = last_.r0; r <= last_.r1; ++r) {
            for (int c = last_.c0; c <= last_.c1; ++c) {
                const size_t cell = static_cast<size_t>(r) * columns_ + c;
                for (int k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) take(items_[k], after, out);
            }
        }
    } else if (!(left <= right) || !(bottom <= top)) {
        // NaN bounds: every static may be the one a walk would test.
        for (int i = 0; i < static_cast<int>(seen_.size()); ++i) take(i, after, out);
    }
    for (int i : everywhere_) take(i, after, out);
    for (int i : extra) take(i, after, out);
    std::sort(out.begin(), out.end());
}

bool StaticGrid::isIncreasingInRange(const std::vector<int>& list) const {
    if (list.empty()) return true;
    if (list.front() < 0 || list.back() >= static_cast<int>(seen_.size())) return false;
    return std::adjacent_find(list.begin(), list.end(), std::greater_equal<int>()) == list.end();
}

namespace {

// The floats other than NaN in order as integers: a < b exactly when
// orderOf(a) < orderOf(b); both zeros are 0, the next float above a is one
// more.
int64_t orderOf(float f) {
    const uint32_t bits = std::bit_cast<uint32_t>(f);
    const int64_t magnitude = bits & 0x7fffffffu;
    return bits >> 31 ? -magnitude : magnitude;
}

float floatOf(int64_t order) {
    const uint32_t magnitude = static_cast<uint32_t>(order < 0 ? -order : order);
    return std::bit_cast<float>(order < 0 ? magnitude | 0x80000000u : magnitude);
}

// The least float t with `reached(t)`, for a `reached` false at -infinity,
// true at +infinity and never false again once true. Searched outwards from
// `near` in growing strides, then by halving: a few tests when the answer is
// a float or two from `near`, and under seventy at most, where a walk float
// by float would take billions.
template <class Reached>
int64_t firstReached(float near, Reached reached) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    const int64_t least = orderOf(-inf), most = orderOf(inf);
    const int64_t start = std::isnan(near) ? 0 : orderOf(near);
    // reached(lo) is false and reached(hi) true, or lo and hi are the ends.
    int64_t lo = start, hi = start;
    if (reached(floatOf(start))) {
        for (int64_t stride = 1; lo > least; stride *= 2) {
            lo = std::max(start - stride, least);
            if (!reached(floatOf(lo))) break;
            hi = lo;
        }
    } else {
        for (int64_t stride = 1; hi < most; stride *= 2) {
            hi = std::min(start + stride, most);
            if (reached(floatOf(hi))) break;
            lo = hi;
        }
    }
    while (hi - lo > 1) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (reached(floatOf(mid))) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    return hi;
}

}  // namespace

// Cell c starts near origin + c * size, where `cell` itself turns a float
// or two away. `cell` is monotonic, so that turn is found by a search from
// there; with coordinates far outside any map the cells are large and a
// turn near 0 lies among the densest floats, up to 2^31 floats away.
template <class Cell>
void StaticGrid::findCellEdges(float origin, float end, float size, int count, Cell cell, std::vector<float>& from,
                               std::vector<float>& to) {
    from.resize(static_cast<size_t>(count));
    to.resize(static_cast<size_t>(count));
    from[0] = origin;
    for (int c = 1; c < count; ++c) {
        const float t = origin + size * static_cast<float>(c);
        from[static_cast<size_t>(c)] = floatOf(firstReached(t, [&](float x) { return cell(x) >= c; }));
    }
    to[static_cast<size_t>(count - 1)] = end;
    for (int c = 0; c + 1 < count; ++c) {
        const float t = origin + size * static_cast<float>(c + 1);
        // The float just below the first one beyond cell c.
        to[static_cast<size_t>(c)] = floatOf(firstReached(t, [&](float x) { return cell(x) > c; }) - 1);
    }
}
