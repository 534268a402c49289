// Broad phase of a world: one node of a tree over an area (lower-left corner,
// y up). A node at least twice as wide as high splits into a right and a left
// half, one at least twice as high as wide into a top and a bottom half, any
// other into four quarters. An entity that straddles a dividing line is
// stored in every child below that line, so split nodes hold no objects.
//
// Children are created on a node's first split and kept: `clear` only empties
// the tree, so rebuilding a tree of the same shape allocates nothing. A build
// of the list the last one filed, every extent as it was then, keeps that
// tree as it stands, unless something changed the tree in between.
//
// A node can also keep a record of its objects' extents (and their union),
// packed together, for walks that test many boxes against one; the record
// holds until the node's objects change or the caller's version of the
// extents does.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class Entity;

class QuadTree {
public:
    static constexpr int DEFAULT_MAX_OBJECTS = 5;
    static constexpr int DEFAULT_MAX_LEVELS = 5;

    /// Level 0, 5 objects, 5 levels, empty area.
    QuadTree();
    QuadTree(int level, float x, float y, float w, float h, int maxLevels, int maxObjects);
    ~QuadTree();
    QuadTree(const QuadTree&) = delete;
    QuadTree& operator=(const QuadTree&) = delete;

    void setConfig(int maxLevels, int maxObjects);
    /// Area of the root, px; children created earlier keep their areas.
    void setRoot(float x, float y, float w, float h);

    /// Empties this node and its descendants; the children stay allocated.
    void clear();
    void insert(Entity* e);
    /// Empties the tree and files `objects`: the same tree, with the same
    /// objects in the same order in every leaf, as inserting them one by
    /// one, found with one index test per object and level. The same list
    /// with the same extents as the last build, the tree untouched since,
    /// leaves the tree as it is.
    void build(const std::vector<Entity*>& objects);
    void split();
    /// The child that holds e entirely, or -1 when e straddles a centre
    /// line or the node is not split.
    int getIndex(const Entity* e) const;
    /// Appends the objects that may touch e (possibly repeated), never e.
    void retrieve(std::vector<Entity*>& out, const Entity* e) const;
    /// Appends the nodes whose objects `retrieve` takes, in its order: their
    /// objects one after the other, less e, are what it gives.
    void retrieveNodes(std::vector<const QuadTree*>& out, const Entity* e) const;

    /// An extent, px, edges included.
    struct Box {
        float left, right, bottom, top;
    };
    /// The nodes `retrieveNodes` gives for an object with extent b, and the
    /// range of extents that get the same nodes while the tree stays as it
    /// is: each side of such an extent lies within that side of [lo, hi].
    /// Start lo at -infinity and hi at +infinity; the range only narrows.
    void retrieveNodes(std::vector<const QuadTree*>& out, const Box& b, Box& lo, Box& hi) const;
    /// Counts the changes of the tree: the nodes that `retrieveNodes` gives
    /// an extent stay the same while this does.
    uint64_t getChangeCount() const { return *changes_; }

    /// The extents of this node's objects, in their order, as they were
    /// when first asked for with this `version` since the objects changed.
    /// The caller changes the version whenever an object's extent may have.
    const Box* getExtents(uint64_t version) const {
        return extentsValid_ && extentsVersion_ == version ? extents_.data() : recordExtents(version);
    }
    /// The union of those extents (after `getExtents`); a side is NaN when
    /// that side of some object is.
    const Box& getExtentUnion() const { return extentUnion_; }

    /// The four child references (absent ones null).
    void getNodes(QuadTree* out[4]) const;
    const std::vector<Entity*>& getObjects() const { return objects_; }

    int getLevel() const { return level_; }
    int getMaxObjects() const { return maxObjects_; }
    int getMaxLevels() const { return maxLevels_; }
    float getX() const { return x_; }
    float getY() const { return y_; }
    float getWidth() const { return w_; }
    float getHeight() const { return h_; }
    bool isSplit() const { return split_; }
    bool isFourWay() const { return fourWay_; }
    bool isWide() const { return wide_; }
    int getChildCount() const { return childCount_; }

private:
    void collect(std::vector<Entity*>& out, const Entity* e) const;
    void createChild(int index);
    void collectNodes(std::vector<const QuadTree*>& out, const Box& b) const;
    void collectNodes(std::vector<const QuadTree*>& out, const Box& b, Box& lo, Box& hi) const;
    /// `indexOf(b)`, narrowing [lo, hi] to the extents its comparisons
    /// answer alike.
    int indexOf(const Box& b, Box& lo, Box& hi) const;
    template <class Shape>
    int indexIn(const Shape& e) const;
    /// `getIndex` of an object with extent b.
    int indexOf(const Box& b) const;
    const Box* recordExtents(uint64_t version) const;
    /// Each child's share of a node's list, as indices into the list built.
    struct Scratch {
        std::vector<uint32_t> shares[4];
    };
    /// Files `list` (indices into `objects` and `boxes`), the objects that
    /// reach this node, in insertion order; `scratch` holds a node's shares
    /// for each level.
    void fill(const std::vector<Entity*>& objects, const std::vector<uint32_t>& list, const std::vector<Box>& boxes,
              std::deque<Scratch>& scratch);

    /// Counts the changes made to the tree (any node's insert, clear, split,
    /// area or configuration), through the root's counter.
    void touch() { ++*changes_; }

    /// What `build` works with, kept by the root between builds: the
    /// extents and the list it filed last.
    std::vector<Box> buildBoxes_;
    std::vector<Entity*> builtObjects_;
    /// The tree's change count when the last build ended; no build yet when
    /// `built_` is false.
    uint64_t builtChanges_ = 0;
    bool built_ = false;
    uint64_t ownChanges_ = 0;
    uint64_t* changes_ = &ownChanges_;
    std::vector<uint32_t> buildAll_;
    std::deque<Scratch> buildScratch_;

    int level_ = 0;
    int maxObjects_ = DEFAULT_MAX_OBJECTS;
    int maxLevels_ = DEFAULT_MAX_LEVELS;
    std::vector<Entity*> objects_;
    float x_ = 0, y_ = 0, w_ = 0, h_ = 0;
    std::unique_ptr<QuadTree> children_[4];
    bool split_ = false;
    bool fourWay_ = false;
    bool wide_ = false;
    int childCount_ = 0;
    mutable std::vector<Box> extents_;
    mutable Box extentUnion_ = {0, 0, 0, 0};
    mutable uint64_t extentsVersion_ = 0;
    /// The record matches the objects and extentsVersion_.
    mutable bool extentsValid_ = false;
};
