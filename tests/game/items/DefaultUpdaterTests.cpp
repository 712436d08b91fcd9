// The reward bar's stand-in: the collect targets' fallback while it lives; a second one takes
// over, and destroying the first leaves the second in place.
#include <gtest/gtest.h>

#include "game/items/DefaultUpdater.h"
#include "tests/game/shop/ShopFixture.h"

namespace shop_test {
namespace {

// Only its address and active flag matter to the lookups, so the flight calls do nothing. The test
// never sets the flag itself; a change can only come through the registry.
class StubCounter : public IResourceCounter {
public:
    void SetLandingPoint(std::optional<engine::Vector3>) override {}
    std::optional<engine::Vector3> GetLandingPoint() const override { return {}; }
    engine::Vector3 LandingPosition() override { return {}; }
    bool IsActive() const override { return active; }
    void SetIsActive(bool a) override { active = a; }
    bool Accepts() const override { return true; }
    void CaptureTarget() override {}
    void RefreshNow() override {}
    bool active = false;
};

// The DefaultUpdater made last is the fallback, and a counter registered under the key hides it
// only until that counter is deactivated.
TEST_F(ShopTest, TheFallbackTakesKeysWithoutALiveCounterAndADestroyedOneClearsOnlyItself) {
    CollectTargetRegistry::Clear();
    EXPECT_EQ(CollectTargetRegistry::Find(kCoin), nullptr);
    auto* first = engine::GameObject::Create("First")->AddComponent<DefaultUpdater>();
    auto* second = engine::GameObject::Create("Second")->AddComponent<DefaultUpdater>();
    EXPECT_EQ(CollectTargetRegistry::Find(kCoin), second);
    StubCounter bar;
    CollectTargetRegistry::Register(kCoin, &bar);
    EXPECT_EQ(CollectTargetRegistry::Find(kCoin), &bar);  // a live bar first
    CollectTargetRegistry::Deactivate(kCoin, &bar);
    EXPECT_EQ(CollectTargetRegistry::Find(kCoin), second);

    engine::DestroyImmediate(first->GetGameObject());  // not the fallback: it stays
    EXPECT_EQ(CollectTargetRegistry::Fallback(), second);
    second->GetTransform()->SetPosition({3, 4, 0});
    EXPECT_EQ(second->LandingPosition().x, 3.0f);
    second->SetLandingPoint(engine::Vector3{7, 8, 0});
    EXPECT_EQ(second->LandingPosition().x, 7.0f);
    second->SetTargetPosition(std::nullopt);
    EXPECT_EQ(second->GetFlyTarget().x, 3.0f);  // its own place again
    int called = 0;
    second->CompleteCollect([&] { ++called; });
    second->UpdateImmediately([&] { ++called; });
    EXPECT_EQ(called, 0);
    engine::DestroyImmediate(second->GetGameObject());
    EXPECT_EQ(CollectTargetRegistry::Fallback(), nullptr);
    EXPECT_EQ(CollectTargetRegistry::Find(kGem), nullptr);
    // Deactivate keeps a counter listed, so the registry must forget bar's address before this
    // stack object goes away.
    CollectTargetRegistry::Clear();
}

}  // namespace
}  // namespace shop_test
