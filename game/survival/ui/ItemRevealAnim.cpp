/*
 * Builds the short tween sequences that reveal, flip or collapse objects and cards, and sends item
 * lists off as reward flights. Starting poses are set at once, while the moves are queued with
 * Append (after the previous step) or Join (alongside it) and run later on the tween system's
 * time. Objects may be destroyed in between, so callbacks that touch them hold a Ref and test it,
 * or the sequence is linked to the object. Where a finishing callback is attached decides its
 * fate: OnKill also runs when a sequence is cut short, OnComplete and appended callbacks do not.
 */
#include "game/survival/ui/ItemRevealAnim.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/EffectJournal.h"
#include "engine/tween/TweenEffects.h"
#include "engine/tween/TweenShapes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/items/ItemAssets.h"
#include "game/items/RewardFlyRequest.h"
#include "game/app/ConditionService.h"
#include "game/app/ConfigTables.h"
#include "game/kit/AudioController.h"
#include "game/kit/Haptics.h"
#include "game/items/RewardAnimator.h"
#include "game/homeland/CropMovableAgent.h"
#include "model/Resource.h"
#include "protocol/model/ItemKey.h"

namespace tw = engine::tween;

namespace {

// Plays the sound and also records it in the effect journal under `source`; calling the controller
// directly would leave no journal entry.
void PlaySound(const char* name, const char* source) {
    AudioController::Instance().PlaySound(name);
    engine::EffectJournal::Add(engine::EffectJournal::Kind::Sound, name, source);
}

// A tween with its ease, as a plain pointer for a sequence.
tw::TweenPtr Eased(tw::TweenPtr t, tw::Ease ease) {
    t->SetEase(ease);
    return t;
}

}  // namespace

void TweenGroup::AddSequence(tw::TweenPtr sequence) {
    // Null is ignored, so the result of RevealOne can be passed in unchecked. Entries stay after
    // their sequence ends, so Count includes finished ones until KillAll.
    if (sequence) sequences_.push_back(std::move(sequence));
}

void TweenGroup::KillAll() {
    // The list is moved out first: a kill callback that adds to this group or calls KillAll again
    // then works on the emptied member, not on the vector being looped over.
    auto running = std::move(sequences_);
    sequences_.clear();
    for (auto& s : running) s->Kill(false);
}

void ItemRevealAnim::RevealAll(const std::vector<engine::GameObject*>& objects, TweenGroup& group,
                               std::function<void()> onAllShown) {
    int last = -1;
    // Finds the last non-null entry, because its completion is what reports the whole list as
    // shown. With {a, null, b, null} that is index 2.
    for (int i = 0; i < static_cast<int>(objects.size()); ++i)
        if (objects[static_cast<size_t>(i)]) last = i;
    if (last < 0) {
        if (onAllShown) onAllShown();
        return;
    }
    auto done = std::make_shared<std::function<void()>>(std::move(onAllShown));
    for (int i = 0; i <= last; ++i) {
        engine::GameObject* go = objects[static_cast<size_t>(i)];
        if (!go) continue;
        go->SetActive(false);
        // The delay follows the list index, so a null entry leaves its gap: in {a, null, b}, b
        // starts at 0.4 s. Each drop lasts 0.45 s, longer than the 0.2 s step, so neighbours
        // overlap. KillAll on the group skips these callbacks, and onAllShown with them.
        group.AddSequence(RevealOne(go->GetTransform(), static_cast<float>(i) * kRevealStep, [i, last, done] {
            Haptics::Vibrate(10);
            PlaySound(revealSounds[static_cast<size_t>(engine::Random::Range(0, 3))], "ui");
            if (i == last && *done) (*done)();
        }));
    }
}

