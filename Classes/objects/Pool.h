// Object pool over a pointer type T (an Entity subclass). Objects that a
// level makes and drops many times a second come from here and go back when
// they leave the world. The creation reference of every object belongs to
// the pool; a world that holds the object adds its own. The pool gives up
// the creation reference of every object it made, free or still out, when
// it goes: an object still in a world then lives until that world drops it,
// so neither side frees it under the other.
#pragma once

#include <algorithm>
#include <vector>

template <typename T>
class Pool {
public:
    Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    /// Gives up the creation reference of every object the pool made.
    virtual ~Pool() {
        for (T object : made_) object->release();
    }

    /// The oldest free object, or a new one.
    virtual T obtain() {
        if (freeList_.empty()) return make();
        T object = freeList_.front();
        freeList_.erase(freeList_.begin());
        return object;
    }
    /// Appends to the free list unless the object is already on it or was
    /// not made by this pool.
    virtual void free(T object) {
        if (object == nullptr) return;
        if (!isMade(object)) return;
        if (std::find(freeList_.begin(), freeList_.end(), object) != freeList_.end()) return;
        freeList_.push_back(object);
    }
    /// Fills the free list with n new objects.
    void prepare(int n) {
        for (int i = 0; i < n; ++i) free(make());
    }
    size_t freeCount() const { return freeList_.size(); }
    /// Objects made so far, free or out.
    size_t madeCount() const { return made_.size(); }
    bool isMade(const T object) const {
        return object != nullptr && std::find(made_.begin(), made_.end(), object) != made_.end();
    }

protected:
    /// A new object with its creation reference, not autoreleased.
    virtual T newObject() = 0;

private:
    T make() {
        T object = newObject();
        if (object) made_.push_back(object);
        return object;
    }

    std::vector<T> freeList_;
    std::vector<T> made_;
};
