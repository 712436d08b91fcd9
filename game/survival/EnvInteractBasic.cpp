/*
 * Seats characters on interactive props and animates them getting on and off. Enter reserves the
 * nearest free point, creates a separate seat object there and calls OnEnter; Exit runs OnLeave
 * first and then gives the seat back. EnvInteractGenericParent attaches the character to the seat
 * so it moves along with the prop, and its subclasses vary the seat offset, move state, prop
 * animation and clean-up, while EnvInteractGenericSit leaves the parent alone and works in world
 * space. Seats and running motions are kept per character, so several can use one prop at once.
 */
#include "game/survival/EnvInteractBasic.h"

#include <algorithm>

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenShapes.h"
#include "game/survival/Character.h"
#include "game/survival/CharacterAnim.h"
#include "game/survival/CharacterPlayer.h"

namespace {
bool IsPlayer(Character* c) { return dynamic_cast<CharacterPlayer*>(c) != nullptr; }
engine::Vector3 UpOf(const engine::Transform* t) { return t->Rotation() * engine::Vector3::up; }
void SetMoveState(Character* c, MoveState state) {
    if (CharacterAnim* anim = c->Anim()) anim->SetMoveState(state, false);
}
// A local jump onto (0, 0, 0) of the parent (power 1, one jump) joined by a turn to no local
// rotation, both in the jump time.
std::shared_ptr<engine::tween::Sequence> JumpHome(engine::Transform* t, float seconds) {
    // The starting pose is captured once, so each step blends from the same start rather than from
    // the pose the last step left.
    const engine::Vector3 from = t->LocalPosition();
    const engine::Quaternion turnFrom = t->LocalRotation();
    auto sequence = engine::tween::NewSequence();
    // Shared by the getter and the setter, so the value lives as long as the tween holding them.
    auto progress = std::make_shared<float>(0.0f);
    sequence->Append(engine::tween::ToFloat([progress] { return *progress; },
                                            [t, from, turnFrom, progress](const float& k) {
                                                *progress = k;
                                                engine::Vector3 p = engine::Vector3::Lerp(from, {0, 0, 0}, k);
                                                // Added on top of the straight line: a start at
                                                // local height 2 gives 1 from the blend plus 1 from
                                                // the arc at k = 0.5. At k = 0 and k = 1 the arc
                                                // adds nothing, so both ends are met exactly.
                                                p.y += 4.0f * k * (1.0f - k);  // the arc of a jump of height 1
                                                t->SetLocalPosition(p);
                                                t->SetLocalRotation(engine::Quaternion::Slerp(turnFrom, engine::Quaternion::identity, k));
                                            },
                                            1.0f, seconds));
    sequence->SetLink(t->GetGameObject());
    return sequence;
}
}  // namespace

