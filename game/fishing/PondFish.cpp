/*
 * Runs one fish as a state machine: SetState prepares a state and Tick performs its step. The fish
 * patrols between random points, and while checking it rolls now and then for the hook; a hit
 * sends it to the hook to nibble, and the game's answer decides whether it swims away. Bite,
 * Ashore and Hide are set from outside the class. The steps share target, speed and heading, while
 * delayed work sits in pending_, whose nibble and swim-away callbacks look at the state again
 * before acting.
 */
#include "game/fishing/PondFish.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/CurvePath.h"
#include "engine/tween/Tween.h"
#include "game/fishing/ui/PondFishingGame.h"
#include "game/items/ItemAssets.h"
#include "game/fishing/FishRodController.h"
#include "game/survival/Character.h"
#include "game/survival/CharacterNPC.h"
#include "game/survival/CharacterToolHolder.h"
#include "game/survival/RandomArea.h"
#include "game/fishing/ui/CropFishPondEntity.h"

namespace {
constexpr float kDeg = 3.14159265358979f / 180.0f;

// Gives null when the character, its tool holder, the held tool or the rod controller on it is
// absent, so callers test just the result.
FishRodController* RodOf(Character* c) {
    CharacterToolHolder* tools = c ? c->ToolHolder() : nullptr;
    engine::GameObject* tool = tools ? tools->CurrentToolObject() : nullptr;
    return tool ? tool->GetComponentInChildren<FishRodController>() : nullptr;
}

engine::Vector3 RandomIn(const CropFishPondEntity* pond, bool inner) {
    // Zero stands for "no point" here: SwimStep treats a zero target as unset and asks again.
    if (!pond || !pond->swimArea) return {};
    return inner ? pond->swimArea->RandomInnerPoint() : pond->swimArea->RandomPoint();
}
}  // namespace

std::optional<FishLandingPose> FishLandingPoses::Get(int32_t itemKey) {
    struct Row {
        engine::Vector3 rotation;
        float scale;
    };
    static const std::map<int32_t, Row> kPoses = {
        {1701, {{6, -29, 22}, 0.7f}},   {1801, {{6, -31, -33}, 0.3f}},  {1201, {{8, -22, -25}, 0.9f}},
        {1101, {{4, -28, -20}, 0.6f}},  {1001, {{13, -21, -48}, 0.9f}}, {1601, {{8, -28, -42}, 0.85f}},
        {1301, {{8, -28, -42}, 0.85f}}, {1401, {{8, -28, -42}, 0.85f}}, {1501, {{8, -28, -42}, 0.85f}},
        {1901, {{8, -28, -42}, 0.85f}}, {2001, {{8, -28, -42}, 0.85f}}, {2101, {{8, -28, -42}, 0.85f}}};
    auto it = kPoses.find(itemKey);
    // An unlisted kind gives no pose, and Land then keeps the fish's rotation and scale. A listed
    // one has a single scale used on all three axes: 1801 gives (0.3, 0.3, 0.3).
    if (it == kPoses.end()) return std::nullopt;
    FishLandingPose pose;
    pose.offset = DefaultOffset;
    pose.rotation = it->second.rotation;
    pose.scale = {it->second.scale, it->second.scale, it->second.scale};
    return pose;
}

PondFish::PondFish(int32_t key, int32_t product, PondFishingGame* owner) : itemKey(key), productKey(product), game(owner) {
    const std::string model = ItemAssets::ModelKey(itemKey);
    if (model.empty() || !engine::Template::IsRegistered(model)) {
        engine::Log::Warning("pond fish: no model template for item " + std::to_string(itemKey) + "; skipped");
        return;
    }
    CropFishPondEntity* pond = game ? game->Pond : nullptr;
    engine::GameObject* go = engine::Instantiate(engine::Template::Get(model), pond ? pond->fishRoot : nullptr);
    if (!go) return;
    FishView* v = go->GetComponent<FishView>();
    // A template may bring its own FishView with settings such as mouth and curve; a plain one is
    // added only when it has none.
    if (!v) v = go->AddComponent<FishView>();
    view = engine::Ref<FishView>(v);
    go->GetTransform()->SetRotation(engine::Quaternion::identity);
    spawnPosition = RandomIn(pond, false);
    go->GetTransform()->SetPosition(spawnPosition);
    SetState(PondFishState::Patrol);
}

