/*
 * Animates the prompt of a ruined building, passes the player's trigger events on to a parent
 * decoration, and forwards triggers and speed to an animator. The prompt's enter and exit events
 * lead to Show and Hide, which build opposite two-phase sequences and keep the running one in one
 * shared field. Each of them kills the earlier sequence before building its own, since both drive
 * the same transforms and canvas groups. The small helpers at the top give the tweens linear
 * easing and test whether the actor is the player.
 */
#include "game/survival/ui/DecorationViews.h"

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/ui/DecorationEntity.h"

namespace {
// False for null as well as for characters of another class, so the handlers need no null test of
// their own.
bool IsPlayer(Character* c) { return c && dynamic_cast<CharacterPlayer*>(c); }

// Returns the tween it was given, so that calls can be nested straight into Insert.
engine::tween::TweenPtr Linear(engine::tween::TweenPtr t) {
    t->SetEase(engine::tween::Ease::Linear);
    return t;
}
engine::tween::TweenPtr MoveY(engine::Transform* t, float y, float duration) {
    // The callbacks run long after this function has returned, so they hold a Ref and test it at
    // each step instead of keeping the bare pointer.
    const engine::Ref<engine::Transform> tr(t);
    return Linear(engine::tween::ToFloat([tr] { return tr ? tr->Position().y : 0.0f; },
                                         [tr](const float& v) {
                                             if (!tr) return;
                                             // The position is read afresh at each step and only y
                                             // is replaced, so a movement in x or z made meanwhile
                                             // is kept.
                                             engine::Vector3 p = tr->Position();
                                             p.y = v;
                                             tr->SetPosition(p);
                                         },
                                         y, duration));
}
engine::tween::TweenPtr Scale(engine::Transform* t, float s, float duration) {
    return Linear(engine::tween::DOScale(t, {s, s, s}, duration));
}
engine::tween::TweenPtr Fade(engine::ui::CanvasGroup* g, float alpha, float duration) {
    return Linear(engine::tween::DOFade(g, alpha, duration));
}
}  // namespace

void BuildingDecorationRuinChange::Show() {
    // A player who steps in and out quickly would otherwise leave two sequences pulling the same
    // objects in opposite directions.
    if (sequence_) sequence_->Kill();
    auto seq = engine::tween::NewSequence();
    // Length of the second phase, which makes both phases end with the hammer's move: by default
    // 0.5 - 0.3 = 0.2 s, running from 0.3 s to 0.5 s. It relies on moveDuration being no shorter
    // than otherDuration.
    const float rest = moveDuration - otherDuration;
    if (hammerObj) seq->Insert(0, MoveY(hammerObj, -2, moveDuration));
    if (interactPoint) {
        // Must be read before the next line overwrites the scale, because it is the end value of
        // the first tween, which starts from 1.1.
        const engine::Vector3 present = interactPoint->LocalScale();
        interactPoint->SetLocalScale({1.1f, 1.1f, 1.1f});
        seq->Insert(0, Linear(engine::tween::DOScale(interactPoint, present, otherDuration)));
        seq->Insert(otherDuration, Scale(interactPoint, 1, rest));
    }
    if (canvasGroup) seq->Insert(0, Fade(canvasGroup, 1, otherDuration));
    const engine::Ref<engine::GameObject> shown(showObj);
    engine::ui::CanvasGroup* group = showCanvasGroup;
    // The getter returns a constant 0, so the content fades in from nothing whatever alpha the
    // group was left with. The object is switched on by the setter, and so not before this second
    // phase begins.
    seq->Insert(otherDuration, Linear(engine::tween::ToFloat([] { return 0.0f; },
                                                             [shown, group](const float& a) {
                                                                 if (engine::GameObject* o = shown.Get()) o->SetActive(true);
                                                                 if (group) group->alpha = a;
                                                             },
                                                             1.0f, rest)));
    seq->SetLink(this);
    sequence_ = seq;
}

void BuildingDecorationRuinChange::Hide() {
    if (sequence_) sequence_->Kill();
    auto seq = engine::tween::NewSequence();
    const float rest = moveDuration - otherDuration;
    if (hammerObj) seq->Insert(0, MoveY(hammerObj, 0, moveDuration));
    if (interactPoint) {
        // The phases swap lengths compared with Show: by default the swell to 1.1 takes 0.2 s and
        // the shrink to 0 the remaining 0.3 s, again 0.5 s together.
        seq->Insert(0, Scale(interactPoint, 1.1f, rest));
        seq->Insert(rest, Scale(interactPoint, 0, otherDuration));
    }
    if (canvasGroup) seq->Insert(0, Fade(canvasGroup, 0, otherDuration));
    const engine::Ref<engine::GameObject> shown(showObj);
    engine::ui::CanvasGroup* group = showCanvasGroup;
    // Unlike in Show, the start value is read from the group: content standing at alpha 0.4 fades
    // from 0.4 and does not jump to 1 first.
    seq->Insert(otherDuration, Linear(engine::tween::ToFloat([group] { return group ? group->alpha : 0.0f; },
                                                             [shown, group](const float& a) {
                                                                 if (engine::GameObject* o = shown.Get()) o->SetActive(false);
                                                                 if (group) group->alpha = a;
                                                             },
                                                             0.0f, rest)));
    seq->SetLink(this);
    sequence_ = seq;
}

void BuildingDecorationRuinChange::OnActorEnter(Character* actor) {
    if (IsPlayer(actor)) Show();
}

void BuildingDecorationRuinChange::OnActorExit(Character* actor) {
    if (IsPlayer(actor)) Hide();
}

void BuildingDecorationRuinChange::OnDestroy() {
    if (sequence_) sequence_->Kill();
}

void DecorationTriggerPopup::Awake() {
    // Looked up once; without a decoration among the parents both handlers below do nothing.
    decoration_ = GetComponentInParent<DecorationEntity>();
    if (auto* relay = GetGameObject()->GetComponent<TriggerRelay>()) relay->SetOnlyListener(this);
}

void DecorationTriggerPopup::OnActorEnter(Character* actor) {
    if (decoration_ && IsPlayer(actor)) decoration_->OnActorEnter(actor);
}

void DecorationTriggerPopup::OnActorExit(Character* actor) {
    if (decoration_ && IsPlayer(actor)) decoration_->OnActorExit(actor);
}

// The names are hashed once here, so callers hand SetTrigger a ready number and no string is
// hashed per trigger.
AnimalAnim::AnimalAnim()
    : MoveHashKey(engine::Animator::StringToHash("Move")),
      Idle01HashKey(engine::Animator::StringToHash("Idle01")),
      RunHashKey(engine::Animator::StringToHash("Run")) {}

void AnimalAnim::SetTrigger(int32_t hash) {
    if (animator) animator->SetTrigger(hash);
}

void AnimalAnim::SetSpeed(float speed) {
    // Without an animator the speed is dropped, not remembered for one assigned later.
    if (animator) animator->speed = speed;
}
