// Object pool over a pointer type T (an Entity subclass). Objects that a
// level makes and drops many times a second come from here and go back when
// they leave the world. The creation reference of every object belongs to
// the pool; a world that holds the object adds its own.
#pragma once

#include <algorithm>
#include <vector>

template <typename T>
class Pool {
public:
    Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    /// Releases every object on the free list.
    virtual ~Pool() {
        for (T object : freeList_) object->release();
    }

    /// The oldest free object, or a new one.
    virtual T obtain() {
        if (freeList_.empty()) return newObject();
        T object = freeList_.front();
        freeList_.erase(freeList_.begin());
        return object;
    }
    /// Appends to the free list unless the object is already on it.
    virtual void free(T object) {
        if (object == nullptr) return;
        if (std::find(freeList_.begin(), freeList_.end(), object) != freeList_.end()) return;
        freeList_.push_back(object);
    }
    /// Fills the free list with n new objects.
    void prepare(int n) {
        for (int i = 0; i < n; ++i) free(newObject());
    }
    size_t freeCount() const { return freeList_.size(); }

protected:
    /// A new object with its creation reference, not autoreleased.
    virtual T newObject() = 0;

private:
    std::vector<T> freeList_;
};