tw::TweenPtr ItemRevealAnim::RevealOne(engine::Transform* t, float delay, std::function<void()> onDone) {
    if (!t) return nullptr;
    const float d = baseDuration;
    // The rest position is read before the object is lifted; both the landing move and the kill
    // handler return to it, so a call during a running reveal would take a mid-air position as
    // rest.
    const engine::Vector3 rest = t->LocalPosition();
    const float k = static_cast<float>(engine::Random::Range(-3, 3));
    t->SetLocalPosition(rest + engine::Vector3{0, 0.2f, 0});
    t->SetLocalScale({0, 0, 0});
    t->SetLocalEulerAngles({k, k, k});
    engine::Ref<engine::Transform> ref(t);
    auto seq = tw::NewSequence();
    seq->AppendInterval(delay);
    seq->AppendCallback([ref] {
        if (ref) ref->GetGameObject()->SetActive(true);
    });
    seq->Append(Eased(tw::DOLocalMove(t, rest + engine::Vector3{0, 0.2f, 0}, d / 3), tw::Ease::OutCubic));
    seq->Join(Eased(tw::DOScale(t, {1, 1, 1}, d / 3), tw::Ease::InCubic));
    // Landing: with d = 0.5 the growth takes 0.167 s, this fall 0.133 s, and the squash and the
    // recovery 0.075 s each, 0.45 s in all after the delay.
    seq->Append(Eased(tw::DOLocalMove(t, rest, d * 0.26666668f), tw::Ease::InCubic));
    seq->Join(tw::DOLocalRotate(t, {0, 0, 0}, d * 0.15f));
    seq->Join(tw::DOShakeRotation(t, d * 0.26666668f, 10.0f, 2, 90.0f, true));
    seq->Append(tw::DOScale(t, squashScale, d * 0.15f));
    seq->Join(tw::DOLocalRotate(t, {0, 0, 0}, d * 0.15f));
    seq->Append(tw::DOScale(t, {1, 1, 1}, d * 0.15f));
    seq->SetLink(t->GetGameObject());
    seq->OnComplete(std::move(onDone));
    // Puts the pose back for a reveal stopped halfway, which would otherwise stay shrunken, raised
    // or tilted. It does not activate the object, so one killed during its delay remains hidden.
    seq->OnKill([ref, rest] {
        if (!ref) return;
        ref->SetLocalPosition(rest);
        ref->SetLocalScale({1, 1, 1});
        ref->SetLocalEulerAngles({0, 0, 0});
    });
    return seq;
}

// Needs a non-null `t`, which TryPunchReveal checks first. It does not hide the object itself: a
// caller that wants it unseen during the delay deactivates it beforehand, as UnlockChildren does.
tw::TweenPtr ItemRevealAnim::PunchReveal(engine::Transform* t, float duration, float delay, std::function<void()> onDone) {
    engine::Ref<engine::Transform> ref(t);
    auto seq = tw::NewSequence();
    seq->AppendInterval(delay);
    seq->AppendCallback([ref] {
        if (ref) ref->GetGameObject()->SetActive(true);
    });
    seq->Append(Eased(tw::DOPunchScale(t, {0.1f, 0.1f, 0}, duration, 6, 1.0f), tw::Ease::InQuad));
    seq->Join(Eased(tw::DOPunchPosition(t, {0, 1, 0}, duration, 2, 1.0f), tw::Ease::InQuart));
    seq->SetLink(t->GetGameObject());
    seq->OnKill(std::move(onDone));  // ended or killed
    return seq;
}

tw::TweenPtr ItemRevealAnim::TryPunchReveal(engine::Transform* t, float duration, float delay, std::function<void()> onDone) {
    return t ? PunchReveal(t, duration, delay, std::move(onDone)) : nullptr;
}

void ItemRevealAnim::SquashPop(engine::Transform* t) {
    if (!t) return;
    t->GetGameObject()->SetActive(true);
    t->SetLocalScale({0, 0, 0});
    auto seq = tw::NewSequence();
    // Wide and flat, then narrow and tall, then even: 0.3 s in all.
    seq->Append(tw::DOScale(t, {1.2f, 0.8f, 1.2f}, 0.1f));
    seq->Append(tw::DOScale(t, {0.8f, 1.2f, 0.8f}, 0.1f));
    seq->Append(tw::DOScale(t, {1, 1, 1}, 0.1f));
    seq->SetLink(t->GetGameObject());
}

