/*
 * Checks manual reference counting, the autorelease pool and the shared_ptr bridge. Tracked
 * objects write their label to a list when destroyed, so the tests can see both whether and in
 * which order objects die. The list must outlive the objects, which is why each test lets them go
 * before it ends.
 */
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using engine::AutoreleasePool;
using engine::Ref;

namespace {

using Events = std::vector<std::string>;

class Tracked : public Ref {
public:
    Tracked(std::string name, Events* events) : label_(std::move(name)), events_(events) {}
    ~Tracked() override {
        events_->push_back(label_);
        // An object freed by the drain may hand another one to the pool.
        if (onDelete) onDelete();
    }
    // Runs inside the destructor, after the label is recorded, so a test can act in the middle of
    // a drain.
    std::function<void()> onDelete;

private:
    std::string label_;
    Events* events_;
};

}  // namespace

TEST(Ref, CountStartsAtOneAndTheLastReleaseDeletes) {
    Events events;
    auto* object = new Tracked("deleted", &events);
    EXPECT_EQ(object->getReferenceCount(), 1u);
    object->retain();
    object->release();
    EXPECT_TRUE(events.empty());
    object->release();
    EXPECT_EQ(events, (Events{"deleted"}));
}

TEST(Ref, DrainReleasesOnceInOrderAndDefersObjectsAutoreleasedMeanwhile) {
    Events events;
    AutoreleasePool* pool = AutoreleasePool::getInstance();
    // Empties what earlier tests left in the shared pool, so that the size check below counts this
    // test's objects alone.
    pool->clear();
    auto* first = new Tracked("first", &events);
    auto* second = new Tracked("second", &events);
    auto* kept = new Tracked("kept", &events);
    first->onDelete = [&] { (new Tracked("late", &events))->autorelease(); };
    first->autorelease();
    kept->autorelease();
    // Raises the count to 2; the drain takes one away, so the object survives with 1 and is
    // missing from the events.
    kept->retain();
    second->autorelease();

    pool->clear();
    EXPECT_EQ(events, (Events{"first", "second"}));
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(pool->size(), 1u);  // "late" waits for the next drain
    // Also needed for cleanup: "late" writes to the local list when it dies, so it must go before
    // the test returns.
    pool->clear();
    EXPECT_EQ(events, (Events{"first", "second", "late"}));
    kept->release();
}

TEST(Ref, SafeReleaseNullsThePointer) {
    Events events;
    auto* object = new Tracked("gone", &events);
    engine::safeRelease(object);
    EXPECT_EQ(object, nullptr);
    // The pointer is null by now, so a second call does nothing and the event is not repeated.
    engine::safeRelease(object);
    EXPECT_EQ(events, (Events{"gone"}));
}

TEST(Ref, ASharedHoldReleasesOnceWhenTheLastCopyGoes) {
    Events events;
    auto* object = new Tracked("held", &events);
    {
        std::shared_ptr<Tracked> first = engine::retainShared(object);
        std::shared_ptr<Tracked> second = first;
        // Creator plus one shared hold make 2. Copying the shared_ptr does not retain again.
        EXPECT_EQ(object->getReferenceCount(), 2u);
        object->release();  // the creator lets go; the hold keeps it
        // The second copy still holds the object; it dies when that copy leaves the block.
        first.reset();
        EXPECT_TRUE(events.empty());
    }
    EXPECT_EQ(events, (Events{"held"}));
    EXPECT_EQ(engine::retainShared<Tracked>(nullptr), nullptr);
}
