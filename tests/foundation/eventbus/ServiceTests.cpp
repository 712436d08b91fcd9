/*
 * Checks who occupies the single slot that Service<T> keeps for a type, and how that slot is
 * filled, refused and emptied. It covers a plain class, a type that comes from loaded assets, and
 * the EngineEventBus component. The remaining tests cover EventBusObj, EngineSingleton and
 * Singleton, which differ in whether a newer instance takes over. Slots and instances are static
 * and outlive a test, so the Service tests empty the slots they have filled before they end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/kit/Singleton.h"

namespace {

struct Plain {
    int made = 0;
    // Counts constructions over the whole run, which is why the test that reads the count sets it
    // to 0 first.
    Plain() { ++Count(); }
    static int& Count() {
        static int n = 0;
        return n;
    }
};

struct Marker {
    int v = 0;
};

struct Settings {
    int value = 0;
    // The list the test edits. LoadedAssets() returns a copy of it, whose pointers still refer to
    // the same Settings objects.
    static std::vector<std::shared_ptr<Settings>>& Loaded() {
        static std::vector<std::shared_ptr<Settings>> list;
        return list;
    }
    static std::vector<std::shared_ptr<Settings>> LoadedAssets() { return Loaded(); }
};

class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock in use is remembered before a player with its own manual clock exists.
        // TearDown goes the other way round: first the player is destroyed, then the old clock is
        // put back.
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
    }
    void TearDown() override {
        player_.reset();
        engine::Time::SetClock(saved_);
    }
    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
};

TEST_F(ServiceTest, PlainClassIsMadeOnceAndSlotRulesHold) {
    Plain::Count() = 0;
    ASSERT_FALSE(Service<Plain>::IsRegistered());
    Plain* first = Service<Plain>::Get();
    EXPECT_EQ(Service<Plain>::Get(), first);
    EXPECT_EQ(Plain::Count(), 1);

    // Constructed after the count was checked, since it raises the count to 2.
    Plain other;
    try {
        Service<Plain>::Register(&other);
        // Reached only if Register did not throw. The catch form is used instead of EXPECT_THROW
        // because the message text is checked too.
        FAIL();
    } catch (const engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Cant register \"Plain\" as service - type already registered");
    }
    EXPECT_EQ(Service<Plain>::Get(), first);

    Service<Plain>::Unregister(&other);  // not the registered one
    EXPECT_EQ(Service<Plain>::Get(), first);
    // With true as second argument the slot is emptied even though other is not the registered
    // instance.
    Service<Plain>::Unregister(&other, true);
    EXPECT_FALSE(Service<Plain>::IsRegistered());

    try {
        Service<Plain>::Register(static_cast<Plain*>(nullptr));
        FAIL();
    } catch (const engine::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Cant register null instance as service");
    }
    EXPECT_FALSE(Service<Plain>::IsRegistered());
}

TEST_F(ServiceTest, DataAssetTypesTakeTheFirstLoadedAsset) {
    Settings::Loaded().clear();
    try {
        Service<Settings>::Get();
        FAIL();
    } catch (const engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Service<Settings>.Get() can be used only with exists / loaded asset of this type");
    }
    // The failed Get must leave the slot empty, so that the Get after loading looks for an asset
    // again.
    EXPECT_FALSE(Service<Settings>::IsRegistered());
    Settings::Loaded() = {std::make_shared<Settings>(Settings{7}), std::make_shared<Settings>(Settings{8})};
    EXPECT_EQ(Service<Settings>::Get()->value, 7);
    // The slot is emptied before the list drops its assets, so it does not go on naming one of
    // them. The forced form needs no instance and takes null.
    Service<Settings>::Unregister(nullptr, true);
    Settings::Loaded().clear();
}

TEST_F(ServiceTest, SecondBusComponentRemovesItselfAndTheFirstKeepsItsSubscriptions) {
    auto* go = engine::GameObject::Create("Bus");
    auto* first = go->AddComponent<EngineEventBus>();
    int calls = 0;
    first->Subscribe<Marker>(EventHandler<Marker>([&](const Marker&) { ++calls; }));

    auto* go2 = engine::GameObject::Create("Bus2");
    go2->AddComponent<EngineEventBus>();  // removes itself at once
    EXPECT_EQ(go2->GetComponent<EngineEventBus>(), nullptr);
    EXPECT_TRUE(go2->IsAlive());
    EXPECT_EQ(Service<EngineEventBus>::Get(), first);
    first->Publish(Marker{});
    EXPECT_EQ(calls, 1);

    // Destroying the registered bus ends every subscription and empties the slot.
    EventBus* bus = first->Bus();
    // Only the component is destroyed and its game object go stays. The next Get therefore has to
    // build a bus on an object of its own, with no handler carried over from the old one.
    engine::DestroyImmediate(first);
    EXPECT_FALSE(Service<EngineEventBus>::IsRegistered());
    (void)bus;
    EngineEventBus* fresh = Service<EngineEventBus>::Get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh->GetGameObject(), go);
    EXPECT_EQ(fresh->Bus()->HandlerCount<Marker>(), 0);
    fresh->Publish(Marker{});
    EXPECT_EQ(calls, 1);
    // Destroying the object takes its bus along and leaves the slot empty for later tests.
    engine::DestroyImmediate(fresh->GetGameObject());
    EXPECT_FALSE(Service<EngineEventBus>::IsRegistered());
}

TEST_F(ServiceTest, EventBusObjIsTheLastCreatedAndReachesItsBus) {
    auto* root = engine::GameObject::Create("Events");
    auto* bus = root->AddComponent<EngineEventBus>();
    auto* a = root->AddComponent<EventBusObj>();
    // The reference is set by hand; the Subscribe and Publish calls below go through it to the
    // bus.
    a->MyEventBus = engine::Ref<EngineEventBus>(bus);
    EXPECT_EQ(EventBusObj::Instance(), a);
    auto* b = engine::GameObject::Create("Events2")->AddComponent<EventBusObj>();
    EXPECT_EQ(EventBusObj::Instance(), b);
    int got = 0;
    a->MyEventBus->Subscribe<Marker>(EventHandler<Marker>([&](const Marker& m) { got = m.v; }));
    a->MyEventBus->Publish(Marker{9});
    EXPECT_EQ(got, 9);
    // The earlier a is still alive, yet Instance() does not fall back to it.
    engine::DestroyImmediate(b);
    EXPECT_EQ(EventBusObj::Instance(), nullptr);
    engine::DestroyImmediate(root);
}

// Passing itself as the template argument gives Manager an Instance() of its own type.
class Manager : public EngineSingleton<Manager> {};

TEST_F(ServiceTest, EngineSingletonIsTheLastCreatedAndADestroyedOneIsGone) {
    EXPECT_EQ(Manager::Instance(), nullptr);
    auto* first = engine::GameObject::Create("M1")->AddComponent<Manager>();
    auto* second = engine::GameObject::Create("M2")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), second);
    EXPECT_TRUE(first->IsAlive());
    engine::Destroy(second);
    // Destroy is not the immediate form, so one frame is run before the result is read.
    player_->Tick(0.016f);
    EXPECT_EQ(Manager::Instance(), nullptr);  // not the earlier one either
    auto* third = engine::GameObject::Create("M3")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), third);
}

struct Options : Singleton<Options> {
    int value = 3;
};

TEST(SingletonTest, OneInstanceForTheRun) {
    EXPECT_EQ(&Options::Instance(), &Options::Instance());
    // Written through Options and read back through its base template: both names must lead to the
    // same object. The 5 stays for the rest of the run.
    Options::Instance().value = 5;
    EXPECT_EQ(Singleton<Options>::Instance().value, 5);
}

}  // namespace