void ItemRevealAnim::PunchRevealAll(const std::vector<engine::Transform*>& list, float total, std::function<void()> onDone) {
    if (list.empty()) return;
    // Null entries still use up a share: a total of 2 s over four entries, one of them null, gives
    // 0.5 s each and 1.5 s of playing. Everything is in one sequence, so an object appears when
    // the previous punch has ended.
    const float each = total / static_cast<float>(list.size());
    auto seq = tw::NewSequence();
    for (engine::Transform* t : list) {
        if (!t) continue;
        t->GetGameObject()->SetActive(false);
        engine::Ref<engine::Transform> ref(t);
        seq->AppendCallback([ref] {
            if (ref) ref->GetGameObject()->SetActive(true);
        });
        seq->Append(tw::DOPunchScale(t, {0.1f, 0.1f, 0}, each, 1, 1.0f));
        seq->Join(tw::DOPunchPosition(t, {0, 1, 0}, each, 10, 1.0f));
    }
    seq->OnComplete(std::move(onDone));
}

void ItemRevealAnim::UnlockChildren(engine::GameObject* root, engine::Transform* container, float duration, float step,
                                    std::function<void()> onDone) {
    if (!root || !container) return;
    root->SetActive(true);
    const int n = container->ChildCount();
    if (n == 0) {
        if (onDone) onDone();
        return;
    }
    // The callbacks share one copy of onDone, and the child with the highest index runs it. With
    // durations equal and `step` not negative, that child ends last. PunchReveal reports through
    // OnKill, so destroying that child early also triggers it.
    auto done = std::make_shared<std::function<void()>>(std::move(onDone));
    for (int i = 0; i < n; ++i) {
        engine::Transform* child = container->GetChild(i);
        child->GetGameObject()->SetActive(false);
        PunchReveal(child, duration, static_cast<float>(i) * step, [i, n, done] {
            PlaySound(kUnlockSound, "player");
            if (i + 1 == n && *done) (*done)();
        });
    }
}

tw::TweenPtr ItemRevealAnim::PopIn(engine::ui::CanvasGroup* panel, float duration) {
    auto seq = tw::NewSequence();
    // Without a panel the caller still gets a sequence, an empty one, and can chain onto it
    // without a null check.
    if (!panel) return seq;
    engine::GameObject* go = panel->GetGameObject();
    engine::Transform* t = go->GetTransform();
    go->SetActive(true);
    panel->alpha = 0;
    t->SetLocalScale({0, 0, 0});
    seq->Append(tw::ToFloat([panel] { return panel->alpha; }, [panel](const float& a) { panel->alpha = a; }, 1.0f, duration));
    seq->Join(tw::DOScale(t, {1.1f, 1.1f, 1.1f}, duration));
    seq->Append(tw::DOScale(t, {1, 1, 1}, 0.1f));
    // The alpha tween holds the raw panel pointer, so the link is what stops it when the panel's
    // object is destroyed.
    seq->SetLink(go);
    return seq;
}

void ItemRevealAnim::DelayedCropPop(engine::Transform* t, CropMovableAgent* agent) {
    if (!t) return;
    t->GetGameObject()->SetActive(false);
    engine::Ref<engine::Transform> ref(t);
    engine::Ref<CropMovableAgent> crop(agent);
    auto seq = tw::NewSequence();
    seq->AppendInterval(0.35f);
    seq->AppendCallback([ref] { SquashPop(ref.Get()); });
    // SquashPop runs as its own sequence and does not hold this one up: the pop spans 0.35 to 0.65
    // s and the wandering starts at 0.95 s, 0.3 s after the pop has settled.
    seq->AppendInterval(0.6f);
    seq->AppendCallback([crop] {
        if (crop) crop->Wander();
    });
    seq->SetLink(t->GetGameObject());
}

bool ItemRevealAnim::ShouldShowReward(int32_t key) {
    const auto& res = ConfigTables::Res;
    const auto* cnd = res ? res->resUiCondCfg.Find(key) : nullptr;
    // A table that is not loaded, a missing row and a null row all count as no condition, so the
    // reward is shown.
    return !cnd || !*cnd || ConditionService::AreAllMet((*cnd)->displayCondition);
}

