// Object pool over a pointer type T (an Entity subclass). Objects that a
// level makes and drops many times a second come from here and go back when
// they leave the world. The creation reference of every object belongs to
// the pool; a world that holds the object adds its own. The pool gives up
// the creation reference of every object it made, free or still out, when
// it goes or is cleared: an object still in a world then lives until that
// world drops it, so neither side frees it under the other.
//
// `obtain` and `free` are constant-time: the free objects are a queue (the
// oldest freed comes out first) beside a set that answers "already free?"
// and "made here?" without a search.
#pragma once

#include <cstddef>
#include <deque>
#include <unordered_set>
#include <vector>

template <typename T>
class Pool {
public:
    Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    /// Gives up the creation reference of every object the pool made.
    virtual ~Pool() { clear(); }

    /// The oldest free object, or a new one. The pool resets nothing.
    virtual T obtain() {
        if (freeList_.empty()) return make();
        T object = freeList_.front();
        freeList_.pop_front();
        freeSet_.erase(object);
        return object;
    }
    /// Appends to the free list unless the object is already on it or was
    /// not made by this pool.
    virtual void free(T object) {
        if (object == nullptr) return;
        if (!isMade(object)) return;
        if (!freeSet_.insert(object).second) return;
        freeList_.push_back(object);
    }
    /// Afterwards the pool holds at least n free objects (the ones it held
    /// count); n <= 0 does nothing.
    void prepare(int n) {
        if (n <= 0) return;
        std::vector<T> taken;
        taken.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            T object = obtain();
            if (object) taken.push_back(object);
        }
        for (T object : taken) free(object);
    }
    /// Gives up every object the pool made and forgets them: for a pool that
    /// outlives the world (and the engine) its objects lived in.
    void clear() {
        std::vector<T> made(made_.begin(), made_.end());
        freeList_.clear();
        freeSet_.clear();
        made_.clear();
        for (T object : made) object->release();
    }
    size_t freeCount() const { return freeList_.size(); }
    /// Objects made so far, free or out.
    size_t madeCount() const { return made_.size(); }
    bool isMade(const T object) const { return object != nullptr && made_.count(object) != 0; }
    bool isFree(const T object) const { return object != nullptr && freeSet_.count(object) != 0; }

protected:
    /// A new object with its creation reference, not autoreleased.
    virtual T newObject() = 0;

private:
    T make() {
        T object = newObject();
        if (object) made_.insert(object);
        return object;
    }

    std::deque<T> freeList_;
    std::unordered_set<T> freeSet_;
    std::unordered_set<T> made_;
};