PondFish::~PondFish() {
    // The pending callbacks capture this, so they are stopped before the object goes away. The
    // view may already be gone, since a finished landing destroys it.
    if (pending_) pending_->Kill();
    if (FishView* v = view.Get()) engine::Destroy(v->GetGameObject());
}

bool PondFish::HasView() const { return static_cast<bool>(view); }

engine::Vector3 PondFish::RandomRingOffset(float minAngle, float maxAngle, float maxRadius) {
    const float a = engine::Random::Range(minAngle, maxAngle) * kDeg;
    // The radius is at least 1, so the offset keeps clear of the centre. Angles are in degrees on
    // the level plane: angle 0 and radius 2 give (2, 0, 0), and the -45 to 45 used by Land stays
    // on the +x side.
    const float r = engine::Random::Range(1.0f, maxRadius);
    return {r * std::cos(a), 0, r * std::sin(a)};
}

void PondFish::SetState(PondFishState s) {
    state = s;
    FishView* v = view.Get();
    switch (s) {
        case PondFishState::Hide:
            IsGone = true;
            if (v) v->GetGameObject()->SetActive(false);
            break;
        case PondFishState::Patrol:
            eating = false;
            checkTimer = 0;
            speed = patrolSpeed;
            turnSpeed = patrolTurnSpeed;
            target = RandomIn(game ? game->Pond : nullptr, false);
            if (v) v->Play("Swim", 0.6f);
            break;
        case PondFishState::PatrolAndCheck:
            speed = patrolSpeed;
            turnSpeed = patrolTurnSpeed;
            // checkTimer is not cleared here, so the wait goes on from the value that Patrol or
            // SwimAway left. The clamp keeps the interval below 2 s.
            checkInterval = engine::Random::Range(1.5f, 2.0f);
            if (checkInterval >= 2.0f) checkInterval = 1.999f;
            if (v) v->Play("Swim", 0.6f);
            break;
        case PondFishState::Prob: break;
        case PondFishState::Bite:
            speed = 4;
            biteTimer = 0;
            turnSpeed = biteTurnSpeed;
            break;
        case PondFishState::Ashore:
            // The fish counts as gone from the start of its jump, and also when it has no view and
            // Land returns at once.
            IsGone = true;
            Land();
            break;
    }
}

void PondFish::Tick() {
    if (!view) return;
    switch (state) {
        case PondFishState::Patrol: SwimStep(false); break;
        case PondFishState::PatrolAndCheck:
            SwimStep(false);
            CheckStep();
            break;
        case PondFishState::Prob: ApproachStep(); break;
        case PondFishState::Bite: BiteStep(); break;
        // Hide and Ashore have no step; a landing fish is moved by its tween alone.
        default: break;
    }
}

void PondFish::MoveStep() {
    engine::Transform* t = view->GetTransform();
    const engine::Vector3 p = engine::Vector3::MoveTowards(t->Position(), target, speed * engine::Time::DeltaTime());
    t->SetPosition(p);
    const engine::Vector3 rest = target - p;
    // Close to the target the last heading is kept, because normalizing an almost zero vector
    // gives no useful direction.
    if (rest.magnitude() > 0.01f) heading = rest.normalized();
}

void PondFish::TurnStep() {
    // The heading is zero until the first real move, and there is no direction to look in yet.
    if (heading.sqrMagnitude() < 1e-10f) return;
    engine::Transform* t = view->GetTransform();
    const engine::Quaternion to = engine::Quaternion::LookRotation(heading, engine::Vector3::up);
    t->SetRotation(engine::Quaternion::RotateTowards(t->Rotation(), to, turnSpeed * engine::Time::FixedDeltaTime()));
}

void PondFish::SwimStep(bool inner) {
    const engine::Vector3 p = view->GetTransform()->Position();
    // On arrival, or with no target set, this tick just picks the next point; movement resumes on
    // the following one.
    if ((p - target).magnitude() > 0.01f && target.sqrMagnitude() != 0) {
        MoveStep();
        TurnStep();
    } else {
        target = RandomIn(game ? game->Pond : nullptr, inner);
    }
}

int32_t PondFish::BiteChance() const {
    // With 5 fish the chance is 48 for a player and 24 for a non-player. From 31 fish on, a
    // player's chance is 100 or more and beats any roll.
    float c = 2.0f * static_cast<float>(game ? game->FishCount() : 0) + 38.0f;
    if (game && dynamic_cast<CharacterNPC*>(game->Fisher())) c *= 0.5f;
    return static_cast<int32_t>(c);
}

