#include "game/guide/ui/GuideCamera.h"

#include <cmath>

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/Joystick.h"
#include "engine/render/EffectJournal.h"
#include "engine/ui/EventSystem.h"
#include "game/homeland/HomelandContext.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/CoreGame.h"

namespace tw = engine::tween;

void GuideCameraVisit::Restore() {
    if (restored) return;
    restored = true;
    if (auto* es = eventSystem.Get()) es->SetEnabled(true);
    if (engine::Joystick* stick = engine::Joystick::TryFind("Movement")) stick->Enable();
}

void GuideCameraVisit::OnDestroy() {
    if (sequence) sequence->Kill(false);
    Restore();
}

engine::GameObject* GuideCamera::Focus(engine::Transform* target, std::function<void()> onFocused, std::function<void()> onDone,
                                       float delay) {
    engine::ui::EventSystem* es = engine::ui::EventSystem::current();
    if (!target || !es || !engine::Template::IsRegistered(kRigTemplate)) return nullptr;
    es->SetEnabled(false);
    engine::GameObject* rig = engine::Instantiate(kRigTemplate);
    rig->GetTransform()->SetPosition(target->Position());
    auto* visit = rig->AddComponent<GuideCameraVisit>();
    visit->eventSystem = engine::Ref<engine::ui::EventSystem>(es);
    rig->SetActive(false);
    if (engine::Joystick* stick = engine::Joystick::TryFind("Movement")) stick->Disable();
    auto* game = HomelandContext::GameAs<CoreGame>();
    if (CharacterPlayer* player = game ? game->Player() : nullptr) {
        player->StopMovement();
        auto* t = player->GetTransform();
        const engine::Vector3 d = target->Position() - t->Position();
        const float yaw = std::atan2(d.x, d.z) * 57.29578f;
        const engine::Quaternion from = t->Rotation(), to = engine::Quaternion::Euler({0, yaw, 0});
        tw::ToFloat([] { return 0.f; }, [t, from, to](const float& k) { t->SetRotation(engine::Quaternion::Slerp(from, to, k)); }, 1.f, 0.3f)
            ->SetLink(player->GetGameObject());
        engine::EffectJournal::Add(engine::EffectJournal::Kind::Effect, "Expression_Effect", {}, t->Position(), 1);
    }
    engine::Ref<engine::GameObject> rigRef(rig);
    engine::Ref<GuideCameraVisit> visitRef(visit);
    auto seq = tw::NewSequence();
    seq->AppendInterval(delay);
    seq->AppendCallback([rigRef] {
        if (rigRef) rigRef->SetActive(true);
    });
    seq->AppendInterval(kShowDelay);
    seq->AppendCallback([onFocused] {
        if (onFocused) onFocused();
    });
    seq->AppendInterval(kHold);
    seq->AppendCallback([rigRef] {
        if (rigRef) rigRef->SetActive(false);
    });
    seq->AppendInterval(kBack);
    seq->AppendCallback([rigRef, visitRef, onDone] {
        if (auto* v = visitRef.Get()) v->Restore();
        if (rigRef) engine::Destroy(rigRef.Get());
        if (onDone) onDone();
    });
    visit->sequence = seq;
    return rig;
}

bool GuideCamera::FocusOnRole(int32_t roleId) {
    engine::Transform* role = FindRole ? FindRole(roleId) : nullptr;
    if (!role) return false;
    Focused.push_back(roleId);
    Focus(role, nullptr, nullptr, 0);
    return true;
}
