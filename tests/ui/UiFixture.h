/*
 * Lets UI tests step frames by hand and feed in input without a real screen or real time. SetUp
 * puts a manual clock under a player and builds the input driver, the event system and a canvas.
 * Tests then add widgets, queue input on driver_ and move on with Tick, Run or Flush. Derived
 * fixtures call this SetUp first and this TearDown last.
 */
#pragma once
// A world on a manual clock with an event system, an input driver and a 1080 x 1920 screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The process-wide clock is remembered before the manual one comes into use, so that
        // TearDown can put it back.
        saved_ = engine::Time::ClockPtr();
        clock_ = std::make_shared<engine::ManualClock>();
        player_ = std::make_unique<engine::Player>(clock_);
        engine::Screen::SetResolution(1080, 1920);
        driver_ = std::make_unique<engine::InputDriver>();
        system_ = engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
        canvas_ = engine::GameObject::Create("Canvas");
        canvas_->AddComponent<engine::ui::Canvas>()->size = {1080, 1920};
        canvas_->AddComponent<engine::ui::RectTransform>();
    }
    void TearDown() override {
        // Taken down in the reverse of the order they were made, with the old clock restored once
        // the player is gone.
        driver_.reset();
        player_.reset();
        engine::Time::SetClock(saved_);
    }
    // One frame of dt seconds.
    void Tick(float dt = 1.0f / 60.0f) {
        player_->Tick(dt);
    }
    // Frames until `seconds` have passed.
    void Run(float seconds, float dt = 1.0f / 60.0f) {
        // Runs whole frames, so 0.04 seconds at 1/60 takes three. The small margin absorbs
        // rounding in the summed t: without it, a sum that falls just short of `seconds` would add
        // a frame.
        for (float t = 0; t < seconds - 1e-5f; t += dt) Tick(dt);
    }
    // Ticks until every queued input action is applied.
    void Flush(float dt = 1.0f / 60.0f) {
        while (driver_->Pending() > 0) Tick(dt);
    }
    // A widget with an image, placed by its lower-left corner.
    engine::GameObject* Widget(const char* name, engine::Vector2 pos, engine::Vector2 size,
                               engine::GameObject* parent = nullptr) {
        // Without a parent the widget goes directly under the canvas.
        auto* go = engine::GameObject::Create(name, (parent ? parent : canvas_)->GetTransform());
        auto* rt = go->AddComponent<engine::ui::RectTransform>();
        // With both anchors and the pivot at zero, anchoredPosition is the distance between the
        // lower-left corners of parent and widget, and sizeDelta is the plain size.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        go->AddComponent<engine::ui::Image>();
        return go;
    }

    std::shared_ptr<engine::IClock> saved_;
    std::shared_ptr<engine::ManualClock> clock_;
    std::unique_ptr<engine::Player> player_;
    std::unique_ptr<engine::InputDriver> driver_;
    // Plain pointers to objects in the world: the fixture neither deletes them nor sets them back
    // to null.
    engine::ui::EventSystem* system_ = nullptr;
    engine::GameObject* canvas_ = nullptr;
};

}  // namespace uitest
