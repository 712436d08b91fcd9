/*
 * Drives one arrow object between two poses, pointing from the player and hovering over the
 * target. The static calls record the request in a shared State and pass it to the manager, where
 * Show stores the target and the reach. Update then measures the player's ground distance each
 * frame and picks Point or Hover. The position kNoTarget means there is nothing to show, and the
 * bob tween exists only for the hover pose, so leaving that pose has to kill it.
 */
#include "game/guide/GuideArrowManager.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/homeland/RegisteredEntity.h"
#include "game/homeland/HomelandContext.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/CoreGame.h"

namespace tw = engine::tween;

namespace {

// Compares squared lengths, so positions closer than about 0.00001 units count as equal.
bool Same(const engine::Vector3& a, const engine::Vector3& b) { return (a - b).sqrMagnitude() < 1e-10f; }

}  // namespace

GuideArrowManager& GuideArrowManager::Get() {
    if (GuideArrowManager* m = Instance()) return *m;
    return *engine::GameObject::Create("GuideArrowManager")->AddComponent<GuideArrowManager>();
}

void GuideArrowManager::ShowArrow(int32_t targetId, float height, float radius) {
    auto& s = Current();
    s.shown = true;
    s.targetId = targetId;
    s.height = height;
    s.radius = radius;
    ++s.shows;
    Get().Show(targetId, height, radius);
}

void GuideArrowManager::HideArrow() {
    Current().shown = false;
    Current().targetId = 0;
    // Goes through Instance rather than Get, so hiding never creates a manager.
    if (GuideArrowManager* m = Instance()) m->Hide();
}

void GuideArrowManager::Reset() {
    Current() = State{};
    if (GuideArrowManager* m = Instance()) m->Hide();
}

void GuideArrowManager::OnDestroy() { KillBob(); }

void GuideArrowManager::KillBob() {
    if (bob) bob->Kill(false);
    bob = nullptr;
}

bool GuideArrowManager::Hovering() const { return bob && bob->IsActive(); }

void GuideArrowManager::Show(int32_t targetId, float height, float radius) {
    height_ = height;
    radius_ = radius;
    const engine::Vector3 previous = targetPosition;
    // An id that isn't registered leaves the position as it was; after Hide that is kNoTarget, and
    // Update stays idle.
    if (RegisteredEntity* e = EntityRegistry::Find(targetId)) targetPosition = e->GetTransform()->Position();
    lookPoint_ = {targetPosition.x, 0, targetPosition.z};
    if (!arrow) {
        if (engine::Template::IsRegistered(kArrowTemplate)) {
            arrow = engine::Ref<engine::GameObject>(engine::Instantiate(kArrowTemplate, GetTransform()));
        } else if (!warnedNoArrow_) {
            warnedNoArrow_ = true;
            engine::Log::Warning(std::string("guide arrow: no template \"") + kArrowTemplate + "\"");
        }
    }
    needsPointingRotation_ = true;
    if (arrow) arrow->SetActive(true);
    // A moved target ends the bob so that Hover places the arrow anew; asking for the same spot
    // again lets the running bob go on.
    if (!Same(previous, targetPosition)) KillBob();
}

void GuideArrowManager::Hide() {
    if (arrow) arrow->SetActive(false);
    targetPosition = kNoTarget;
    KillBob();
}

void GuideArrowManager::Update() {
    if (Same(targetPosition, kNoTarget)) return;
    auto* game = HomelandContext::GameAs<CoreGame>();
    CharacterPlayer* player = game ? game->Player() : nullptr;
    if (!player) return;
    const engine::Vector3 p = player->GetTransform()->Position();
    const float dx = lookPoint_.x - p.x, dz = lookPoint_.z - p.z;
    // Squared ground distance, height ignored: with radius 3, offsets 2 and 2 give 8, not above 9,
    // so the arrow hovers.
    if (dx * dx + dz * dz > radius_ * radius_) {
        Point(p);
        return;
    }
    // Hover changes the child's rotation, so the next Point has to restore it once.
    needsPointingRotation_ = true;
    Hover();
}

void GuideArrowManager::Point(const engine::Vector3& from) {
    if (!arrow) return;
    engine::Transform* t = arrow->GetTransform();
    if (needsPointingRotation_) {
        needsPointingRotation_ = false;
        if (t->ChildCount() > 0) t->GetChild(0)->SetLocalEulerAngles(pointingRotation);
    }
    // The bob writes the local height every tick and would fight the ground position set below.
    KillBob();
    const engine::Vector3 d = targetPosition - from;
    const float length = d.magnitude();
    // A player standing on the target gives a zero direction, which avoids dividing by zero.
    const engine::Vector3 dir = length > 0.00001f ? d * (1 / length) : engine::Vector3{};
    t->SetPosition({from.x + kPointDistance * dir.x, 0, from.z + kPointDistance * dir.z});
    const engine::Vector3 look = lookPoint_ - t->Position();
    // LookRotation needs a direction, so an arrow already at the look point keeps its rotation.
    if (look.sqrMagnitude() > 1e-10f) t->SetRotation(engine::Quaternion::LookRotation(look));
}

void GuideArrowManager::Hover() {
    if (!arrow || Hovering()) return;
    engine::Transform* t = arrow->GetTransform();
    t->SetPosition({targetPosition.x, height_, targetPosition.z});
    t->SetRotation(engine::Quaternion::identity);
    if (t->ChildCount() > 0) t->GetChild(0)->SetLocalEulerAngles(hoverRotation);
    KillBob();
    // The tween writes local height, so its start is read in local space too. From 2 it rises to
    // 2.5 in 0.6 seconds, then returns, without end.
    const float y = t->LocalPosition().y;
    engine::Ref<engine::Transform> ref(t);
    bob = tw::ToFloat([y] { return y; },
                      [ref](const float& v) {
                          if (auto* tr = ref.Get()) {
                              engine::Vector3 lp = tr->LocalPosition();
                              lp.y = v;
                              tr->SetLocalPosition(lp);
                          }
                      },
                      y + bobAmplitude, bobDuration);
    // The link ties the endless tween to the arrow's lifetime.
    bob->SetEase(tw::Ease::InOutSine).SetLoops(-1, tw::LoopType::Yoyo).SetLink(arrow.Get());
}