void PondFish::CheckStep() {
    checkTimer += engine::Time::DeltaTime();
    if (checkTimer < checkInterval) return;
    checkTimer = 0;
    const int32_t roll = engine::Random::Range(1, 100);
    // A chance of 48 succeeds on rolls 1 to 48. The state is assigned directly, which skips
    // nothing because Prob has no entry work in SetState.
    if (BiteChance() >= roll) state = PondFishState::Prob;
}

bool PondFish::HasRod() const { return game && RodOf(game->Fisher()) && RodOf(game->Fisher())->HookPoint(); }

engine::Vector3 PondFish::HookPoint() const {
    FishRodController* rod = game ? RodOf(game->Fisher()) : nullptr;
    return rod && rod->HookPoint() ? rod->HookPoint()->Position() : engine::Vector3{};
}

void PondFish::ApproachStep() {
    if (!HasRod()) return;
    // Aims half a unit below the hook and reads the hook on each tick, so the fish follows it
    // while it bobs.
    target = HookPoint() - engine::Vector3{0, 0.5f, 0};
    engine::Transform* t = view->GetTransform();
    if ((t->Position() - target).magnitude() > 0.5f) {
        speed = approachSpeed;
        MoveStep();
        TurnStep();
        return;
    }
    // Tick comes here again and again while the fish waits at the hook; the flag lets the turn and
    // the nibble start just once. It is cleared when the swim-away ends or Patrol begins.
    if (eating) return;
    eating = true;
    const engine::Quaternion from = t->Rotation();
    const engine::Vector3 look = target - t->Position();
    const engine::Quaternion to = look.sqrMagnitude() > 1e-10f ? engine::Quaternion::LookRotation(look) : from;
    // Held as a Ref so that a tween step arriving after the view is destroyed does nothing.
    const engine::Ref<engine::Transform> tr(t);
    auto turn = engine::tween::ToFloat([] { return 0.0f; },
                                       [tr, from, to](const float& k) {
                                           if (tr) tr->SetRotation(engine::Quaternion::Slerp(from, to, k));
                                       },
                                       1.0f, 0.3f);
    turn->SetLink(view.Get());
    view->Play("Eat", 1);
    if (pending_) pending_->Kill();
    pending_ = engine::tween::DelayedCall(
        engine::Random::Range(0.2f, 0.5f),
        [this] {
            // The game may have moved the fish to another state during the 0.2 to 0.5 s wait, and
            // then the nibble is dropped. If OnNibble returns false the fish retreats; otherwise
            // its next state is left to the game.
            if (state != PondFishState::Prob) return;
            if (FishRodController* rod = game ? RodOf(game->Fisher()) : nullptr) rod->NibbleBob();
            if (game && !game->OnNibble(this)) SwimAway();
        },
        true);
    pending_->SetLink(view.Get());
}

void PondFish::SwimAway() {
    if (!view) return;
    const float d = std::min(engine::Random::Range(0.25f, 0.5f), 0.4999f);
    engine::Transform* t = view->GetTransform();
    const engine::Vector3 u = (t->Position() - HookPoint()).normalized();
    const float a = std::min(engine::Random::Range(15.0f, 30.0f), 29.999f) * kDeg;
    view->Play("Swim", 1);
    const engine::Vector3 p = t->Position();
    // Moves away from the hook on the level plane and always downwards, as u.y is ignored. With d
    // = 0.4 and 20 degrees the drop is about 0.146, and at speed 3.5 the move takes about 0.114 s.
    const engine::Vector3 to{p.x + u.x * d, p.y - std::tan(a) * d, p.z + u.z * d};
    const float seconds = speed > 0 ? d / speed : 0.0f;
    const engine::Ref<engine::Transform> tr(t);
    auto seq = engine::tween::NewSequence();
    seq->Append(engine::tween::ToVector3([tr] { return tr ? tr->Position() : engine::Vector3{}; },
                                         [tr](const engine::Vector3& v) {
                                             if (tr) tr->SetPosition(v);
                                         },
                                         to, seconds));
    seq->AppendInterval(0.5f);
    seq->AppendCallback([this] {
        if (state != PondFishState::Prob) return;
        eating = false;
        // SetState draws a new interval right after this. If the old one was 1.6 s and the new one
        // is 1.9 s, the next roll comes 0.3 s later; if the new one is shorter, it comes on the
        // next check.
        checkTimer = checkInterval;
        SetState(PondFishState::PatrolAndCheck);
    });
    seq->SetUpdate(true);
    seq->SetLink(view.Get());
    pending_ = seq;
}

