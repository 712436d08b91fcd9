/*
 * Loops a hand from one point to another as a tween sequence that Show builds and Close kills.
 * Each pass starts with a callback that puts the hand back at the start, so the loop needs no
 * reverse movement. Update closes the dialog as soon as the button is down.
 */
#include "game/guide/ui/DragGuideDialog.h"

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/guide/ui/CommonGuideDialog.h"

namespace tw = engine::tween;

void DragGuideDialog::RegisterTemplate() {
    engine::Template::Register("Dialog/DragGuideDialog", [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        root.AddComponent<engine::ui::Canvas>();
        auto* d = root.AddComponent<DragGuideDialog>();
        auto* hand = engine::GameObject::Create("Hand", root.GetTransform());
        hand->AddComponent<engine::ui::RectTransform>();
        hand->AddComponent<engine::ui::Image>()->raycastTarget = false;
        d->handClickAnim = engine::Ref<HandClickAnim>(hand->AddComponent<HandClickAnim>());
        d->handClickTrans = engine::Ref<engine::Transform>(hand->GetTransform());
    });
}

void DragGuideDialog::Show() {
    const auto& c = dialogContext;
    // Without a context or a hand nothing plays, though Update can still close the dialog if it
    // has a context.
    if (!c || !handClickTrans || !handClickAnim) return;
    if (c->SortingOrder != -1 || !c->SortingLayer.empty()) {
        if (auto* canvas = GetGameObject()->GetComponent<engine::ui::Canvas>()) {
            canvas->overrideSorting = true;
            canvas->sortingLayerName = c->SortingLayer.empty() ? "UI" : c->SortingLayer;
            canvas->sortingOrder = c->SortingOrder == -1 ? 100 : c->SortingOrder;
        }
    }
    if (sequence_) sequence_->Kill();
    auto* hand = handClickTrans.Get();
    auto* anim = handClickAnim.Get();
    const engine::Vector3 from = c->From, to = c->To;
    engine::Ref<DragGuideDialog> self(this);
    auto seq = tw::NewSequence();
    // Runs at the start of each pass: the previous one left the hand hidden at the end point, so
    // it is shown and moved back here.
    seq->AppendCallback([self, hand, anim, from] {
        if (!self) return;
        ++self->passes;
        hand->GetGameObject()->SetActive(true);
        hand->SetPosition(from);
        anim->TakeRestPose();
        anim->Release(0)->Kill(true);
    });
    seq->Append(anim->Press(0.3f));
    seq->AppendInterval(0.25f);
    auto move = tw::ToVector3([hand] { return hand->Position(); }, [hand](const engine::Vector3& p) { hand->SetPosition(p); }, to, 1.5f);
    move->SetEase(tw::Ease::OutSine);
    seq->Append(move);
    seq->AppendInterval(0.25f);
    seq->AppendCallback([hand] { hand->GetGameObject()->SetActive(false); });
    seq->AppendInterval(0.5f);
    // One pass: press until 0.3 s, move from 0.55 to 2.05 s, hide at 2.3 s, and stay hidden until
    // 2.8 s.
    seq->SetLoops(-1);
    seq->SetLink(GetGameObject());
    sequence_ = seq;
}

void DragGuideDialog::Update() {
    if (engine::Input::GetMouseButton(0) && dialogContext) Close();
}

void DragGuideDialog::Close() {
    // The member is emptied before the base Close, and the local copy keeps the sequence alive
    // until it is killed.
    auto seq = sequence_;
    sequence_.reset();
    Dialog<DragGuideContext>::Close();
    if (seq) seq->Kill();
}
