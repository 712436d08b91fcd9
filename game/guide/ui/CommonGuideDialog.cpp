/*
 * Runs one guide step from its context: Show marks the dialog as showing, and Init sets the
 * sorting, hooks the target's button, fills the bubble and places the hand. The click, press and
 * release-anywhere routes meet in Finish, which closes the dialog and then runs the completion.
 * The canvas lift, the hand and the click hook sit on the target's objects instead of under the
 * dialog, so Close has to take each one off.
 */
#include "game/guide/ui/CommonGuideDialog.h"

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/guide/ui/GuideTargets.h"
#include "game/kit/ViewCameraManager.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
engine::Ref<CommonGuideDialog>& Last() {
    static engine::Ref<CommonGuideDialog> last;
    return last;
}
}  // namespace

CommonGuideDialog* CommonGuideDialog::ShowGuide(std::shared_ptr<CommonGuideContext> context) {
    auto* dialog = DialogUtil::ShowDialog<CommonGuideDialog>(std::move(context), DialogShowOption::ignoreQueue);
    Last() = engine::Ref<CommonGuideDialog>(dialog);
    return dialog;
}

// Needs both checks: the reference can be empty, and a dialog that has been closed may still exist
// with isShowing false.
CommonGuideDialog* CommonGuideDialog::Current() {
    auto* d = Last().Get();
    return d && d->isShowing ? d : nullptr;
}

void CommonGuideDialog::RegisterTemplate() {
    engine::Template::Register("Dialog/CommonGuideDialog", [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        root.AddComponent<engine::ui::Canvas>();
        auto* dialog = root.AddComponent<CommonGuideDialog>();
        auto* bg = engine::GameObject::Create("Background", root.GetTransform());
        bg->AddComponent<engine::ui::RectTransform>();
        auto* image = bg->AddComponent<engine::ui::Image>();
        image->color = {0, 0, 0, 0.6f};
        image->raycastTarget = true;
        dialog->background = engine::Ref<engine::ui::Image>(image);
        auto* bubble = engine::GameObject::Create("TextGuide", root.GetTransform());
        dialog->textGuide = engine::Ref<engine::ui::RectTransform>(bubble->AddComponent<engine::ui::RectTransform>());
        dialog->textGuide->sizeDelta = {600, 120};
        auto* label = bubble->AddComponent<engine::ui::Text>();
        // Neither the label nor the hand takes raycasts, so a tap on the hand reaches the button
        // it points at.
        label->raycastTarget = false;
        dialog->text = engine::Ref<engine::ui::Text>(label);
        auto* hand = engine::GameObject::Create("Hand", root.GetTransform());
        auto* handRect = hand->AddComponent<engine::ui::RectTransform>();
        hand->AddComponent<engine::ui::Image>()->raycastTarget = false;
        auto* anim = hand->AddComponent<HandClickAnim>();
        anim->handRectTransform = engine::Ref<engine::ui::RectTransform>(handRect);
        dialog->handClickAnim = engine::Ref<HandClickAnim>(anim);
        dialog->handClickTrans = engine::Ref<engine::Transform>(hand->GetTransform());
    });
}

void CommonGuideDialog::Show() {
    isShowing = true;
    Init();
}

void CommonGuideDialog::Init() {
    const auto& c = dialogContext;
    if (!c) return;
    // Either value alone switches custom sorting on and the other falls back to its default: order
    // -1 with layer "Top" gives 100 on "Top". With both unset the canvas is left as it is and
    // PlaceOnTarget adds no lift.
    if (c->SortingOrder != -1 || !c->SortingLayer.empty()) {
        sortingOrder = c->SortingOrder == -1 ? GuideSortingOrder : c->SortingOrder;
        sortingLayer = c->SortingLayer.empty() ? GuideSortingLayer : c->SortingLayer;
        customSorting = true;
        if (auto* canvas = GetGameObject()->GetComponent<engine::ui::Canvas>()) {
            canvas->overrideSorting = true;
            canvas->sortingOrder = sortingOrder;
            canvas->sortingLayerName = sortingLayer;
        }
    }
    engine::Transform* target = c->Target ? c->Target->TargetTransform() : nullptr;
    if (target) {
        if (auto* button = c->Target->TargetButton()) {
            if (!c->UsePointerDown) {
                button->onClick.Add(engine::Delegate<void()>(this, &CommonGuideDialog::Finish));
                boundButton_ = engine::Ref<engine::ui::Button>(button);
            } else {
                auto* relay = button->GetGameObject()->AddComponent<PointerDownRelay>();
                // The relay lives on the target's button, so it holds a checked reference in case
                // the dialog goes first.
                engine::Ref<CommonGuideDialog> self(this);
                relay->action = [self] {
                    if (self) self->Finish();
                };
                pointerDown_ = engine::Ref<PointerDownRelay>(relay);
            }
        }
    }
    // The dimmer is hidden by scaling it to zero; its object stays active.
    if (auto* bg = background.Get()) {
        const float s = c->ShowBackground ? 1.f : 0.f;
        bg->GetTransform()->SetLocalScale({s, s, s});
    }
    if (auto* label = text.Get()) {
        label->text = c->Text;
        // The line count depends on the text, so the text must be set first. One line is centred,
        // several are left-aligned.
        label->alignment = label->LineCount() <= 1 ? engine::ui::TextAnchor::MiddleCenter : engine::ui::TextAnchor::MiddleLeft;
    }
    if (target) {
        PlaceOnTarget(target);
        TurnHand();
        if (handClickAnim) {
            handClickAnim->TakeRestPose();  // the placed, turned pose is the one the taps return to
            handClickAnim->Play();
        }
    } else {
        if (!c->Text.empty() && textGuide) textGuide->anchoredPosition = textGuide->anchoredPosition + c->TextOffset;
        if (handClickAnim) handClickAnim->Stop();
    }
}

