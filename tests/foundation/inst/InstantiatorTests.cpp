/*
 * Checks how an Instantiator turns an address into a clone: it takes a recycled object from the
 * pool if it can, and otherwise queues a request, loads the template once and clones it. Process()
 * works through the queue within a budget, either a number of requests or a slice of time, and a
 * test calls it directly wherever it needs to see one step at a time. TestPipeline stands in for
 * real loading and can answer at once, hold a load back or fail it. The pool is static and shared
 * by all instantiators, so the fixture clears it before and after each test, while the player is
 * alive.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "foundation/inst/Instantiator.h"

using namespace foundation::inst;

namespace inst_test {

class Marker : public engine::Clonable<Marker> {
public:
    int value = 0;
};
// Added to no template, so asking for it is the way to request a component that a clone lacks.
class Other : public engine::Clonable<Other> {};
// Counts how often recycling calls the hook of an instance.
class Hooked : public engine::Clonable<Hooked>, public IInstantiated {
public:
    int recycled = 0;
    void Recycle() override { ++recycled; }
};

// Templates are parked scene objects; loads complete when the test releases them.
class TestPipeline : public LoadPipeline {
public:
    // Looked up with operator[], so an unknown address yields an empty reference, which means a
    // load that finds nothing.
    std::map<std::string, engine::Ref<engine::Object>> templates;
    // Holds the loads that are waiting for Release(), with one completion source for each address.
    std::map<std::string, engine::CompletionSource<engine::Ref<engine::Object>>> pending;
    bool immediate = true;
    bool fail = false;
    // Counts the loads that really reach the pipeline, failed ones included. Tests compare it to
    // prove that a result came from the cache or the pool.
    int loads = 0;

    void Release(const std::string& address) {
        auto it = pending.find(address);
        ASSERT_NE(it, pending.end());
        // The source is copied and its entry erased before it is completed, so code that runs on
        // completion finds the address free and can start a new load.
        auto src = it->second;
        pending.erase(it);
        src.TrySetResult(templates[address]);
    }

protected:
    engine::Task<engine::Ref<engine::Object>> InternalLoadAsset(std::string address,
                                                                engine::CancellationToken) override {
        ++loads;
        // Failure is tested first and wins over immediate.
        if (fail) return engine::Task<engine::Ref<engine::Object>>::FromException(engine::IOException("no bundle"));
        if (immediate) return engine::Task<engine::Ref<engine::Object>>::FromResult(templates[address]);
        // The first load of an address creates the source; a repeated one would share it, and a
        // single Release() would end both.
        auto& src = pending[address];
        return src.Task();
    }
    // The synchronous load ignores fail and immediate, so it can fetch a template even while
    // asynchronous loads are held back.
    engine::Ref<engine::Object> InternalLoadAssetSync(const std::string& address) override {
        ++loads;
        return templates[address];
    }
};

class InstantiatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock_ = std::make_shared<engine::ManualClock>();
        player_ = std::make_unique<engine::Player>(clock_);
        Instantiator::instPool().Clear();
        // Capacity is static as well, and one test sets it to 0, so each test starts from the
        // default again.
        Instantiator::SetPoolCapacity(InstPool::lruCapacity);
        lp_ = std::make_shared<TestPipeline>();
        AddTemplate("Tree");
        AddTemplate("Rock");
    }
    void TearDown() override {
        Instantiator::instPool().Clear();
        player_.reset();
    }
    void AddTemplate(const std::string& name) {
        // The template is called "TreeTemplate" while its clones are expected to be called "Tree",
        // so a check of the name also tells a clone from its template.
        auto* go = engine::GameObject::Create(name + "Template");
        go->AddComponent<Marker>();
        go->AddComponent<Hooked>();
        lp_->templates[name] = engine::Ref<engine::Object>(go);
    }
    // A positive peakLoad is the number of requests one Process() may serve; the time slice test
    // passes -1 to be limited by time instead. All instantiators of a test share one pipeline.
    std::shared_ptr<Instantiator> Make(int peakLoad) { return std::make_shared<Instantiator>(peakLoad, lp_); }
    void Tick(float dt = 0.016f) { player_->Tick(dt); }

    std::shared_ptr<engine::ManualClock> clock_;
    std::unique_ptr<engine::Player> player_;
    std::shared_ptr<TestPipeline> lp_;
};

}  // namespace inst_test

using namespace inst_test;

TEST_F(InstantiatorTest, PoolCapacityZeroDestroysAtOnce) {
    Instantiator::SetPoolCapacity(0);
    auto inst = Make(1);
    // A Ref turns false once its object is destroyed, which a raw pointer could not show.
    engine::Ref<engine::GameObject> a(inst->InstantiateSync<engine::GameObject>("Tree"));
    ASSERT_TRUE(a);
    inst->Recycle(a.Get());
    Tick();
    EXPECT_FALSE(a);
    EXPECT_EQ(Instantiator::instPool().lruCache().Size, 0);
}

TEST_F(InstantiatorTest, PoolOrderComponentsAndForeignDestruction) {
    auto& pool = Instantiator::instPool();
    auto inst = Make(1);
    auto* a = inst->InstantiateSync<engine::GameObject>("Tree");
    auto* b = inst->InstantiateSync<engine::GameObject>("Tree");
    auto* c = inst->InstantiateSync<engine::GameObject>("Tree");
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->Name(), "Tree");
    // Two components of one object are pooled once.
    pool.Put(a->GetComponent<Marker>(), "Tree");
    pool.Put(a->GetComponent<Hooked>(), "Tree");
    EXPECT_EQ(pool.lruCache().Size, 1);
    pool.Put(b, "Tree");
    pool.Put(c, "Tree");
    engine::Ref<engine::GameObject> bRef(b);
    // The pool now holds a, b and c, of which b is dead. The calls below must return a, then c,
    // then null, and never the destroyed b.
    engine::DestroyImmediate(b);  // destroyed elsewhere while pooled
    EXPECT_EQ(pool.Get<engine::GameObject>("Tree"), a);  // oldest first, as the object
    EXPECT_EQ(pool.Get<Marker>("Tree"), c->GetComponent<Marker>());  // b skipped
    EXPECT_EQ(pool.Get<engine::GameObject>("Tree"), nullptr);
    EXPECT_EQ(pool.Get<engine::GameObject>("Nowhere"), nullptr);
}

TEST_F(InstantiatorTest, ClearByStepSpreadsDestruction) {
    auto& pool = Instantiator::instPool();
    auto inst = Make(1);
    std::vector<engine::Ref<engine::GameObject>> objs;
    for (int i = 0; i < 5; ++i) objs.emplace_back(inst->InstantiateSync<engine::GameObject>("Rock"));
    for (auto& o : objs) inst->Recycle(o.Get());
    engine::LogCapture log;
    // A step of 0 destroys nothing and reports unfinished work.
    EXPECT_FALSE(pool.ClearByStep(0));
    // Three of the five objects go, oldest first, and the two left over appear in the logged text.
    // The objects vanish with the next Tick.
    EXPECT_FALSE(pool.ClearByStep(3));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ClearByStep remains:2"));
    Tick();
    EXPECT_FALSE(objs[0]);
    EXPECT_FALSE(objs[2]);
    EXPECT_TRUE(objs[3]);
    // The step may be larger than the rest: 5 is enough for the last two, so the result is true
    // and the address table is empty too.
    EXPECT_TRUE(pool.ClearByStep(5));
    EXPECT_EQ(pool.addressIdDict().Count(), 0);
}

TEST_F(InstantiatorTest, RecycleHidesCallsHookAndPoolsOnce) {
    auto inst = Make(1);
    auto* a = inst->InstantiateSync<engine::GameObject>("Tree");
    inst->Recycle(a);
    // Recycling the same object twice runs the hook twice but adds no second pool entry. Otherwise
    // two later requests could be handed the same object.
    inst->Recycle(a);
    EXPECT_EQ(a->GetComponent<Hooked>()->recycled, 2);
    EXPECT_FALSE(a->ActiveSelf());
    // Besides being deactivated, a recycled object is moved far away.
    EXPECT_EQ(a->GetTransform()->Position().x, 9999.0f);
    EXPECT_EQ(Instantiator::instPool().lruCache().Size, 1);
    // A pool hit is placed and activated; synchronous requests never wait.
    auto* again = inst->InstantiateSync<Marker>("Tree", engine::Vector3(1, 2, 3));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetGameObject(), a);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_EQ(a->GetTransform()->Position().y, 2.0f);
    // A pooled instance without the asked component leaves the pool; a new one is cloned.
    inst->Recycle(a);
    // The object is taken out of the pool before its component is looked up. The new clone of
    // "Tree" has no Other either, so the result is null and the old object stays inactive outside
    // the pool.
    EXPECT_EQ(inst->InstantiateSync<Other>("Tree"), nullptr);
    EXPECT_EQ(Instantiator::instPool().lruCache().Size, 0);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(inst->InstantiateSync<engine::GameObject>(""), nullptr);
}

TEST_F(InstantiatorTest, PeakLoadBudgetsPerFrame) {
    auto inst = Make(2);
    std::vector<std::string> loaded;
    // The event fires once for each clone, so the size of this list tells how many requests have
    // been served.
    inst->onAssetLoaded.Add([&loaded](std::string address, engine::GameObject*) { loaded.push_back(address); });
    std::vector<engine::Task<engine::Ref<engine::GameObject>>> tasks;
    for (int i = 0; i < 5; ++i) tasks.push_back(inst->Instantiate<engine::GameObject>("Tree"));
    EXPECT_EQ(inst->QueueCount(), 5u);
    // With a budget of 2 the five requests are served as 2, 2 and 1 over three calls. The pipeline
    // answers at once, so a request started here also completes here.
    inst->Process();
    EXPECT_EQ(loaded.size(), 2u);
    EXPECT_TRUE(tasks[0].IsCompletedSuccessfully());
    EXPECT_FALSE(tasks[2].IsCompleted());
    inst->Process();
    inst->Process();
    EXPECT_EQ(loaded.size(), 5u);
    EXPECT_EQ(lp_->loads, 1);  // one load per address
    EXPECT_EQ(tasks[4].GetResult()->Name(), "Tree");
}

TEST_F(InstantiatorTest, TimeSlicedFirstRequestAlwaysStarts) {
    auto inst = Make(-1);
    lp_->immediate = true;
    // The slice is 0.0001 s and the listener below moves the clock 0.01 s for each clone, so one
    // clone overruns it a hundred times. The first request must start regardless, or a short slice
    // would block the queue for good.
    inst->SetLoadingMaxUpdateTimeSlice(0.0001f);
    // Each clone advances real time past the slice.
    inst->onAssetLoaded.Add([this](std::string, engine::GameObject*) { clock_->Advance(0.01); });
    auto t1 = inst->Instantiate<engine::GameObject>("Tree");
    auto t2 = inst->Instantiate<engine::GameObject>("Tree");
    inst->Process();
    EXPECT_TRUE(t1.IsCompleted());
    EXPECT_FALSE(t2.IsCompleted());
    inst->Process();
    EXPECT_TRUE(t2.IsCompleted());
    // No limit: the whole queue in one frame.
    inst->SetLoadingMaxUpdateTimeSlice(0);
    auto t3 = inst->Instantiate<engine::GameObject>("Tree");
    auto t4 = inst->Instantiate<engine::GameObject>("Rock");
    inst->Process();
    EXPECT_TRUE(t3.IsCompleted() && t4.IsCompleted());
}

TEST_F(InstantiatorTest, PoolHitsAndFixedStep) {
    auto inst = Make(1);
    auto* a = inst->InstantiateSync<engine::GameObject>("Tree");
    inst->Recycle(a);
    // Long after start, a count-mode pool hit is still served at once: the step records the frame
    // start.
    clock_->Advance(100);
    inst->Process();
    // The task is complete on return, with no Process() in between.
    auto hit = inst->Instantiate<engine::GameObject>("Tree");
    ASSERT_TRUE(hit.IsCompletedSuccessfully());
    EXPECT_EQ(hit.GetResult().Get(), a);
    // FixedStep: even a pool hit waits for the step and its budget.
    inst->Recycle(a);
    inst->FixedStep = true;
    auto fixed = inst->Instantiate<engine::GameObject>("Tree");
    EXPECT_FALSE(fixed.IsCompleted());
    inst->Process();
    ASSERT_TRUE(fixed.IsCompletedSuccessfully());
    EXPECT_EQ(fixed.GetResult().Get(), a);
    // The one load was made for the first clone; both later requests were served from the pool.
    EXPECT_EQ(lp_->loads, 1);
}

TEST_F(InstantiatorTest, CloseFencesOffPendingWork) {
    lp_->immediate = false;
    auto inst = Make(1);
    auto waiting = inst->Instantiate<engine::GameObject>("Rock");
    auto queued = inst->Instantiate<engine::GameObject>("Tree");
    // The budget of 1 goes to "Rock" and "Tree" stays queued, so Close() meets one request in the
    // middle of its load and one that has not started.
    inst->Process();  // Rock's load starts and waits
    std::vector<std::string> loaded;
    inst->onAssetLoaded.Add([&loaded](std::string a, engine::GameObject*) { loaded.push_back(a); });
    inst->Close();
    EXPECT_EQ(waiting.Status(), engine::TaskStatus::Canceled);
    EXPECT_EQ(queued.Status(), engine::TaskStatus::Canceled);
    EXPECT_EQ(inst->QueueCount(), 0u);
    lp_->Release("Rock");  // arrives after Close: not cloned
    EXPECT_TRUE(loaded.empty());

    // A pool hit in its one-frame wait goes back to the pool.
    lp_->immediate = true;
    // The same instantiator goes on working after Close(), which ends pending requests only.
    auto* a = inst->InstantiateSync<engine::GameObject>("Tree");
    inst->Recycle(a);
    // The slice for pool hits is 1 ms, and moving the clock by a full second exceeds it. The next
    // hit is taken from the pool and activated, but its task has to wait for a frame.
    inst->SetPopMaxUpdateTimeSlice(0.001f);
    clock_->Advance(1);  // the frame step began long ago: PopBusy
    ASSERT_TRUE(inst->PopBusy());
    auto late = inst->Instantiate<engine::GameObject>("Tree");
    EXPECT_FALSE(late.IsCompleted());
    EXPECT_TRUE(a->ActiveSelf());
    inst->Close();
    // The frame ends the wait. The object must then be inactive and pooled again, or it would be
    // lost to a caller whose task was canceled.
    Tick();
    EXPECT_EQ(late.Status(), engine::TaskStatus::Canceled);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(Instantiator::instPool().lruCache().Size, 1);
}

TEST_F(InstantiatorTest, FailingLoadReachesTheCaller) {
    lp_->fail = true;
    auto inst = Make(1);
    auto t = inst->Instantiate<engine::GameObject>("Tree");
    inst->Process();
    // An assertion, because GetResult() below is meant to rethrow the load's own exception and not
    // to run on an unfinished task.
    ASSERT_EQ(t.Status(), engine::TaskStatus::Faulted);
    EXPECT_THROW(t.GetResult(), engine::IOException);
}

TEST_F(InstantiatorTest, LoadTimeoutInGameTimeAndCachedNone) {
    lp_->immediate = false;
    auto inst = Make(1);
    // Game time stands still at scale 0 while real time goes on. It is set back to 1 below, both
    // for the second half and for later tests.
    engine::Time::SetTimeScale(0);
    auto t = inst->Instantiate<engine::GameObject>("Rock");
    inst->Process();
    for (int i = 0; i < 20; ++i) Tick(1.0f);  // 20 s of real time, no game time
    EXPECT_FALSE(t.IsCompleted());
    engine::Time::SetTimeScale(1);
    // Twelve seconds of game time are enough to reach the timeout. The task then ends successfully
    // with an empty reference; it is neither faulted nor canceled.
    for (int i = 0; i < 12; ++i) Tick(1.0f);
    ASSERT_TRUE(t.IsCompletedSuccessfully());
    EXPECT_FALSE(t.GetResult());
    EXPECT_FALSE(lp_->cacheDict().ContainsKey("Rock"));  // timed out: not cached
    // The synchronous form loads again; a none result is cached and never loaded again.
    lp_->templates["Ghost"] = {};
    EXPECT_EQ(lp_->LoadAssetSync<engine::GameObject>("Ghost"), nullptr);
    // Remembered after the first load of "Ghost", so any further load would show as a difference.
    int loads = lp_->loads;
    EXPECT_EQ(lp_->LoadAssetSync<engine::GameObject>("Ghost"), nullptr);
    EXPECT_EQ(lp_->loads, loads);
    EXPECT_NE(lp_->LoadAssetSync<engine::GameObject>("Rock"), nullptr);
    // A cached template asked as another type converts.
    EXPECT_NE(lp_->LoadAssetSync<Marker>("Rock"), nullptr);
}

TEST_F(InstantiatorTest, ListsAndPreload) {
    auto inst = Make(10);
    lp_->templates["Empty"] = {};
    // The budget of 10 covers all three requests in one Process(). Results keep the order of the
    // addresses, and one without a template leaves an empty reference in its place instead of
    // failing the list.
    auto all = inst->Instantiate<engine::GameObject>(std::vector<std::string>{"Tree", "Empty", "Rock"});
    inst->Process();
    ASSERT_TRUE(all.IsCompletedSuccessfully());
    auto results = all.GetResult();
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0]->Name(), "Tree");
    EXPECT_FALSE(results[1]);
    EXPECT_EQ(results[2]->Name(), "Rock");
    auto pre = inst->Preload<engine::GameObject>({"Tree", "Rock"}, {});
    ASSERT_TRUE(pre.IsCompletedSuccessfully());
    EXPECT_TRUE(pre.GetResult());
    // Preload reports false if an address yields no template.
    auto none = inst->Preload<engine::GameObject>({"Empty"}, {});
    EXPECT_FALSE(none.GetResult());
}

TEST_F(InstantiatorTest, FacadeDrivesItsInstantiatorEachFrame) {
    // The facade is used through static calls and keeps its own instantiator, so the test ends
    // with Close() to leave no request pending.
    InstInstance::Init(1, lp_);
    ASSERT_NE(engine::GameObject::Create("probe"), nullptr);
    std::vector<std::string> loaded;
    InstInstance::RegisterLoadedEvent([&loaded](std::string a, engine::GameObject*) { loaded.push_back(a); });
    auto t = InstInstance::Instantiate<Marker>(std::string("Tree"), engine::Vector3(0, 1, 0));
    EXPECT_FALSE(t.IsCompleted());
    // The test never calls Process() here; the frame has to do it.
    Tick();
    ASSERT_TRUE(t.IsCompletedSuccessfully());
    Marker* m = t.GetResult().Get();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetTransform()->Position().y, 1.0f);
    EXPECT_EQ(loaded, std::vector<std::string>{"Tree"});
    std::vector<Marker*> list{m};
    InstInstance::Recycle(list);
    // A null list is accepted and does nothing. The cast gives the null pointer a type, so that
    // the overload for lists is chosen.
    InstInstance::instance()->Recycle(static_cast<const std::vector<Marker*>*>(nullptr));
    EXPECT_FALSE(m->GetGameObject()->ActiveSelf());
    // Returning the same component shows that Recycle on the list put its object into the pool.
    EXPECT_EQ(InstInstance::InstantiateSync<Marker>(std::string("Tree")), m);
    InstInstance::Close();
}
