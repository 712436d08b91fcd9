#pragma once
// The drag demonstration: a hand presses at one point, moves to another and lets go, 2.8 s a
// pass, repeated until the player touches the screen.
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "ui/dialogs/Dialog.h"

class HandClickAnim;

class DragGuideContext : public DialogContext {
public:
    engine::Vector3 From;
    engine::Vector3 To;
    int32_t TargetId = -1;   // -1: none
    std::string TargetName;  // empty: none
    int32_t SortingOrder = -1;
    std::string SortingLayer;
};

class DragGuideDialog : public Dialog<DragGuideContext> {
public:
    static constexpr float kPassSeconds = 0.3f + 0.25f + 1.5f + 0.25f + 0.5f;

    engine::Ref<HandClickAnim> handClickAnim;
    engine::Ref<engine::Transform> handClickTrans;
    int32_t passes = 0;  // passes begun

    // Registers "Dialog/DragGuideDialog" (built in code).
    static void RegisterTemplate();
    void Update() override;
    void Close() override;

protected:
    void Show() override;

private:
    engine::tween::TweenPtr sequence_;
};
