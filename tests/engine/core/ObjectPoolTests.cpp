/*
 * Checks that memory taken from ObjectPool goes back to it, whether through a direct Free, by
 * destroying objects or by dropping the last Ref. The tests compare two GetStats readings instead
 * of fixed totals, since the fixture's player may hold blocks of its own. Some checks apply only
 * when Pooling() is true; otherwise each block is a separate heap allocation and the counters say
 * nothing about reuse.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "CoreTestSupport.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

using namespace coretest;
using engine::GameObject;
using engine::Ref;
using engine::detail::ObjectPool;

namespace {

class Wide : public engine::Component {
public:
    char payload[300] = {};
};
class Huge : public engine::Component {
public:
    char payload[2000] = {};
};
// Asks for more than the 16-byte alignment that raw blocks are checked for, so AddComponent has to
// honour the type's own alignment.
class alignas(64) Aligned : public engine::Component {
public:
    double lanes[8] = {};
};

class ObjectPoolTest : public CoreTest {};

TEST_F(ObjectPoolTest, BlocksAreAlignedDistinctAndReusedPerSize) {
    const auto before = ObjectPool::GetStats();
    std::vector<std::pair<void*, size_t>> blocks;
    // The sizes sit on both sides of likely boundaries, such as 15, 16, 17 and 511, 512, 513.
    // Forty blocks of each of the 13 sizes make 520 live at once.
    for (size_t size : {1, 8, 15, 16, 17, 48, 100, 255, 256, 511, 512, 513, 4096})
        for (int i = 0; i < 40; ++i) {
            void* p = ObjectPool::Allocate(size);
            ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u) << size;
            // The fill is the low byte of the size, 100 for 100 and 1 for 513, so a spill into a
            // block with a different fill shows up in the read-back below.
            std::memset(p, int(size & 0xff), size);
            blocks.emplace_back(p, size);
        }
    std::set<void*> distinct;
    for (auto& [p, size] : blocks) distinct.insert(p);
    EXPECT_EQ(distinct.size(), blocks.size());
    // Nothing written to one block reached another.
    for (auto& [p, size] : blocks)
        for (size_t i = 0; i < size; ++i) ASSERT_EQ(static_cast<unsigned char*>(p)[i], size & 0xff) << size;
    // Free is told the size again, which is why it is stored beside each pointer.
    for (auto& [p, size] : blocks) ObjectPool::Free(p, size);
    if (!ObjectPool::Pooling()) GTEST_SKIP() << "every block is its own heap allocation here";

    const auto freed = ObjectPool::GetStats();
    EXPECT_EQ(freed.inUse, before.inUse);
    // The same blocks again take no new slab.
    for (auto& [p, size] : blocks) p = ObjectPool::Allocate(size);
    EXPECT_EQ(ObjectPool::GetStats().slabs, freed.slabs);
    // The loop above wrote the new pointers into the same list, so this releases the second round.
    for (auto& [p, size] : blocks) ObjectPool::Free(p, size);
}

TEST_F(ObjectPoolTest, ObjectsOfEverySizeAndAlignmentLiveAndGoBack) {
    const auto before = ObjectPool::GetStats();
    {
        auto* go = GameObject::Create("Holder");
        auto* wide = go->AddComponent<Wide>();
        auto* huge = go->AddComponent<Huge>();
        auto* aligned = go->AddComponent<Aligned>();
        EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 64, 0u);
        // Writes the last element of each payload. The children created next would damage these
        // values if a block were shorter than its object.
        wide->payload[299] = 'w';
        huge->payload[1999] = 'h';
        aligned->lanes[7] = 7.5;
        for (int i = 0; i < 20; ++i) GameObject::Create("Child " + std::to_string(i), go->GetTransform());
        EXPECT_EQ(go->GetTransform()->ChildCount(), 20);
        EXPECT_EQ(wide->payload[299], 'w');
        EXPECT_EQ(huge->payload[1999], 'h');
        EXPECT_EQ(aligned->lanes[7], 7.5);
        // One call has to return the object, its components and all twenty children for the count
        // to match.
        engine::DestroyImmediate(go);
    }
    EXPECT_EQ(ObjectPool::GetStats().inUse, before.inUse);
}

TEST_F(ObjectPoolTest, LivenessBlockStaysUntilTheLastRefGoes) {
    auto* go = GameObject::Create("Watched");
    Ref<GameObject> ref = go;
    engine::DestroyImmediate(go);
    // Read after the destruction, when what remains for this object is the small block that tells
    // Refs it is gone.
    const auto destroyed = ObjectPool::GetStats();
    EXPECT_FALSE(ref);
    // Copying an empty Ref shares that block, so the reset of ref below frees nothing and only the
    // last holder's reset does.
    Ref<GameObject> copy = ref;
    EXPECT_FALSE(copy);
    ref.Reset();
    EXPECT_EQ(ObjectPool::GetStats().inUse, destroyed.inUse);
    copy.Reset();
    if (ObjectPool::Pooling()) EXPECT_EQ(ObjectPool::GetStats().inUse, destroyed.inUse - 1);
}

TEST_F(ObjectPoolTest, RefsDroppedOnOtherThreadsFreeTheirBlocks) {
    const auto before = ObjectPool::GetStats();
    std::vector<Ref<GameObject>> refs;
    for (int i = 0; i < 400; ++i) refs.emplace_back(GameObject::Create("Shared"));
    // Objects are destroyed on this thread first; the workers then release only the blocks their
    // Refs still hold.
    for (auto& r : refs) engine::DestroyImmediate(r.Get());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&refs, t] {
            // Each thread strides by four from its own index (thread 1 takes 1, 5, 9), so no Ref
            // is touched by two threads.
            for (size_t i = size_t(t); i < refs.size(); i += 4) refs[i].Reset();
        });
    // Allocates and frees here while the workers are freeing, so the pool is in use from several
    // threads at once.
    for (int i = 0; i < 200; ++i) engine::DestroyImmediate(GameObject::Create("Meanwhile"));
    for (auto& th : threads) th.join();
    // Valid only after the joins, as a running worker could still hold blocks.
    EXPECT_EQ(ObjectPool::GetStats().inUse, before.inUse);
}

}  // namespace
