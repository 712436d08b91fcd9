// Turning a model in the interface by dragging, and its return after the wait.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/kit/ui/ResRenderDragEvent.h"

namespace {

// Sends pointer events by hand to a drag component that turns a separate model, and reads the
// model's yaw. A drag turns the model at once; a release starts a wait of 3 s and then a turn back
// of half a second to the yaw it had at Init. A new press during the wait calls that return off.
// Time moves only through Run.
class ResRenderDragEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        model = engine::GameObject::Create("model");
        model->GetTransform()->SetRotation(engine::Quaternion::Euler(0, 20, 0));
        drag = engine::GameObject::Create("render")->AddComponent<ResRenderDragEvent>();
        drag->Init(model->GetTransform());
    }
    void TearDown() override {
        // The component goes before the model whose transform it was given, and both go while the
        // player still exists.
        engine::DestroyImmediate(drag->GetGameObject());
        engine::DestroyImmediate(model);
        player_.reset();
        engine::Time::SetClock(saved_);
    }
    void Run(double seconds, float step = 1.f / 60) {
        for (double t = 0; t < seconds - 1e-6; t += step) player_->Tick(step);
    }
    // Angles read from 0 to 360, so a yaw of -10 comes back as 350.
    float Yaw() const { return model->GetTransform()->EulerAngles().y; }
    void Drag(float dx) {
        engine::ui::PointerEventData e;
        e.delta = engine::Vector2(dx, 0);
        drag->OnDrag(e);
    }

    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
    engine::GameObject* model = nullptr;
    ResRenderDragEvent* drag = nullptr;
    engine::ui::PointerEventData none;
};

TEST_F(ResRenderDragEventTest, DraggingRightTurnsLeftAndTheReleaseReturnsAfterTheWait) {
    drag->OnPointerDown(none);
    Drag(100);  // 0.3 degrees a pixel, to the left
    // 20 - 100 * 0.3 = -10, read as 350.
    EXPECT_NEAR(Yaw(), 350.f, 1e-2f);
    drag->OnPointerUp(none);
    Run(2.9);
    EXPECT_NEAR(Yaw(), 350.f, 1e-2f);  // still waiting
    // The last 0.1 s of the wait, 0.5 s for the turn back and a small margin.
    Run(0.1 + 0.5 + 0.05);
    EXPECT_NEAR(Yaw(), 20.f, 1e-2f);
}

TEST_F(ResRenderDragEventTest, APressWithinTheWaitCancelsTheReturn) {
    Drag(-50);
    EXPECT_NEAR(Yaw(), 35.f, 1e-2f);
    drag->OnPointerUp(none);
    Run(2);
    drag->OnPointerDown(none);
    // Five seconds after the release, a return that was still pending would have ended.
    Run(3);
    EXPECT_NEAR(Yaw(), 35.f, 1e-2f);
    // Unlike the release, Reset turns the model back at once: no frame runs before the check.
    drag->Reset();
    EXPECT_NEAR(Yaw(), 20.f, 1e-2f);
}

TEST_F(ResRenderDragEventTest, WithoutATransformNothingTurns) {
    auto* idle = engine::GameObject::Create("idle")->AddComponent<ResRenderDragEvent>();
    engine::ui::PointerEventData e;
    e.delta = engine::Vector2(100, 0);
    idle->OnDrag(e);
    idle->OnPointerUp(e);
    idle->Reset();
    EXPECT_FALSE(idle->recoverSequence);
    engine::DestroyImmediate(idle->GetGameObject());
}

}  // namespace
