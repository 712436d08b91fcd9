// The camera brain's blends between virtual cameras and the listener that fires once the brain
// has finished blending into its own camera.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"
#include "game/kit/CameraBlendListener.h"

namespace {

// Each test gets its own brain and a manual clock, so blend progress depends only on the ticks the
// test makes.
class CameraBlendTest : public ::testing::Test {
protected:
    void SetUp() override {
        brain = engine::GameObject::Create("Brain")->AddComponent<engine::CameraBrain>();
        brain->defaultBlend = 1.0f;
    }
    // Cameras go before the brain, because their listeners hold references to it.
    void TearDown() override {
        for (auto* go : objects) engine::DestroyImmediate(go);
        engine::DestroyImmediate(brain->GetGameObject());
    }
    // A virtual camera with a listener counting its completions; switched off until Live().
    CameraBlendListener* Camera(const std::string& name, int* fired) {
        auto* go = engine::GameObject::Create(name);
        objects.push_back(go);
        auto* vcam = go->AddComponent<engine::VirtualCamera>();
        // Off before the listener is attached, so building a camera cannot start a blend by
        // itself.
        vcam->SetEnabled(false);
        auto* l = go->AddComponent<CameraBlendListener>();
        l->cameraBrain = engine::Ref<engine::CameraBrain>(brain);
        l->onBlendComplete.Add([fired] { ++*fired; });
        return l;
    }
    static void Live(CameraBlendListener* l) {
        // Off and on again, because a camera that went live earlier is still enabled. Returning to
        // A in the third case needs a real change of state, not a second SetEnabled(true).
        l->VirtualCamera()->SetEnabled(false);
        l->VirtualCamera()->SetEnabled(true);
    }
    void Run(float seconds) {
        // The small slack absorbs float error in the running sum, so 0.3 seconds gives three ticks
        // and not a fourth.
        for (float t = 0; t < seconds - 1e-4f; t += 0.1f) player.Tick(0.1f);
    }

    engine::Player player{std::make_shared<engine::ManualClock>()};
    engine::CameraBrain* brain = nullptr;
    std::vector<engine::GameObject*> objects;
};

TEST_F(CameraBlendTest, TheFirstCameraIsACutAndABlendFiresOnceItEnds) {
    int a = 0, b = 0;
    CameraBlendListener* first = Camera("A", &a);
    CameraBlendListener* second = Camera("B", &b);
    Live(first);
    player.Tick(0.1f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), first->VirtualCamera());
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(a, 1);  // in the frame it went live

    Live(second);
    player.Tick(0.1f);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_EQ(brain->ActiveVirtualCamera(), second->VirtualCamera());
    // One tick plus these eight puts the blend at 0.9 of its 1 second, still short of the end. The
    // next three carry it to 1.2.
    Run(0.8f);
    EXPECT_EQ(b, 0);
    EXPECT_TRUE(brain->IsBlending());
    Run(0.3f);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(b, 1);
    Run(1.0f);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(second->Waiting(), 0);
}

TEST_F(CameraBlendTest, WaitsEndWhenTheBlendEndsAndOnlyTheActiveCamerasFire) {
    const struct Case {
        const char* what;
        float blend;
        bool backToFirst;  // B goes live, then A again before B's blend ends
        int firstFired, secondFired;
    } cases[] = {
        {"blend to B", 1.0f, false, 1, 1},
        {"cut to B", 0.0f, false, 1, 1},
        {"B cut short by A", 1.0f, true, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        brain->defaultBlend = c.blend;
        int a = 0, b = 0;
        CameraBlendListener* first = Camera(std::string("A ") + c.what, &a);
        CameraBlendListener* second = Camera(std::string("B ") + c.what, &b);
        Live(first);
        Run(1.5f);
        Live(second);
        // Leaves a 1-second blend about 0.3 in, so switching back to A interrupts it. With a blend
        // of 0 the cut is already over.
        Run(0.3f);
        if (c.backToFirst) Live(first);
        Run(2.0f);
        EXPECT_EQ(a, c.firstFired);
        EXPECT_EQ(b, c.secondFired);
        EXPECT_EQ(first->Waiting() + second->Waiting(), 0);
        EXPECT_FALSE(brain->IsBlending());
        // The brain is shared by all cases. Its cameras are destroyed, the list is emptied so
        // TearDown does not destroy them twice, and a tick runs before the next case begins.
        for (auto* go : objects) engine::DestroyImmediate(go);
        objects.clear();
        player.Tick(0.1f);
    }
}

TEST_F(CameraBlendTest, AListenerWithoutItsOwnCameraOrDestroyedHearsNothing) {
    int fired = 0;
    auto* bare = engine::GameObject::Create("Bare");
    objects.push_back(bare);
    auto* lonely = bare->AddComponent<CameraBlendListener>();
    lonely->cameraBrain = engine::Ref<engine::CameraBrain>(brain);
    EXPECT_EQ(lonely->VirtualCamera(), nullptr);
    CameraBlendListener* gone = Camera("Gone", &fired);
    // Fetched first, since the listener cannot be asked once destroyed. Only that component goes;
    // its object and camera stay.
    engine::VirtualCamera* vcam = gone->VirtualCamera();
    engine::DestroyImmediate(gone);
    vcam->SetEnabled(true);
    Run(0.5f);
    // The camera did go live, so the zero count below comes from the missing listener and not from
    // an idle brain.
    EXPECT_EQ(brain->ActiveVirtualCamera(), vcam);
    EXPECT_EQ(fired, 0);
}

}  // namespace
