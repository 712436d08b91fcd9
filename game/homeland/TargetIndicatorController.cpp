/*
 * Shows an arrow bobbing over an element's widget while the guide camera visits the element.
 * PointAt makes the arrow if there is none, parks it to end an earlier bob, starts a new one and
 * sends the camera off with a callback that parks the arrow again. Shutdown, OnDestroy and Park
 * kill the tween before anything else, since it keeps writing the arrow's height.
 */
#include "game/homeland/TargetIndicatorController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/guide/ConditionGuideCheck.h"
#include "game/guide/ui/GuideCamera.h"
#include "game/homeland/EleEntity.h"
#include "game/homeland/IHasUiRoot.h"

namespace tw = engine::tween;

void TargetIndicatorController::Shutdown() {
    if (bob) bob->Kill(false);
    bob = nullptr;
    if (arrow) engine::Destroy(arrow.Get());
    arrow = {};
}

void TargetIndicatorController::OnDestroy() {
    if (bob) bob->Kill(false);
    bob = nullptr;
}

void TargetIndicatorController::Park() {
    if (bob) bob->Kill(false);
    bob = nullptr;
    if (arrow) arrow->GetTransform()->SetPosition(parkPosition);
}

void TargetIndicatorController::Bob(engine::GameObject* uiRoot) {
    engine::Transform* t = arrow->GetTransform();
    t->SetPosition(uiRoot->GetTransform()->Position());
    t->SetRotation(engine::Quaternion::identity);
    if (t->ChildCount() > 0) t->GetChild(0)->SetLocalEulerAngles(arrowEuler);
    // Read after the arrow is placed, as it is the low point of the bob: a local y of 2 with
    // bobHeight 0.5 moves between 2 and 2.5.
    const float y = t->LocalPosition().y;
    // The setter holds a Ref, so a tick after the arrow is gone writes nothing.
    engine::Ref<engine::Transform> ref(t);
    bob = tw::ToFloat([y] { return y; },
                      [ref](const float& v) {
                          if (auto* tr = ref.Get()) {
                              engine::Vector3 p = tr->LocalPosition();
                              p.y = v;
                              tr->SetLocalPosition(p);
                          }
                      },
                      y + bobHeight, bobDuration);
    // The loop has no end of its own; it runs until killed or until the linked arrow goes.
    bob->SetEase(tw::Ease::InOutSine).SetLoops(-1, tw::LoopType::Yoyo).SetLink(arrow.Get());
}

void TargetIndicatorController::PointAt(int32_t elementId) {
    engine::GameObject* uiRoot = IHasUiRoot::Find(elementId);
    EleEntity* element = ElementEntities::Find(elementId);
    if (!uiRoot || !element) return;
    pointedAt = elementId;
    if (!arrow) {
        if (engine::Template::IsRegistered(kArrowTemplate)) {
            arrow = engine::Ref<engine::GameObject>(engine::Instantiate(kArrowTemplate, GetTransform()));
        } else if (!warnedNoArrow_) {
            warnedNoArrow_ = true;
            engine::Log::Warning(std::string("target indicator: no template \"") + kArrowTemplate + "\"");
        }
    }
    Park();
    if (arrow) Bob(uiRoot);
    engine::Ref<TargetIndicatorController> self(this);
    GuideCamera::Focus(element->GetTransform(), nullptr, [self] {
        if (auto* c = self.Get()) c->Park();
    });
}
