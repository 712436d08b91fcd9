/*
 * Ends a registered entity in each of four ways (release, destruction, both, or the end of the
 * engine player) and checks that its id is then free for a second entity. Both share one fixed id,
 * so a leftover entry would show at once in the lookup.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "game/homeland/RegisteredEntity.h"

namespace {

class Entity : public RegisteredEntity {
public:
    int32_t Id() const override { return 4711; }
};

// Each case ends the first entity its own way, then registers a second under the same id.
TEST(RegisteredEntityTest, AnEndedEntityLeavesTheRegistryToTheNextOne) {
    enum class End { Released, DestroyedInitialised, DestroyedAfterRelease, PlayerEnded };
    for (const End end : {End::Released, End::DestroyedInitialised, End::DestroyedAfterRelease, End::PlayerEnded}) {
        SCOPED_TRACE(static_cast<int>(end));
        {
            // The inner scope ends this player before the second is made. For PlayerEnded that is
            // the only thing that ends the entity, which is why the check inside the scope leaves
            // that case out.
            engine::Player player(std::make_shared<engine::ManualClock>());
            auto* first = engine::GameObject::Create("First")->AddComponent<Entity>();
            first->Init();
            ASSERT_EQ(EntityRegistry::Find(4711), first);
            if (end == End::Released || end == End::DestroyedAfterRelease) first->Release();
            if (end == End::DestroyedInitialised || end == End::DestroyedAfterRelease)
                engine::DestroyImmediate(first->GetGameObject());
            if (end != End::PlayerEnded) {
                EXPECT_EQ(EntityRegistry::Find(4711), nullptr);
            }
        }
        EXPECT_EQ(EntityRegistry::Find(4711), nullptr);
        engine::Player player(std::make_shared<engine::ManualClock>());
        auto* second = engine::GameObject::Create("Second")->AddComponent<Entity>();
        second->Init();
        EXPECT_EQ(EntityRegistry::Find(4711), second);
        second->Release();
    }
}

}  // namespace