void PondFish::BiteStep() {
    if (!HasRod()) return;
    biteTimer += engine::Time::DeltaTime();
    // The fish holds still until biteDelay has passed since the bite began, then swims within the
    // inner area.
    if (biteTimer <= biteDelay) return;
    SwimStep(true);
    FishRodController* rod = RodOf(game->Fisher());
    // The bobber is placed 0.4 above the mouth on each tick, so the fish drags it and the line
    // along. HasRod above guarantees that rod is not null.
    if (rod->Bobber() && view->mouth)
        rod->Bobber()->GetTransform()->SetPosition(view->mouth->Position() + engine::Vector3{0, 0.4f, 0});
    rod->SetTailParticle(true);
}

void PondFish::Land() {
    FishView* v = view.Get();
    if (!v) return;
    // The fisher is taken when the jump starts, so the catch goes to that character even if the
    // game's fisher changes during the jump. The Ref turns null if the character is destroyed.
    const engine::Ref<Character> fisher(game ? game->Fisher() : nullptr);
    CropFishPondEntity* pond = game ? game->Pond : nullptr;
    engine::Transform* t = v->GetTransform();
    // Without a landing spot the fish comes down where it is.
    const engine::Vector3 landing = pond && pond->fishLandingPos ? pond->fishLandingPos->Position() : t->Position();
    const engine::Vector3 start = t->Position();
    // The midpoint raised by 6: from (0, -1, 0) to (4, 1, 0) the top is (2, 6, 0).
    const engine::Vector3 top = (start + landing) / 2.0f + engine::Vector3{0, 6, 0};
    t->SetLocalEulerAngles({-90, 90, 0});
    v->Play("Roll", 0.9f);
    const auto pose = FishLandingPoses::Get(itemKey);
    if (!pose) engine::Log::Warning("pond fish: no landing pose for item " + std::to_string(itemKey) + "; rotation and scale kept");
    const engine::Vector3 end = landing + RandomRingOffset(-45, 45, 2);
    const engine::Ref<engine::Transform> tr(t);
    const engine::Ref<FishView> fv(v);
    auto curve = v->curve;
    auto seq = engine::tween::NewSequence();
    // Through start, top and landing (Catmull-Rom with the end points doubled).
    auto path = engine::tween::DOPath(t, {top, landing}, 1.0f, engine::tween::PathType::CatmullRom);
    if (curve) path->SetEase(curve);
    seq->Append(path);
    seq->AppendCallback([fv] {
        if (fv) fv->Play("Idle_A", 1);
    });
    // startEuler must equal the angles set before the path, or the fish would snap round when the
    // jump begins.
    const engine::Vector3 startEuler{-90, 90, 0}, startScale = t->LocalScale();
    auto jump = engine::tween::ToFloat([] { return 0.0f; },
                                       [tr, landing, end, pose, startEuler, startScale](const float& k) {
                                           if (!tr) return;
                                           engine::Vector3 p = landing + (end - landing) * k;
                                           // Adds an arc to the straight line: 0 at both ends,
                                           // 1.125 at k = 0.25 and its peak of 1.5 at k = 0.5.
                                           p.y += 1.5f * 4.0f * k * (1 - k);
                                           tr->SetPosition(p);
                                           if (pose) {
                                               tr->SetLocalEulerAngles(startEuler + (pose->rotation - startEuler) * k);
                                               tr->SetLocalScale(startScale + (pose->scale - startScale) * k);
                                           }
                                       },
                                       1.0f, 0.6f);
    jump->SetEase(engine::tween::Ease::Linear);
    seq->Append(jump);
    seq->AppendCallback([this, fisher, end] {
        IsGone = true;
        landedAt = end;
        FishView* fvv = view.Get();
        // The position is read before the view is destroyed below; if the view is already gone,
        // the planned end point is used.
        const engine::Vector3 at = (fvv ? fvv->GetTransform()->Position() : end) + engine::Vector3{0, 0.2f, 0};
        if (game) game->ShowCatch(at, fisher.Get());
        if (fvv) engine::Destroy(fvv->GetGameObject());
    });
    seq->SetLink(v);
    // Stops a waiting nibble or swim-away, which would otherwise write the fish's position against
    // the landing path.
    if (pending_) pending_->Kill();
    pending_ = seq;
}
