// The controller's clips on the first track with a completion handler attached once.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/SkeletonGraphic.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "game/kit/ui/SpineAnimController.h"

namespace {

// Plays the same clip three times with one handler and counts completions. Each call replaces the
// entry on the track, so only the handler on the last entry may run.
TEST(SpineAnimControllerTest, PlayAttachesTheHandlerOnceAndSetsTheStartingClip) {
    engine::Player player{std::make_shared<engine::ManualClock>()};
    auto* go = engine::GameObject::Create("Cell");
    auto* graphic = go->AddComponent<engine::SkeletonGraphic>();
    graphic->clips = {{"Open", 0.5f}, {"Open_Idle", 1.0f}};
    auto* controller = go->AddComponent<SpineAnimController>();
    controller->skeletonGraphic = engine::Ref<engine::SkeletonGraphic>(graphic);
    controller->SetStartingAnimation("Open_Idle");
    EXPECT_EQ(graphic->startingAnimation, "Open_Idle");
    int done = 0;
    SpineAnimController::CompleteHandler handler([&](engine::TrackEntry*) { ++done; });
    controller->PlayAnimation("Open", handler, false);
    engine::TrackEntry* entry = controller->PlayAnimation("Open", handler, false);
    // This entry now holds the handler twice, yet the next PlayAnimation replaces it before it
    // completes.
    entry->Complete.Add(handler);  // a replaced entry's handlers do not carry over
    controller->PlayAnimation("Open", handler, false);
    // One second passes the end of the 0.5 s "Open" clip. Only the third entry completes, with its
    // single handler, so the count is 1.
    graphic->Advance(1.0f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(controller->PlayAnimation("Open_Idle")->animation, "Open_Idle");
    engine::DestroyImmediate(go);
}

// With skeletonGraphic unset, PlayAnimation returns null instead of an entry, so a caller must
// check the result before adding handlers to it.
TEST(SpineAnimControllerTest, WithoutAGraphicNothingPlays) {
    auto* go = engine::GameObject::Create("Cell");
    auto* controller = go->AddComponent<SpineAnimController>();
    EXPECT_EQ(controller->PlayAnimation("Open"), nullptr);
    engine::DestroyImmediate(go);
}

}  // namespace
