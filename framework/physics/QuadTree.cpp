#include "framework/physics/QuadTree.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "framework/physics/Entity.h"

namespace {

// The lower of a and b, NaN when either is: a side that one object leaves
// unknown leaves the union's unknown too.
float lowerOrNaN(float a, float b) { return (b < a || b != b) ? b : a; }
float higherOrNaN(float a, float b) { return (b > a || b != b) ? b : a; }

QuadTree::Box extentOf(const Entity* e) { return {e->getLeft(), e->getRight(), e->getBottom(), e->getTop()}; }

// An extent seen through the getters the index routine asks.
struct BoxShape {
    const QuadTree::Box& box;
    float getLeft() const { return box.left; }
    float getRight() const { return box.right; }
    float getBottom() const { return box.bottom; }
    float getTop() const { return box.top; }
};

}  // namespace

QuadTree::QuadTree() = default;

QuadTree::QuadTree(int level, float x, float y, float w, float h, int maxLevels, int maxObjects)
    : level_(level), maxObjects_(maxObjects), maxLevels_(maxLevels), x_(x), y_(y), w_(w), h_(h) {}

QuadTree::~QuadTree() { clear(); }

void QuadTree::setConfig(int maxLevels, int maxObjects) {
    touch();
    maxLevels_ = maxLevels;
    maxObjects_ = maxObjects;
}

void QuadTree::setRoot(float x, float y, float w, float h) {
    touch();
    x_ = x;
    y_ = y;
    w_ = w;
    h_ = h;
    level_ = 0;
}

void QuadTree::clear() {
    touch();
    objects_.clear();
    extentsValid_ = false;
    split_ = false;
    for (auto& child : children_) {
        if (child) child->clear();
    }
}

void QuadTree::createChild(int index) {
    float x = x_, y = y_, w = w_, h = h_;
    if (fourWay_) {
        w /= 2;
        h /= 2;
        if (index == 0 || index == 3) x += w;
        if (index == 0 || index == 1) y += h;
    } else if (wide_) {
        w /= 2;
        if (index == 0) x += w;
    } else {
        h /= 2;
        if (index == 0) y += h;
    }
    children_[index] = std::make_unique<QuadTree>(level_ + 1, x, y, w, h, maxLevels_, maxObjects_);
    children_[index]->changes_ = changes_;
}

void QuadTree::split() {
    // Width over height; a zero height gives +/-infinity, and an empty area
    // no ratio at all, which splits four ways.
    bool tall;
    if (h_ == 0) {
        wide_ = w_ > 0;
        tall = w_ < 0;
    } else {
        float ratio = w_ / h_;
        wide_ = ratio >= 2;
        tall = ratio <= 0.5f;
    }
    touch();
    fourWay_ = !wide_ && !tall;
    childCount_ = fourWay_ ? 4 : 2;
    // Children made by an earlier split are reused as they are; only the
    // missing ones (a node that now splits more ways) are created.
    for (int i = 0; i < childCount_; ++i) {
        if (!children_[i]) createChild(i);
    }
    split_ = true;
}

// The index routine over anything with the four edge getters, which it asks
// for only as far as needed.
template <class Shape>
int QuadTree::indexIn(const Shape& e) const {
    if (!split_) return -1;
    float cx = x_ + w_ / 2;
    float cy = y_ + h_ / 2;
    if (fourWay_) {
        if (e.getRight() < cx) {
            if (e.getTop() < cy) return 2;
            if (e.getBottom() > cy) return 1;
            return -1;
        }
        if (e.getLeft() > cx) {
            if (e.getTop() < cy) return 3;
            if (e.getBottom() > cy) return 0;
            return -1;
        }
        return -1;
    }
    if (wide_) {
        if (e.getLeft() > cx) return 0;
        if (e.getRight() < cx) return 1;
        return -1;
    }
    if (e.getTop() < cy) return 1;
    if (e.getBottom() > cy) return 0;
    return -1;
}

int QuadTree::getIndex(const Entity* e) const { return indexIn(*e); }

int QuadTree::indexOf(const Box& b) const { return indexIn(BoxShape{b}); }

