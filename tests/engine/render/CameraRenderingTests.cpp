// The end of each camera's rendering once a frame, and the line renderer's points.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRendering.h"
#include "engine/render/LineRenderer.h"

namespace {

// Records the cameras whose rendering ended, and what the frame's LateUpdate had done by then.
class Listener : public engine::Behaviour {
public:
    // An entry is the camera object's name, "@" and the listener's LateUpdate count at the time of
    // the call, so "World@1" shows that the first frame's LateUpdate had already run when World's
    // rendering ended.
    std::vector<std::string> ended;
    int lateUpdates = 0;
    bool throwOnFirst = false;
    // A subscription is named by the pair of object and method, so OnDisable can build an equal
    // pair and remove it without a stored handle.
    void OnEnable() override { engine::RenderPipelineManager::endCameraRendering().Add({this, &Listener::Ended}); }
    void OnDisable() override { engine::RenderPipelineManager::endCameraRendering().Remove({this, &Listener::Ended}); }
    void LateUpdate() override { ++lateUpdates; }
    void Ended(const engine::Camera* camera) {
        // The entry goes in before the throw below, so the failing call is recorded as well.
        ended.push_back(camera->GetGameObject()->Name() + "@" + std::to_string(lateUpdates));
        // The size is 1 only during the first call, so just one camera's event fails and the later
        // ones run normally.
        if (throwOnFirst && ended.size() == 1) throw std::runtime_error("listener failed");
    }
};

engine::Camera* MakeCamera(const char* name, float depth) {
    auto* c = engine::GameObject::Create(name)->AddComponent<engine::Camera>();
    c->depth = depth;
    return c;
}

TEST(CameraRenderingTest, EachEnabledCameraEndsItsRenderingOnceAFrameAfterLateUpdate) {
    engine::Player player(std::make_shared<engine::ManualClock>());
    // The cameras are made out of depth order (5, -1, 0, 1), so creation order cannot pass for
    // depth order: Ui is made first and must end last.
    MakeCamera("Ui", 5);
    auto* world = MakeCamera("World", -1);
    auto* off = MakeCamera("Off", 0);
    // A camera is left out either because its component is disabled, as here, or because its
    // object is inactive, as with Hidden. Both have depths between World's -1 and Ui's 5, so a
    // wrongly included one would show up between the two expected entries.
    off->SetEnabled(false);
    auto* hidden = MakeCamera("Hidden", 1);
    hidden->GetGameObject()->SetActive(false);
    auto* listener = engine::GameObject::Create("Listener")->AddComponent<Listener>();
    player.Tick(0.016f);
    EXPECT_EQ(listener->ended, (std::vector<std::string>{"World@1", "Ui@1"}));  // by depth
    world->SetEnabled(false);
    player.Tick(0.016f);
    // The list grows over the frames: the first two entries are from the first tick, and only
    // "Ui@2" is new because World is now disabled.
    EXPECT_EQ(listener->ended, (std::vector<std::string>{"World@1", "Ui@1", "Ui@2"}));
    // Not heard once switched off.
    listener->SetEnabled(false);
    // Ui is still enabled in this third frame, but OnDisable has removed the subscription, so the
    // size stays at 3.
    player.Tick(0.016f);
    EXPECT_EQ(listener->ended.size(), 3u);
}

TEST(CameraRenderingTest, AFailingListenerLeavesTheOtherCamerasRendering) {
    engine::Player player(std::make_shared<engine::ManualClock>());
    engine::Log::SetConsole(false);
    MakeCamera("A", 0);
    MakeCamera("B", 1);
    auto* listener = engine::GameObject::Create("Listener")->AddComponent<Listener>();
    listener->throwOnFirst = true;
    // The frame count is static and may already have moved on in other tests, so the check
    // compares it with this earlier value, not with a fixed number.
    const int64_t frames = engine::RenderPipelineManager::FrameCount();
    player.Tick(0.016f);
    engine::Log::SetConsole(true);
    // The exception leaves the call for A, yet the same listener is still called for B in that
    // frame, and the frame is counted as usual.
    EXPECT_EQ(listener->ended, (std::vector<std::string>{"A@1", "B@1"}));
    EXPECT_EQ(engine::RenderPipelineManager::FrameCount(), frames + 1);
}

TEST(LineRendererTest, PointsInsideTheCountAreKeptOthersIgnored) {
    engine::Log::SetConsole(false);
    auto* go = engine::GameObject::Create("Line");
    auto* line = go->AddComponent<engine::LineRenderer>();
    line->SetPositionCount(2);
    const struct {
        int32_t index;
        // With two points the valid indices are 0 and 1. Index 2 equals the count and -1 lies
        // below it, so the write of {7, 7, 7} is dropped and the read gives a default vector.
        engine::Vector3 set, read;
    } cases[] = {{0, {1, 2, 3}, {1, 2, 3}}, {1, {4, 5, 6}, {4, 5, 6}}, {2, {7, 7, 7}, {}}, {-1, {7, 7, 7}, {}}};
    for (const auto& c : cases) {
        line->SetPosition(c.index, c.set);
        EXPECT_EQ(line->GetPosition(c.index), c.read) << c.index;
    }
    // The refused write at index 2 did not grow the line; only SetPositionCount changes the count
    // here.
    EXPECT_EQ(line->positionCount(), 2);
    line->SetPositionCount(3);  // grown: the old points stay, the new one at the origin
    EXPECT_EQ(line->GetPosition(1), (engine::Vector3{4, 5, 6}));
    EXPECT_EQ(line->GetPosition(2), (engine::Vector3{}));
    // A negative count is taken as zero and empties the line.
    line->SetPositionCount(-4);
    EXPECT_EQ(line->positionCount(), 0);
    engine::Log::SetConsole(true);
    engine::DestroyImmediate(go);
}

}  // namespace
