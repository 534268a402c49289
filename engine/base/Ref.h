// Reference counting for engine objects.
//
// A new object starts with a count of 1 owned by its creator. `autorelease`
// hands that reference to the pool, which releases it when the director
// drains the pool at the end of the frame. Containers (a parent node, the
// director's running scene) retain what they hold and release it on removal.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    /// Drops one reference; deletes the object when the count reaches 0.
    void release();
    /// Adds the object to the current autorelease pool; returns this.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return referenceCount_; }
    /// True once the object was handed to the pool: an object made by a
    /// `create` function has no creator's reference left for anyone else
    /// to give up (the pool gives it up when it drains).
    bool isAutoreleased() const { return autoreleased_; }

protected:
    Ref() = default;

private:
    unsigned int referenceCount_ = 1;
    bool autoreleased_ = false;
};

/// The objects waiting for their autorelease; one pool for the process,
/// drained by the director after every frame.
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();

    void addObject(Ref* object);
    /// Releases every pooled object once, in the order they were added.
    /// Objects autoreleased while draining go to the next drain.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

/// Releases and nulls a pointer when it is set.
template <typename T>
inline void safeRelease(T*& p) {
    if (p) {
        p->release();
        p = nullptr;
    }
}

/// One reference to `object` shared by every copy of the result: retained
/// now, released when the last copy goes (for a timed step that uses the
/// object, so that dropping the step unused frees nothing twice and leaks
/// nothing). Null for null.
template <typename T>
std::shared_ptr<T> retainShared(T* object) {
    if (!object) return nullptr;
    object->retain();
    return std::shared_ptr<T>(object, [](T* held) { held->release(); });
}

}  // namespace engine