namespace {

// The float next to c (not NaN) towards -infinity or +infinity, as
// std::nextafter gives it.
float nextDown(float c) {
    if (c == 0) return -std::numeric_limits<float>::denorm_min();
    const uint32_t bits = std::bit_cast<uint32_t>(c);
    return std::bit_cast<float>(c > 0 ? bits - 1 : bits + 1);
}
float nextUp(float c) {
    if (c == 0) return std::numeric_limits<float>::denorm_min();
    const uint32_t bits = std::bit_cast<uint32_t>(c);
    return std::bit_cast<float>(c > 0 ? bits + 1 : bits - 1);
}

// v < c, narrowing [lo, hi] to the values that compare alike: below c when
// it holds (the float just under c is the highest), from c on when not. A
// NaN c answers false to every v and narrows nothing.
bool isBelow(float v, float c, float& lo, float& hi) {
    if (v < c) {
        hi = std::min(hi, nextDown(c));
        return true;
    }
    if (c == c) lo = std::max(lo, c);
    return false;
}

// v > c, the same way.
bool isAbove(float v, float c, float& lo, float& hi) {
    if (v > c) {
        lo = std::max(lo, nextUp(c));
        return true;
    }
    if (c == c) hi = std::min(hi, c);
    return false;
}

}  // namespace

// The comparisons of `indexIn`, made in its order.
int QuadTree::indexOf(const Box& b, Box& lo, Box& hi) const {
    if (!split_) return -1;
    const float cx = x_ + w_ / 2;
    const float cy = y_ + h_ / 2;
    if (fourWay_) {
        if (isBelow(b.right, cx, lo.right, hi.right)) {
            if (isBelow(b.top, cy, lo.top, hi.top)) return 2;
            if (isAbove(b.bottom, cy, lo.bottom, hi.bottom)) return 1;
            return -1;
        }
        if (isAbove(b.left, cx, lo.left, hi.left)) {
            if (isBelow(b.top, cy, lo.top, hi.top)) return 3;
            if (isAbove(b.bottom, cy, lo.bottom, hi.bottom)) return 0;
            return -1;
        }
        return -1;
    }
    if (wide_) {
        if (isAbove(b.left, cx, lo.left, hi.left)) return 0;
        if (isBelow(b.right, cx, lo.right, hi.right)) return 1;
        return -1;
    }
    if (isBelow(b.top, cy, lo.top, hi.top)) return 1;
    if (isAbove(b.bottom, cy, lo.bottom, hi.bottom)) return 0;
    return -1;
}

void QuadTree::insert(Entity* e) {
    touch();
    QuadTree* node = this;
    bool straddles = false;
    while (node->split_) {
        int i = node->getIndex(e);
        if (i == -1) {
            straddles = true;
            break;
        }
        node = node->children_[i].get();
    }
    node->objects_.push_back(e);
    node->extentsValid_ = false;
    bool overfull = static_cast<int>(node->objects_.size()) > node->maxObjects_ && node->level_ < node->maxLevels_;
    if (!straddles && !overfull) return;
    if (!node->split_) node->split();
    // Taken out first: the children's inserts never touch this node's list.
    std::vector<Entity*> moving;
    moving.swap(node->objects_);
    for (Entity* o : moving) {
        int i = node->getIndex(o);
        if (i != -1) {
            node->children_[i]->insert(o);
        } else {
            for (int c = 0; c < node->childCount_; ++c) node->children_[c]->insert(o);
        }
    }
    // Hand the emptied buffer back so that the next rebuild reuses it.
    moving.clear();
    node->objects_.swap(moving);
}

// A node that receives more objects than it may hold, above the last level,
// splits as the first one too many arrives, and every child then receives
// the objects within it or straddling its siblings, in arrival order,
// those held before the split first: that is each child's share of the
// node's list, taken in order.
//
// Filing depends on nothing but the list, the extents, the area and the
// configuration, so the same list with the same extents (a NaN side never
// the same) files the tree the last build left, if nothing changed it since.
void QuadTree::build(const std::vector<Entity*>& objects) {
    // Extents read once, into one array, compared with the last build's.
    bool same = built_ && *changes_ == builtChanges_ && objects == builtObjects_;
    buildBoxes_.resize(objects.size());
    for (size_t k = 0; k < objects.size(); ++k) {
        const Entity* e = objects[k];
        const Box b = {e->getLeft(), e->getRight(), e->getBottom(), e->getTop()};
        Box& old = buildBoxes_[k];
        same = same && b.left == old.left && b.right == old.right && b.bottom == old.bottom && b.top == old.top;
        old = b;
    }
    if (same) return;
    clear();
    buildAll_.resize(objects.size());
    for (size_t k = 0; k < objects.size(); ++k) buildAll_[k] = static_cast<uint32_t>(k);
    fill(objects, buildAll_, buildBoxes_, buildScratch_);
    builtObjects_.assign(objects.begin(), objects.end());
    builtChanges_ = *changes_;
    built_ = true;
}