void ItemRevealAnim::FlyRewards(engine::Transform* source, const std::vector<public_::Item>& items) {
    RewardAnimator* animator = RewardAnimator::Instance();
    if (!source || !animator) return;
    const engine::Vector3 from = source->Position();
    for (const public_::Item& item : items) {
        const int32_t key = protocol::ItemKeyOf(item);
        std::shared_ptr<ItemAssets::AssetsModel> model;
        if (!ItemAssets::TryGetAssets(key, model) || !model) continue;
        // Experience leaves here, before the prefab and display condition checks, and its flight
        // is given no count.
        if (key == kExperienceKey) {
            animator->FlySingleFromWorld(from, key, {}, {});
            continue;
        }
        const auto& exists = ElementDisplayKeys::AssetExists;
        if (model->modelPrefab.empty() || !exists || !exists(model->modelPrefab) || !ShouldShowReward(key)) continue;
        RewardFlyRequest request;
        request.Position = from;
        // The 64-bit count is clamped before narrowing, so 3,000,000,000 becomes 2,147,483,647 and
        // does not wrap to a negative number.
        request.Item = protocol::ItemFromKey(key, static_cast<int32_t>(std::clamp<int64_t>(item.count(), INT_MIN, INT_MAX)));
        request.ExactCount = true;
        animator->DropRewards(std::move(request));
    }
}

namespace {
// Turns about the vertical axis from the angle of its last turn (read back from the rotation,
// -90 would come back as 270 and turn the long way).
tw::TweenPtr TurnTo(engine::ui::RectTransform* card, std::shared_ptr<float> angle, float degrees, float duration) {
    engine::Transform* t = card->GetTransform();
    return tw::ToFloat([angle] { return *angle; },
                       [t, angle](const float& y) {
                           *angle = y;
                           t->SetLocalRotation(engine::Quaternion::Euler({0, y, 0}));
                       },
                       degrees, duration);
}
}  // namespace

tw::TweenPtr ItemRevealAnim::FlipCard(engine::ui::RectTransform* card, std::function<void()> onTurned,
                                      std::function<void()> onDone) {
    auto seq = tw::NewSequence();
    if (!card) return seq;
    engine::Transform* t = card->GetTransform();
    // Both turns share this angle: the first leaves it at -90, and the second starts from there
    // and goes back to 0.
    auto angle = std::make_shared<float>(0.0f);
    seq->Append(tw::DOScale(t, {1.1f, 1.1f, 1.1f}, 0.2f));
    seq->Append(TurnTo(card, angle, -90, 0.2f));
    // Runs at 0.4 s, when the card stands edge-on to a viewer facing it, so the content changes
    // unseen. Without a card neither callback runs.
    seq->AppendCallback(std::move(onTurned));
    seq->Append(TurnTo(card, angle, 0, 0.2f));
    seq->Append(tw::DOScale(t, {1, 1, 1}, 0.2f));
    seq->AppendCallback(std::move(onDone));
    seq->SetLink(card->GetGameObject());
    return seq;
}

tw::TweenPtr ItemRevealAnim::CollapseCard(engine::ui::RectTransform* card, std::function<void()> onDone) {
    auto seq = tw::NewSequence();
    if (!card) return seq;
    engine::Transform* t = card->GetTransform();
    seq->Append(tw::DOScale(t, {1.1f, 1.1f, 1.1f}, 0.2f));
    seq->Append(tw::DOScale(t, {1, 1, 1}, 0.2f));
    // The width stays at 0 afterwards while the scale is back at 1, so a card that is to be used
    // again needs its width set anew.
    seq->Join(tw::ToFloat([card] { return card->sizeDelta.x; }, [card](const float& w) { card->sizeDelta.x = w; }, 0.0f, 0.2f));
    seq->AppendCallback(std::move(onDone));
    seq->SetLink(card->GetGameObject());
    return seq;
}