void CommonGuideDialog::PlaceOnTarget(engine::Transform* target) {
    const auto& c = *dialogContext;
    if (customSorting) {
        auto* lift = target->GetGameObject()->AddComponent<GuideCanvasLift>();
        lift->overrideSorting = true;
        lift->sortingLayerName = sortingLayer;
        // One above the dialog's own canvas, so with the default order of 100 the target is drawn
        // at 101, over the dimmer.
        lift->sortingOrder = sortingOrder + 1;
        lift->Apply();
        lift_ = engine::Ref<GuideCanvasLift>(lift);
    }
    engine::Transform* hand = handClickTrans.Get();
    // As a child of the target the hand moves along with it, but it also leaves the dialog's
    // hierarchy, which is why Close destroys it by itself.
    if (hand) hand->SetParent(target, false);
    engine::Vector3 anchor = c.AtOrigin ? engine::Vector3{0, 0, 0} : target->Position();
    if (textGuide) {
        auto* bubble = textGuide->GetTransform();
        // The bubble takes the target's x and y but keeps its own depth, unless the context asks
        // for the origin.
        anchor.z = c.AtOrigin ? 0.f : bubble->Position().z;
        bubble->SetPosition(anchor);
        textGuide->anchoredPosition = textGuide->anchoredPosition + c.TextOffset;
    }
    if (hand) {
        hand->SetPosition(anchor);
        // Measured in the target's local space, since the hand is its child by now.
        hand->SetLocalPosition({c.HandOffset.x, c.HandOffset.y, 0});
    }
}

void CommonGuideDialog::TurnHand() {
    auto* cameras = ViewCameraManager::Instance();
    engine::Camera* camera = cameras ? cameras->GetCamera(CameraTag::UI) : nullptr;
    engine::Transform* hand = handClickTrans.Get();
    if (!camera || !hand) return;
    const engine::Vector3 p = camera->WorldToScreenPoint(hand->Position());
    // Tells whether the hand is within avoidRect.x of the right edge: on a screen 1920 wide the
    // limit is 1720, so a hand at 1800 counts as right. Near the bottom the hand is rotated, and
    // also flipped when on the right; higher up only the right side needs mirroring.
    const bool right = p.x > static_cast<float>(engine::Screen::width()) - avoidRect.x;
    if (p.y < avoidRect.y) {
        hand->SetLocalEulerAngles({0, right ? 180.f : 0.f, 108.f});
    } else if (right) {
        hand->SetLocalScale({-1, 1, 1});
    }
}

void CommonGuideDialog::Update() {
    if (isShowing && dialogContext && dialogContext->ClickAnywhere && engine::Input::GetMouseButtonUp(0)) Finish();
}

// Runs the completion at most once. Close sets finished_ too, so a dialog closed from elsewhere
// never completes its step. The callback is copied out before Close and called last, when the
// target has been cleared and Current no longer returns this dialog, so it can start the next
// guide.
void CommonGuideDialog::Finish() {
    if (finished_) return;
    finished_ = true;
    auto complete = dialogContext ? dialogContext->OnComplete : nullptr;
    Close();
    if (complete) complete();
}

void CommonGuideDialog::Close() {
    // Remembered before the flag is cleared, so that a second Close skips the clean-up below.
    const bool wasShowing = isShowing;
    isShowing = false;
    finished_ = true;
    Dialog<CommonGuideContext>::Close();
    if (!wasShowing) return;
    if (auto* lift = lift_.Get()) {
        // Must come before the lift is destroyed, as the lift itself knows what it added to the
        // target.
        lift->RemoveAdded();
        engine::DestroyImmediate(lift);
    }
    lift_.Reset();
    // Has to name the same object and method as the Add in Init, or the target's button would keep
    // calling this dialog.
    if (auto* button = boundButton_.Get()) button->onClick.Remove(engine::Delegate<void()>(this, &CommonGuideDialog::Finish));
    boundButton_.Reset();
    if (auto* relay = pointerDown_.Get()) engine::DestroyImmediate(relay);
    pointerDown_.Reset();
    if (textGuide) engine::Destroy(textGuide->GetGameObject());
    if (handClickTrans) {
        if (handClickAnim) handClickAnim->Stop();
        engine::DestroyImmediate(handClickTrans->GetGameObject());
    }
}