// Compares squared distances, which order the points the same way without a square root: 2 and 3
// units become 4 and 9. On a tie the earlier point in the list wins. The returned point stays
// reserved until Release; null means that none is free.
engine::Transform* EnvInteractPoints::TakeNearest(const engine::Vector3& position) {
    engine::Transform* best = nullptr;
    float bestDistance = 0;
    for (engine::Transform* p : interactPoint) {
        if (!p || IsTaken(p)) continue;
        const float d = (p->Position() - position).sqrMagnitude();
        if (!best || d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    if (best) taken.push_back(best);
    return best;
}

// Goes by list order, not distance, and reserves the point as TakeNearest does.
engine::Transform* EnvInteractPoints::TakeFirstFree() {
    for (engine::Transform* p : interactPoint)
        if (p && !IsTaken(p)) {
            taken.push_back(p);
            return p;
        }
    return nullptr;
}

// Releasing a point that is not taken changes nothing.
void EnvInteractPoints::Release(engine::Transform* point) { taken.erase(std::remove(taken.begin(), taken.end(), point), taken.end()); }

bool EnvInteractPoints::IsTaken(const engine::Transform* point) const {
    return std::find(taken.begin(), taken.end(), point) != taken.end();
}

void EnvInteractGenericAnimHandler::OnEnable() { ResetToIdle(); }

void EnvInteractGenericAnimHandler::Play() {
    if (mixer && !play.empty()) mixer->Play({play, 1.0f, {}}, kFade);
}

void EnvInteractGenericAnimHandler::ResetToIdle() {
    if (mixer && !idle.empty()) mixer->Play({idle, 1.0f, {}}, kFade);
}

// The seat comes first because the OnEnter overrides fetch it with GetSeat. The event fires even
// when no point was free.
void EnvInteractBasic::Enter(Character* character) {
    AssignSeat(character);
    events_.onEnter.Invoke();
    OnEnter(character);
}

// The reverse order of Enter: OnLeave has to detach the character while the seat still exists,
// since FreeSeat destroys the seat object and a character still parented to it would go with it.
void EnvInteractBasic::Exit(Character* character) {
    OnLeave(character);
    FreeSeat(character);
    events_.onExit.Invoke();
}

// Gives the created seat object, with its offsets applied, not the interact point it was made
// from.
engine::Transform* EnvInteractBasic::GetSeat(Character* character) const {
    auto it = occupied.find(character);
    return it != occupied.end() && it->second.modifyPoint ? it->second.modifyPoint->GetTransform() : nullptr;
}

// A character whose point is absent from the new list keeps its seat object and its entry in
// occupied; that point is just not marked as taken, and its later release does nothing.
void EnvInteractBasic::SetInteractPoints(std::vector<engine::Transform*> points) {
    interactPoints.interactPoint = std::move(points);
    interactPoints.taken.clear();
    // A seat still held keeps its point: a new list with the same points must not hand it out twice.
    for (const auto& [character, seat] : occupied)
        if (std::find(interactPoints.interactPoint.begin(), interactPoints.interactPoint.end(), seat.assignPoint) !=
            interactPoints.interactPoint.end())
            interactPoints.taken.push_back(seat.assignPoint);
}

void EnvInteractBasic::ShowCamera() {
    if (cinematicCamera) cinematicCamera->SetActive(true);
}

void EnvInteractBasic::HideCamera() {
    if (cinematicCamera) cinematicCamera->SetActive(false);
}

// Copying the local scale works because the seat is created under the same parent as the point.
// Overrides call this first and then shift the seat.
void EnvInteractBasic::PlaceSeat(Character*, engine::Transform* point, engine::Transform* seat) {
    seat->SetLocalScale(point->LocalScale());
    seat->SetPositionAndRotation(point->Position(), point->Rotation());
}

void EnvInteractBasic::AssignSeat(Character* character) {
    if (occupied.count(character)) return;  // one seat per character
    engine::Transform* point = interactPoints.TakeNearest(character->GetTransform()->Position());
    // With every point taken no entry is made, GetSeat returns null and the OnEnter overrides that
    // need a seat stop early.
    if (!point) return;
    // A separate object lets PlaceSeat shift the seat per character without moving the interact
    // point, which the next visitor needs unchanged.
    engine::GameObject* seat = engine::GameObject::Create(point->GetGameObject()->Name() + "_Modify", point->Parent());
    PlaceSeat(character, point, seat->GetTransform());
    occupied[character] = {point, seat};
}

// Does nothing for a character without a seat, so Exit can call it after an Enter that found no
// free point.
void EnvInteractBasic::FreeSeat(Character* character) {
    auto it = occupied.find(character);
    if (it == occupied.end()) return;
    interactPoints.Release(it->second.assignPoint);
    if (it->second.modifyPoint) engine::Destroy(it->second.modifyPoint);
    occupied.erase(it);
}

void EnvInteractBasic::KillMotion(Character* character) {
    auto it = motions_.find(character);
    if (it == motions_.end()) return;
    if (it->second) it->second->Kill();
    motions_.erase(it);
}

// The motions are linked to the characters' objects, not to this one, so the end of the prop would
// not stop them by itself.
void EnvInteractBasic::OnDestroy() {
    for (auto& [character, motion] : motions_)
        if (motion) motion->Kill();
    motions_.clear();
}

MoveState EnvInteractGenericParent::SeatedState() const { return MoveState::Sit; }

void EnvInteractGenericParent::OnEnter(Character* character) {
    engine::Transform* seat = GetSeat(character);
    if (!seat) return;
    engine::Transform* t = character->GetTransform();
    // emplace keeps the first recorded parent: a second enter without a leave would otherwise
    // store the seat as the parent to return to.
    originalParents.emplace(character, t->Parent());
    // The world pose is kept, so the character's distance from the seat becomes its local
    // position, which JumpHome then brings to zero.
    t->SetParent(seat, true);
    SetMoveState(character, SeatedState());
    KillMotion(character);
    auto& motion = Motion(character);
    motion = JumpHome(t, kJumpSeconds);
    if (EnvInteractGenericAnimHandler* prop = PropAnimation(character)) {
        // The callback runs only after the jump, by which time the prop may be gone, so it holds a
        // ref instead of the plain pointer.
        engine::Ref<EnvInteractGenericAnimHandler> ref(prop);
        motion->AppendCallback([ref] {
            if (auto* p = ref.Get()) p->Play();
        });
    }
}

void EnvInteractGenericParent::OnLeave(Character* character) {
    engine::Transform* t = character->GetTransform();
    auto it = originalParents.find(character);
    engine::Transform* parent = it != originalParents.end() ? it->second : nullptr;
    if (it != originalParents.end()) originalParents.erase(it);
    t->SetParent(parent, true);
    // A jump still running would go on pulling the character to local zero, now measured from the
    // restored parent.
    KillMotion(character);
    SetMoveState(character, MoveState::Idle);
    // Comes last so that an override can have the final word on the character's position, as the
    // Ferris wheel does.
    AfterLeave(character);
}

void EnvInteractCarousel::PlaceSeat(Character* character, engine::Transform* point, engine::Transform* seat) {
    EnvInteractBasic::PlaceSeat(character, point, seat);
    // Only the player is raised, by half a unit along the world's up axis: a seat at height 1 ends
    // at 1.5. Other characters use the point as it is.
    if (IsPlayer(character)) seat->SetPosition(seat->Position() + engine::Vector3::up * 0.5f);
}

void EnvInteractDanceStage::PlaceSeat(Character* character, engine::Transform* point, engine::Transform* seat) {
    EnvInteractBasic::PlaceSeat(character, point, seat);
    // A full unit along the seat's own up axis, so on a tilted stage the lift follows the tilt,
    // unlike the carousel's world axis.
    if (IsPlayer(character)) seat->SetPosition(seat->Position() + UpOf(seat));
}

MoveState EnvInteractDanceStage::SeatedState() const { return MoveState::Dance; }

EnvInteractGenericAnimHandler* EnvInteractDanceStage::PropAnimation(Character*) {
    return GetGameObject()->GetComponentInChildren<EnvInteractGenericAnimHandler>(true);
}

void EnvInteractDanceStage::AfterLeave(Character*) {
    if (auto* prop = GetGameObject()->GetComponentInChildren<EnvInteractGenericAnimHandler>(true)) prop->ResetToIdle();
}

void EnvInteractFerrisWheel::PlaceSeat(Character* character, engine::Transform* point, engine::Transform* seat) {
    EnvInteractBasic::PlaceSeat(character, point, seat);
    // The reverse of the other props: the player uses the point unchanged and everyone else is
    // lowered by one unit along the seat's up axis.
    if (!IsPlayer(character)) seat->SetPosition(seat->Position() - UpOf(seat));
}

MoveState EnvInteractFerrisWheel::SeatedState() const { return MoveState::Idle; }

void EnvInteractFerrisWheel::OnEnter(Character* character) {
    // Recorded before the base attaches the character and starts the jump. The wheel carries its
    // riders away, so AfterLeave uses this position to put them back where they boarded.
    boarded_[character] = character->GetTransform()->Position();
    EnvInteractGenericParent::OnEnter(character);
}

void EnvInteractFerrisWheel::AfterLeave(Character* character) {
    auto it = boarded_.find(character);
    if (it == boarded_.end()) return;
    character->GetTransform()->SetPosition(it->second);
    boarded_.erase(it);
}

void EnvInteractShake::PlaceSeat(Character* character, engine::Transform* point, engine::Transform* seat) {
    EnvInteractBasic::PlaceSeat(character, point, seat);
    // Both offsets follow world axes, so the shift is the same whichever way the prop faces.
    if (IsPlayer(character))
        seat->SetPosition(seat->Position() - engine::Vector3::forward * 0.25f + engine::Vector3::up * 0.5f);
}

// Runs after OnEnter has attached the character, so its parent is the seat and the upward search
// finds the handler belonging to that seat. It is remembered per character because by AfterLeave
// the parent has already been restored and the same search would start elsewhere.
EnvInteractGenericAnimHandler* EnvInteractShake::PropAnimation(Character* character) {
    engine::Transform* parent = character->GetTransform()->Parent();
    auto* handler = parent ? parent->GetGameObject()->GetComponentInParent<EnvInteractGenericAnimHandler>(true) : nullptr;
    if (handler) handlers_[character] = handler;
    return handler;
}

void EnvInteractShake::AfterLeave(Character* character) {
    auto it = handlers_.find(character);
    if (it == handlers_.end()) return;
    EnvInteractGenericAnimHandler* handler = it->second;
    handlers_.erase(it);
    handler->ResetToIdle();
}

void EnvInteractSwing::PlaceSeat(Character* character, engine::Transform* point, engine::Transform* seat) {
    EnvInteractBasic::PlaceSeat(character, point, seat);
    // Both offsets use the seat's own axes, so they turn with the swing, where EnvInteractShake
    // uses world axes.
    if (IsPlayer(character)) seat->SetPosition(seat->Position() + seat->Forward() * 0.2f + UpOf(seat) * 0.5f);
}

EnvInteractGenericAnimHandler* EnvInteractSwing::PropAnimation(Character*) {
    return GetGameObject()->GetComponentInChildren<EnvInteractGenericAnimHandler>(true);
}

void EnvInteractSwing::AfterLeave(Character*) {
    if (auto* prop = GetGameObject()->GetComponentInChildren<EnvInteractGenericAnimHandler>(true)) prop->ResetToIdle();
}

void EnvInteractGenericSit::PlaceSeat(Character* character, engine::Transform* point, engine::Transform* seat) {
    EnvInteractBasic::PlaceSeat(character, point, seat);
    if (IsPlayer(character)) seat->SetPosition(seat->Position() + engine::Vector3::up * 0.55f);
}

// Keeps the character's parent and moves it in world space: a jump to the seat, then a turn to its
// rotation, each lasting kJumpSeconds, so twice that in all. The facing and the sitting state are
// set at once, before the jump starts.
void EnvInteractGenericSit::OnEnter(Character* character) {
    engine::Transform* seat = GetSeat(character);
    if (!seat) return;
    character->SetFacing(seat->Forward());
    SetMoveState(character, MoveState::Sit);
    KillMotion(character);
    engine::Transform* t = character->GetTransform();
    // The rotation is read now and captured by value, so the later turn does not need the seat
    // object to exist.
    const engine::Vector3 euler = seat->EulerAngles();
    auto& motion = Motion(character);
    motion = engine::tween::NewSequence();
    motion->Append(engine::tween::DOJump(t, seat->Position(), 1.0f, 1, kJumpSeconds));
    const engine::Quaternion target = engine::Quaternion::Euler(euler);
    auto progress = std::make_shared<float>(0.0f);
    motion->AppendCallback([progress] { *progress = 0; });
    motion->Append(engine::tween::ToFloat([progress] { return *progress; },
                                          [t, target, progress](const float& k) {
                                              *progress = k;
                                              // Blends from the current rotation, not the starting
                                              // one, so the steps compound: with 90 degrees to go,
                                              // k = 0.5 leaves 45 and a following k = 0.6 leaves
                                              // 18. The turn is therefore faster than linear, and
                                              // k = 1 lands on the target.
                                              t->SetRotation(engine::Quaternion::Slerp(t->Rotation(), target, k));
                                          },
                                          1.0f, kJumpSeconds));
    motion->SetLink(t->GetGameObject());
}

// No parent was changed, so none is restored; a jump in progress stops and the character stays
// where it is.
void EnvInteractGenericSit::OnLeave(Character* character) {
    KillMotion(character);
    SetMoveState(character, MoveState::Idle);
}