void QuadTree::fill(const std::vector<Entity*>& objects, const std::vector<uint32_t>& list,
                    const std::vector<Box>& boxes, std::deque<Scratch>& scratch) {
    if (static_cast<int>(list.size()) <= maxObjects_ || level_ >= maxLevels_) {
        for (const uint32_t k : list) objects_.push_back(objects[k]);
        return;
    }
    if (!split_) split();
    // A deque keeps the shares of the levels above in place as it grows.
    if (scratch.size() <= static_cast<size_t>(level_)) scratch.resize(static_cast<size_t>(level_) + 1);
    Scratch& own = scratch[static_cast<size_t>(level_)];
    for (int c = 0; c < childCount_; ++c) own.shares[c].clear();
    for (const uint32_t k : list) {
        const int i = indexOf(boxes[k]);
        if (i != -1) {
            own.shares[i].push_back(k);
        } else {
            for (int c = 0; c < childCount_; ++c) own.shares[c].push_back(k);
        }
    }
    for (int c = 0; c < childCount_; ++c) children_[c]->fill(objects, own.shares[c], boxes, scratch);
}

void QuadTree::collect(std::vector<Entity*>& out, const Entity* e) const {
    int i = getIndex(e);
    if (i != -1) {
        children_[i]->collect(out, e);
    } else if (split_) {
        for (int c = 0; c < childCount_; ++c) children_[c]->collect(out, e);
    }
    out.insert(out.end(), objects_.begin(), objects_.end());
}

void QuadTree::retrieve(std::vector<Entity*>& out, const Entity* e) const {
    collect(out, e);
    out.erase(std::remove(out.begin(), out.end(), e), out.end());
}

void QuadTree::retrieveNodes(std::vector<const QuadTree*>& out, const Entity* e) const {
    collectNodes(out, extentOf(e));
}

void QuadTree::collectNodes(std::vector<const QuadTree*>& out, const Box& b) const {
    // Down the one child that holds b, as long as the nodes passed hold no
    // objects of their own (split nodes never do, unless split by hand).
    const QuadTree* node = this;
    int i = node->indexOf(b);
    while (i != -1 && node->objects_.empty()) {
        node = node->children_[i].get();
        i = node->indexOf(b);
    }
    if (i != -1) {
        node->children_[i]->collectNodes(out, b);
    } else if (node->split_) {
        for (int c = 0; c < node->childCount_; ++c) node->children_[c]->collectNodes(out, b);
    }
    if (!node->objects_.empty()) out.push_back(node);
}

void QuadTree::retrieveNodes(std::vector<const QuadTree*>& out, const Box& b, Box& lo, Box& hi) const {
    collectNodes(out, b, lo, hi);
}

// `collectNodes(out, b)` step by step, each index narrowing the range.
void QuadTree::collectNodes(std::vector<const QuadTree*>& out, const Box& b, Box& lo, Box& hi) const {
    const QuadTree* node = this;
    int i = node->indexOf(b, lo, hi);
    while (i != -1 && node->objects_.empty()) {
        node = node->children_[i].get();
        i = node->indexOf(b, lo, hi);
    }
    if (i != -1) {
        node->children_[i]->collectNodes(out, b, lo, hi);
    } else if (node->split_) {
        for (int c = 0; c < node->childCount_; ++c) node->children_[c]->collectNodes(out, b, lo, hi);
    }
    if (!node->objects_.empty()) out.push_back(node);
}

const QuadTree::Box* QuadTree::recordExtents(uint64_t version) const {
    extents_.resize(objects_.size());
    Box u = {0, 0, 0, 0};
    for (size_t k = 0; k < objects_.size(); ++k) {
        const Box b = extentOf(objects_[k]);
        extents_[k] = b;
        if (k == 0) {
            u = b;
            continue;
        }
        u.left = lowerOrNaN(u.left, b.left);
        u.right = higherOrNaN(u.right, b.right);
        u.bottom = lowerOrNaN(u.bottom, b.bottom);
        u.top = higherOrNaN(u.top, b.top);
    }
    extentUnion_ = u;
    extentsVersion_ = version;
    extentsValid_ = true;
    return extents_.data();
}

void QuadTree::getNodes(QuadTree* out[4]) const {
    for (int i = 0; i < 4; ++i) out[i] = children_[i].get();
}
