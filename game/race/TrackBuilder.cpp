/*
 * Turns a JSON track text into a race field and gives its props their behaviour. BuildTrack comes
 * first: it checks the text, fills the context with track root, start slots and spline, and keeps
 * the road tiles in a shared Data. The spawn steps read those, and the player has to be spawned
 * before the AI racers, which are handed a pointer to it. A missing racer template, model or slot
 * fails the build, while bad scenery is skipped. The tiles serve the edge walls, the hens' nav
 * mesh and the snapping of points to the road.
 */
#include "game/race/TrackBuilder.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/Resources.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/Tween.h"
#include "engine/core/RandomSource.h"
#include "engine/render/VirtualCamera.h"
#include "game/harvestbattle/HarvestCameraMgr.h"
#include "game/race/AnimalRoadBlock.h"
#include "game/race/RaceController.h"
#include "game/race/Racer.h"
#include "game/survival/CharacterFightData.h"
#include "game/survival/WaypointFollower.h"
#include "foundation/kit/AnimationKit.h"
#include "game/kit/AudioController.h"
#include "game/kit/BaseEffect.h"
#include "game/kit/InputTextUtil.h"
#include "game/app/GameData.h"
#include "game/homeland/CharacterPlayerSkin.h"
#include "game/homeland/CropMovableAgent.h"
#include "game/race/CharacterView.h"
#include "game/survival/CharacterPathfind.h"
#include "model/SocialMail.h"
#include "model/UserData.h"
#include "game/survival/ui/DecorationViews.h"
#include "game/survival/CharacterModel.h"

using engine::GameObject;
using engine::Vector3;
using Json = nlohmann::json;

namespace {
// Checks the three numbers before writing, so out keeps its old value on failure. Callers lean on
// that for defaults: a block with no readable size stays {1, 1, 1}, and a missing StartPoint stays
// at the first path point.
bool ReadVec(const Json& j, Vector3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (const auto& v : j)
        if (!v.is_number() || !std::isfinite(v.get<double>())) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
}

// The player's own gender from the social profile (0 when it is not known).
int32_t OwnGender() {
    const auto& social = GameData::User().social;
    return social ? social->gender.Value() : 0;
}

// p is a world position and yaw is in degrees. Both are set after parenting, so a marker lands on
// the track file's coordinates even below a parent that has been moved, as a bucket does below its
// zone.
GameObject* Marker(const char* name, engine::Transform* parent, const Vector3& p, float yaw = 0) {
    GameObject* go = GameObject::Create(name, parent);
    go->GetTransform()->SetPosition(p);
    go->GetTransform()->SetRotation(engine::Quaternion::Euler(0, yaw, 0));
    return go;
}

bool IsRacer(const engine::Collider* other) {
    if (!other || other->isTrigger) return false;
    const GameObject* go = other->GetGameObject();
    return go->CompareTag("Player") || go->CompareTag("Turbo_AI");
}

// Samples a quadratic curve about once per 2 units of the control polygon, with at least two
// points. Legs of 10 and 10 give n = 10 and t = 0.1, 0.2 up to 1. The start a is left out, since
// the mover already stands there, and at t = 1 the weights of a and c are 0, so the last point is
// b.
std::vector<Vector3> Bezier(const Vector3& a, const Vector3& c, const Vector3& b) {
    const float length = Vector3::Distance(a, c) + Vector3::Distance(c, b);
    const int n = std::max(2, static_cast<int>(length / 2));
    std::vector<Vector3> out;
    for (int i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n), u = 1 - t;
        out.push_back(a * (u * u) + c * (2 * u * t) + b * (t * t));
    }
    return out;
}
}  // namespace

// The mass factor a cow point gives its cow.
class PointMess : public engine::Behaviour {
public:
    float value = 1;
    std::string text;
};

// Held by shared_ptr, because the hens' snapping functions keep it too and may outlast the
// builder. tiles holds grid indices, to be multiplied by the cell size for world positions.
struct TrackBuilder::Data {
    Json doc;
    std::vector<std::pair<int32_t, int32_t>> tiles;
};

void PointsConfig::Collect() {
    Points.clear();
    for (int i = 0; i < GetTransform()->ChildCount(); ++i) Points.emplace_back(GetTransform()->GetChild(i));
}

// Tile (3, -2) becomes "3_0_-2"; the separators keep (1, 12) and (11, 2) apart.
std::string EdgeWallsCtrl::GridKey(int32_t x, int32_t z) { return std::to_string(x) + "_0_" + std::to_string(z); }

// Works in two passes, since a side gets a wall where no neighbouring tile exists, and that is
// known once all keys are in. Tiles (0, 0) and (1, 0) share an edge, so they get 3 walls each, 6
// in total. The first pass drops repeated tiles, which would otherwise stack a second set of walls
// on the same spot.
void EdgeWallsCtrl::Build(const std::vector<std::pair<int32_t, int32_t>>& tiles) {
    std::vector<std::pair<int32_t, int32_t>> kept;
    for (const auto& [x, z] : tiles) {
        const std::string key = GridKey(x, z);
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
            engine::Log::Error("ID计算错误请检查");
            ++duplicates;
            continue;
        }
        keys.push_back(key);
        kept.emplace_back(x, z);
    }
    static constexpr int32_t kSides[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    for (const auto& [x, z] : kept) {
        GameObject* tile = Marker("Tile", GetTransform(), {x * cell, 0, z * cell});
        for (int side = 0; side < 4; ++side) {
            const int32_t nx = x + kSides[side][0], nz = z + kSides[side][1];
            if (std::find(keys.begin(), keys.end(), GridKey(nx, nz)) != keys.end()) continue;
            GameObject* wall = GameObject::Create("EdgeWall/wall" + std::to_string(side + 1), tile->GetTransform());
            wall->SetTag("Roadblock");
            // Half a cell out from the tile's centre puts the wall on the edge, and 0.5 up makes
            // its 1 unit of height stand on the ground.
            wall->GetTransform()->SetLocalPosition({kSides[side][0] * cell * 0.5f, 0.5f, kSides[side][1] * cell * 0.5f});
            // Switched off while the collider gets its size and static flag, so it enters the
            // world with them already set.
            wall->SetActive(false);
            auto* box = wall->AddComponent<engine::BoxCollider>();
            box->size = kSides[side][0] != 0 ? Vector3{0.2f, 1, cell} : Vector3{cell, 1, 0.2f};
            box->isStatic = true;
            wall->SetActive(true);
            ++walls;
        }
    }
}

// Leaves the bucket waiting: its collider is off and its smoke hidden until Activate. The burst
// effect is made here ahead of time and kept inactive as a child, so a burst has just to move it
// and play it.
void BucketRoadBlock::Awake() {
    const Vector3 f = GetTransform()->Forward();
    rollDirection = {f.x, 0, f.z};
    rollAxis = GetTransform()->Right();
    if (auto* c = GetComponent<engine::Collider>()) c->SetEnabled(false);
    if (!model)
        if (engine::Transform* m = GetTransform()->Find("Model")) model = engine::Ref<engine::Transform>(m);
    if (!smokeEffect)
        if (engine::Transform* smoke = GetTransform()->Find("Smoke"))
            smokeEffect = engine::Ref<engine::ParticleSystem>(smoke->GetGameObject()->GetComponent<engine::ParticleSystem>());
    if (!burstEffect_ && engine::Template::IsRegistered(kBurstTemplate)) {
        GameObject* effect = engine::Instantiate(kBurstTemplate, GetTransform());
        burstEffect_ = engine::Ref<GameObject>(effect);
        for (auto* p : effect->GetComponentsInChildren<engine::ParticleSystem>(true)) burstParticles_.emplace_back(p);
        effect->SetActive(false);
    }
    if (smokeEffect) smokeEffect->GetGameObject()->SetActive(false);
}

void BucketRoadBlock::Activate() {
    rolling = true;
    // Turning the collider on here, and not earlier, keeps a waiting bucket from being touched
    // before it rolls.
    if (auto* c = GetComponent<engine::Collider>()) c->SetEnabled(true);
    if (engine::ParticleSystem* smoke = smokeEffect.Get()) {
        smoke->GetGameObject()->SetActive(true);
        smoke->Play();
    }
}

// Moves 5 units and turns 450 degrees per second: a step of 0.02 s gives 0.1 units and 9 degrees.
// The axis is up crossed with the roll direction, so rolling along +z turns about +x. With no
// direction the axis is zero and the model isn't turned.
void BucketRoadBlock::Update() {
    if (!rolling) return;
    const float t = engine::Time::DeltaTime();
    GetTransform()->SetPosition(GetTransform()->Position() + rollDirection * (5 * t));
    const Vector3 axis = Vector3::Cross(Vector3::up, rollDirection);
    rollAxis = axis.sqrMagnitude() > 1e-12f ? Vector3::Normalize(axis) : Vector3::zero;
    if (engine::Transform* m = model.Get(); m && rollAxis.sqrMagnitude() > 0)
        m->SetRotation(engine::Quaternion::AngleAxis(5 * t * 90, rollAxis) * m->Rotation());
}

// Bursts once, on contact with a racer or a road obstacle. The "Bucket" tag isn't in the list, so
// buckets rolling close together don't set each other off.
void BucketRoadBlock::OnTriggerEnter(engine::Collider* other) {
    if (!rolling || !other || burst) return;
    static const char* kTags[] = {"Roadblock", "Player", "AnimalRoadBlock", "Turbo_AI", "DynamicRoadblock", "StaticRoadblock"};
    const GameObject* go = other->GetGameObject();
    if (std::none_of(std::begin(kTags), std::end(kTags), [&](const char* t) { return go->CompareTag(t); })) return;
    burst = true;
    rolling = false;
    if (auto* body = GetComponent<engine::Rigidbody>()) body->velocity = Vector3::zero;
    GameObject* effect = burstEffect_.Get();
    // Detached before the bucket is switched off, since a child of an inactive object would not
    // show.
    if (effect) effect->GetTransform()->SetParent(nullptr);
    GetGameObject()->SetActive(false);
    if (!effect) return;
    effect->GetTransform()->SetPosition(GetTransform()->Position());
    effect->SetActive(true);
    for (const auto& p : burstParticles_)
        if (engine::ParticleSystem* ps = p.Get()) {
            ps->Stop();
            ps->Play();
        }
    // The Ref is checked when the second is up, because OnDestroy may have destroyed the effect
    // together with its bucket by then.
    engine::tween::DelayedCall(1.0f, [shown = burstEffect_] {
        if (GameObject* e = shown.Get()) e->SetActive(false);
    }, true);
}

void BucketRoadBlock::OnDestroy() {
    // Once it has left the bucket the burst effect goes with the bucket.
    if (GameObject* effect = burstEffect_.Get(); effect && effect->GetTransform()->Parent() != GetTransform())
        engine::Destroy(effect);
}

// Fires for the first racer and then shuts its own collider off. The blocks are collected again at
// this moment, so ones destroyed or switched off since Start are left out, and the raw pointers
// are dropped right after use.
void RoadBlockTriggerZone::OnTriggerEnter(engine::Collider* other) {
    if (triggered || !IsRacer(other)) return;
    triggered = true;
    if (auto* c = GetComponent<engine::Collider>()) c->SetEnabled(false);
    CollectBlocks();
    for (auto* block : blocks_) block->Activate();
    blocks_.clear();
}

void RoadBlockTriggerZone::Start() {
    CollectBlocks();
    blocks_.clear();  // only the room is kept
}

void RoadBlockTriggerZone::CollectBlocks() {
    blocks_.clear();
    // The active blocks on the zone and below it, depth first (as GetComponentsInChildren).
    auto visit = [this](auto& self, GameObject* go) -> void {
        if (!go->ActiveInHierarchy()) return;
        for (size_t i = 0; i < go->ComponentCount(); ++i)
            if (auto* block = dynamic_cast<TriggeredRoadBlock*>(go->GetComponentAt(i))) blocks_.push_back(block);
        engine::Transform* t = go->GetTransform();
        for (int c = 0; c < t->ChildCount(); ++c) self(self, t->GetChild(c)->GetGameObject());
    };
    visit(visit, GetGameObject());
}

void HenView::Awake() {
    agent_ = engine::Ref<CropMovableAgent>(GetComponent<CropMovableAgent>());
    pathfind_ = engine::Ref<CharacterPathfind>(GetComponent<CharacterPathfind>());
    anim_ = engine::Ref<AnimalAnim>(GetComponent<AnimalAnim>());
    // The range detector keeps this callback, so it holds a Ref and does nothing once the hen is
    // gone.
    engine::Ref<HenView> self(this);
    if (auto* range = GetGameObject()->GetComponentInChildren<StartleRangeDetection>(true))
        range->Init([self](engine::Collider* other) {
            if (self) self->OnStartleRange(other);
        });
}

void HenView::Cluck() {
    ++clucks;
    AudioController::Instance().PlayOneShotSfx("SFX_Chicken");
}

void HenView::StartWandering() {
    if (agent_) agent_->Wander();
}

void HenView::OnStartleRange(engine::Collider* other) {
    if (!IsRacer(other)) return;
    if (agent_) agent_->RunAway(other->GetTransform()->Position());
    Cluck();
}

// Clucks even when Hop turns the call down because the hen is already in the air.
void HenView::OnTriggerEnter(engine::Collider* other) {
    if (!IsRacer(other)) return;
    Hop(other->GetTransform()->Position());
    Cluck();
}

// Aims 5 units from the racer, through the hen: racer at (0, 0, 0) and hen at (0, 0, 2) give (0,
// 0, 5). If they share a spot, the direction is zero and the target is the racer's own place. With
// a road test set, the target stands when road lies within 1 unit; otherwise three random points,
// drawn up to 1, 2 and 3 units away, are tried, and the hen's own position is the last resort.
Vector3 HenView::HopTarget(const Vector3& racer) const {
    const Vector3 own = GetTransform()->Position();
    Vector3 away{own.x - racer.x, 0, own.z - racer.z};
    away = away.sqrMagnitude() > 0 ? Vector3::Normalize(away) : Vector3::zero;
    Vector3 t = racer + away * 5;
    t.y = 0;
    if (!snapToRoad) return t;
    if (snapToRoad(t, 1)) return t;
    for (float r = 1; r <= 3; ++r)
        if (auto on = snapToRoad(t + engine::Random::InsideUnitSphere() * r, 1)) return *on;
    return own;
}

// One hop takes 0.6 s: x and z glide for the whole time while y rises 2 units in 0.3 s and falls
// in 0.3 s. mode goes to Fly, then Wait on landing, then Normal 1.2 s later, when the path agent
// and walking are turned back on. Further contacts are ignored during Fly, but one during Wait
// starts a new hop.
void HenView::Hop(const Vector3& racer) {
    if (mode == HenMode::Fly) return;
    mode = HenMode::Fly;
    ++hops;
    // The path agent is off while the hop moves the hen, then settles where it landed.
    if (pathfind_) pathfind_->SetAgentState(false, true);
    if (anim_) anim_->SetTrigger(anim_->Idle01HashKey);
    const Vector3 t = HopTarget(racer);
    engine::Transform* tr = GetTransform();
    engine::Ref<HenView> self(this);
    auto x = [tr] { return tr->Position().x; };
    // Each setter reads the position afresh and changes one axis, so the x, z and y tweens can run
    // together without undoing one another.
    auto setX = [tr](const float& v) { Vector3 p = tr->Position(); p.x = v; tr->SetPosition(p); };
    auto z = [tr] { return tr->Position().z; };
    auto setZ = [tr](const float& v) { Vector3 p = tr->Position(); p.z = v; tr->SetPosition(p); };
    auto y = [tr] { return tr->Position().y; };
    auto setY = [tr](const float& v) { Vector3 p = tr->Position(); p.y = v; tr->SetPosition(p); };
    // A hop begun during Wait replaces a sequence whose last step, the return to Normal, is still
    // pending; killing the old ones keeps them from driving the hen alongside the new.
    if (move_) move_->Kill();
    if (fall_) fall_->Kill();
    move_ = engine::tween::NewSequence();
    auto mx = engine::tween::ToFloat(x, setX, t.x, 0.6f);
    mx->SetEase(engine::tween::Ease::OutQuad);
    auto mz = engine::tween::ToFloat(z, setZ, t.z, 0.6f);
    mz->SetEase(engine::tween::Ease::OutQuad);
    move_->Append(mx).Join(mz);
    fall_ = engine::tween::NewSequence();
    auto up = engine::tween::ToFloat(y, setY, tr->Position().y + 2, 0.3f);
    up->SetEase(engine::tween::Ease::OutQuad);
    auto down = engine::tween::ToFloat(y, setY, t.y, 0.3f);
    down->SetEase(engine::tween::Ease::InQuad);
    // The stun is set off by its own delayed call 0.2 s after the peak, about 0.5 s into the hop,
    // so the fall doesn't wait for it. OnDestroy doesn't kill that call, which is why it tests the
    // Ref itself.
    fall_->Append(up)
        .AppendCallback([self] {
            engine::tween::DelayedCall(0.2f, [self] {
                if (!self) return;
                ++self->stuns;
                if (BaseEffect* stun = BaseEffect::Play("HCFX_Stun", {0, 1.8f, 0}, self->GetTransform(), 0.7f)) stun->Play();
            }, true);
        })
        .Append(down)
        .AppendCallback([self] {
            if (self) self->mode = HenMode::Wait;
        })
        .AppendInterval(1.2f)
        .AppendCallback([self, t] {
            if (!self || self->mode != HenMode::Wait) return;
            self->mode = HenMode::Normal;
            if (self->pathfind_) self->pathfind_->SetAgentState(true, false);
            if (self->agent_) self->agent_->MoveTo(t);
        });
}

// The axis setters hold a bare transform pointer, so the sequences must end before it goes away.
void HenView::OnDestroy() {
    if (move_) move_->Kill();
    if (fall_) fall_->Kill();
}

namespace {
// Indexed by TurboBirdAnimState, so the order has to match the enum. PickIdle draws from the first
// five.
const char* const kBirdStates[] = {"Idle_A", "Idle_B", "Eat", "Clicked", "Spin", "Jump", "Fly"};
}

void TurboBirdView::Awake() {
    if (!anim) anim = GetGameObject()->GetComponentInChildren<engine::Animator>(true);
}

void TurboBirdView::SetState(TurboBirdAnimState state, float speed) {
    animState = state;
    animatorSpeed = speed;
    AnimationKit::SmartSetTrigger(anim, kBirdStates[static_cast<int32_t>(state)]);
    if (anim) anim->speed = speed;
}

void TurboBirdView::Init(const Vector3& point) {
    GetTransform()->SetPosition(point);
    PickIdle();
}

// The old state is saved before SetState overwrites it, because the speed depends on both: Eat to
// Idle_B plays at 0.15, while Spin to Eat or Eat to Spin plays at 1.
void TurboBirdView::PickIdle() {
    lastAnimState = animState;
    const auto next = static_cast<TurboBirdAnimState>(engine::Random::Range(0, 5));  // Idle_A .. Spin
    SetState(next, lastAnimState == TurboBirdAnimState::Spin || next == TurboBirdAnimState::Spin ? 1.0f : 0.15f);
}

void TurboBirdView::PlayChirp() {
    if (audioChirps.empty()) return;
    ++chirps;
    AudioController::Instance().PlayOneShotSfx(audioChirps[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(audioChirps.size())))]);
}

// Flies off once, for the first racer: flown and the disabled collider stop later contacts. The
// course points away from the racer, turned by a random number of degrees, and the bird is
// switched off when the 5 s flight ends.
void TurboBirdView::OnTriggerEnter(engine::Collider* other) {
    if (flown || !IsRacer(other)) return;
    flown = true;
    if (!audioFly.empty())
        AudioController::Instance().PlayOneShotSfx(audioFly[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(audioFly.size())))]);
    SetState(TurboBirdAnimState::Fly, 1);
    if (auto* c = GetComponent<engine::Collider>()) c->SetEnabled(false);
    const Vector3 p = GetTransform()->Position(), r = other->GetTransform()->Position();
    Vector3 away{p.x - r.x, 0, p.z - r.z};
    away = away.sqrMagnitude() > 0 ? Vector3::Normalize(away) : Vector3::forward;
    const float turn = static_cast<float>(engine::Random::Range(-70, 70)) * engine::Mathf::Deg2Rad;
    // Turns the direction about the vertical axis: (0, 0, 1) turned by 30 degrees becomes (0.5, 0,
    // 0.87).
    away = {away.x * std::cos(turn) + away.z * std::sin(turn), 0, away.z * std::cos(turn) - away.x * std::sin(turn)};
    const Vector3 end = p + away * 100 + Vector3::up * 10;
    const float lift = Vector3::Distance(end, p) < 4 ? 8.0f : 10.0f;
    // The end lies 100 out and 10 up, so lift is 10 and the control point sits halfway along at
    // p.y + 10. Being as high as the end, it makes the bird climb early and level out. The legs of
    // about 51 and 50 units give Bezier 50 points.
    const Vector3 control = (end + p + Vector3::up * lift) / 2;
    // It faces where it flies to, level, the whole flight.
    const Vector3 facing{end.x - p.x, 0, end.z - p.z};
    const engine::Quaternion look = facing.sqrMagnitude() > 1e-12f ? engine::Quaternion::LookRotation(Vector3::Normalize(facing))
                                                                   : GetTransform()->Rotation();
    GetTransform()->SetRotation(look);
    engine::Ref<GameObject> self(GetGameObject());
    engine::tween::DOPath(GetTransform(), Bezier(p, control, end), 5, false)
        ->OnUpdate([self, look] {
            if (self) self->GetTransform()->SetRotation(look);
        })
        .OnComplete([self] {
            if (self) self->SetActive(false);
        });
}

// The player is 1 and nextId_ starts there too, so the AI racers' ++nextId_ gives 2, 3 and 4.
TrackBuilder::TrackBuilder(RaceContext& context) : context_(context), nextId_(1) { context_.playerId = 1; }

bool TrackBuilder::Fail(std::string why) {
    error = trackName_ + ": " + why;
    engine::Log::Error("race: " + error);
    return false;
}

// Checks what the race can't do without before creating the first object, so a rejected track
// leaves nothing in the scene. After that point bad entries are skipped or fall back to defaults.
bool TrackBuilder::BuildTrack() {
    trackName_ = trackOverride ? *trackOverride : kTracks[engine::Random::Range(0, 3)];
    auto text = engine::Resources::LoadText(trackName_);
    if (!text) return Fail("no such track");
    data_ = std::make_shared<Data>();
    data_->doc = Json::parse(*text, nullptr, false);
    const Json& doc = data_->doc;
    if (doc.is_discarded() || !doc.is_object()) return Fail("not a JSON track");

    std::vector<engine::CatmullRomSpline::Point> points;
    if (doc.contains("PathPoint") && doc["PathPoint"].is_array())
        for (const auto& j : doc["PathPoint"]) {
            Vector3 p;
            if (!ReadVec(j, p)) return Fail("a path point is not three numbers");
            points.push_back({p, {}});
        }
    if (points.size() < 2) return Fail("under two path points");
    // Four are needed, for the player and three AI racers. This counts entries that have a
    // position; one whose numbers can't be read is skipped later, and TakeSlot may then run out
    // and fail the spawn.
    int slots = 0;
    if (doc.contains("StartPos") && doc["StartPos"].is_array())
        for (const auto& j : doc["StartPos"]) slots += j.is_object() && j.contains("position") ? 1 : 0;
    if (slots < 4) return Fail("under four start slots");
    Vector3 endPos;
    if (!doc.contains("EndPoint") || !doc["EndPoint"].is_object() || !ReadVec(doc["EndPoint"].value("position", Json()), endPos))
        return Fail("no EndPoint");

    GameObject* root = GameObject::Create(trackName_.substr(trackName_.rfind('/') + 1));
    context_.trackRoot = engine::Ref<GameObject>(root);
    Vector3 startPoint = points[0].position;
    ReadVec(doc.value("StartPoint", Json()), startPoint);
    Marker("StartPoint", root->GetTransform(), startPoint);
    for (const auto& j : doc["StartPos"]) {
        Vector3 p;
        if (!j.is_object() || !ReadVec(j.value("position", Json()), p)) continue;
        GameObject* slot = Marker("StartPos", root->GetTransform(), p, j.value("yaw", 0.0f));
        slot->AddComponent<StartPos>();
        context_.startPositions.emplace_back(slot->GetTransform());
    }
    GameObject* pathRoot = GameObject::Create("PathPoint", root->GetTransform());
    auto* path = pathRoot->AddComponent<PathPoint>();
    for (size_t i = 0; i < points.size(); ++i) {
        GameObject* p = Marker("Point", pathRoot->GetTransform(), points[i].position);
        // Takes the way to the next point; the last has none and uses the way from the one before.
        // With three points that is p1 - p0, p2 - p1 and again p2 - p1. Two points on one spot
        // give a zero vector, so the tangent falls back to forward.
        const Vector3 next = points[std::min(i + 1, points.size() - 1)].position - points[i > 0 && i + 1 == points.size() ? i - 1 : i].position;
        points[i].tangent = next.sqrMagnitude() > 0 ? Vector3::Normalize(next) : Vector3::forward;
        path->Points.emplace_back(p->GetTransform());
    }
    context_.pathPoints = path->Points;
    context_.track = std::make_shared<engine::CatmullRomSpline>();
    context_.track->SetPoints(points);

    // Shared by cows, hens and birds, whose entries may be a bare position or an object with
    // position and Mess. The config component goes on last, since Collect takes the children that
    // exist at that time.
    auto markers = [&]<class Config>(const char* key, const char* name) {
        GameObject* holder = GameObject::Create(name, root->GetTransform());
        if (doc.contains(key) && doc[key].is_array())
            for (const auto& j : doc[key]) {
                Vector3 p;
                const Json& pos = j.is_object() ? j.value("position", Json()) : j;
                if (!ReadVec(pos, p)) continue;
                GameObject* m = Marker("Point", holder->GetTransform(), p);
                if (j.is_object() && j.contains("Mess")) {
                    auto* mess = m->AddComponent<PointMess>();
                    // A Mess of the wrong type becomes NAN so that SpawnCows can tell it from a
                    // missing one, which counts as 1.
                    mess->value = j["Mess"].is_number() ? j["Mess"].get<float>() : NAN;
                    mess->text = j["Mess"].dump();
                }
            }
        holder->AddComponent<Config>()->Collect();
    };
    markers.template operator()<CowsConfig>("Cows", "CowsConfig");
    markers.template operator()<HensConfig>("Hens", "HensConfig");
    markers.template operator()<BirdsConfig>("Birds", "BirdsConfig");

    // SpawnGold finds GoldRoot by the path Island1/Tilemap_Roadblock/GoldRoot, so these names and
    // their nesting have to stay.
    GameObject* island = GameObject::Create("Island1", root->GetTransform());
    GameObject* blocks = GameObject::Create("Tilemap_Roadblock", island->GetTransform());
    GameObject* gold = GameObject::Create("GoldRoot", blocks->GetTransform());
    if (doc.contains("Gold") && doc["Gold"].is_array())
        for (const auto& line : doc["Gold"]) {
            std::vector<engine::CatmullRomSpline::Point> gp;
            if (line.is_array())
                for (const auto& j : line) {
                    Vector3 p;
                    if (ReadVec(j, p)) gp.push_back({p, {}});
                }
            GameObject* s = GameObject::Create("GoldSpline", gold->GetTransform());
            s->AddComponent<SplineComputer>()->spline.SetPoints(gp);
        }
    GameObject* road = GameObject::Create("Tilemap_Block_Road", island->GetTransform());
    if (doc.contains("Tiles") && doc["Tiles"].is_array())
        for (const auto& j : doc["Tiles"])
            if (j.is_array() && j.size() == 2 && j[0].is_number_integer() && j[1].is_number_integer())
                data_->tiles.emplace_back(j[0].get<int32_t>(), j[1].get<int32_t>());
    road->AddComponent<EdgeWallsCtrl>()->Build(data_->tiles);

    Vector3 endSize{16, 4, 2};
    ReadVec(doc["EndPoint"].value("size", Json()), endSize);
    GameObject* end = Marker("EndPoint", root->GetTransform(), endPos, doc["EndPoint"].value("yaw", 0.0f));
    end->SetActive(false);
    auto* endBox = end->AddComponent<engine::BoxCollider>();
    endBox->isTrigger = true;
    endBox->isStatic = false;
    endBox->size = endSize;
    end->SetActive(true);
    end->AddComponent<EndPoint>();
    return true;
}

// Draws a random slot and removes it, so two racers can't share one. Null means none is left,
// which the spawn methods report as a failure.
engine::Transform* TrackBuilder::TakeSlot() {
    if (context_.startPositions.empty()) return nullptr;
    const int i = engine::Random::Range(0, static_cast<int32_t>(context_.startPositions.size()));
    engine::Transform* slot = context_.startPositions[static_cast<size_t>(i)].Get();
    context_.startPositions.erase(context_.startPositions.begin() + i);
    return slot;
}

// Null when the table has no such model. The data keeps a plain pointer to the spline, so the
// context's track has to outlive it.
std::shared_ptr<CharacterFightData> TrackBuilder::MakeRacerData(int32_t modelId) const {
    const CharacterModel* m = CharacterModelTable::Get(modelId);
    if (!m) return nullptr;
    auto d = std::make_shared<CharacterFightData>();
    d->acceleration = m->Acceleration;
    d->maxSpeed = d->baseMaxSpeed = m->MaxSpeed;
    d->speed = d->startSpeed = m->StartSpeed;
    d->dashSpeed = m->DashSpeed;
    d->rotationSmooth = m->CharacterModelRotationSmooth;
    d->steeringSpeedLoss = m->SteeringSpeedLossFactor;
    d->track = context_.track.get();
    return d;
}

bool TrackBuilder::SpawnPlayer() {
    if (!engine::Template::IsRegistered(RaceConstants::playerTemplate)) return Fail("no template turbo_player");
    GameObject* go = engine::Instantiate(RaceConstants::playerTemplate);
    engine::Transform* slot = TakeSlot();
    if (!slot) return Fail("no start slot for the player");
    go->GetTransform()->SetPositionAndRotation(slot->Position(), slot->Rotation());
    auto data = MakeRacerData(1001);
    if (!data) return Fail("no character model 1001");
    data->isLocalPlayer = true;
    data->characterId = context_.playerId;
    data->displayName = "Player 1";
    const Vector3 f = slot->Forward();
    data->startDirection = {f.x, f.z};
    if (auto* skin = go->GetComponentInChildren<CharacterPlayerSkin>()) skin->ApplyGender(OwnGender());
    auto* view = go->GetComponent<CharacterView>();
    auto racer = std::make_unique<Racer>(data, view);
    context_.steppers.push_back(racer.get());
    context_.racers[context_.playerId] = std::move(racer);
    if (auto* cameras = HarvestCameraMgr::Instance(); cameras && cameras->playerCamera && view && view->lookAtPoint) {
        cameras->playerCamera->follow = view->lookAtPoint;
        cameras->playerCamera->lookAt = view->lookAtPoint;
    }
    return true;
}

bool TrackBuilder::SpawnAIRacers() {
    static constexpr int32_t kTemplates[] = {1006, 1007, 1008};
    engine::Transform* startPoint = context_.trackRoot ? context_.trackRoot->GetTransform()->Find("StartPoint") : nullptr;
    for (int32_t index = 0; index < 3; ++index) {
        const std::string name = std::string(RaceConstants::aiTemplatePrefix) + std::to_string(kTemplates[index]);
        if (!engine::Template::IsRegistered(name)) return Fail("no template " + name);
        GameObject* go = engine::Instantiate(name);
        engine::Transform* slot = TakeSlot();
        if (!slot) return Fail("no start slot for AI racer " + std::to_string(index + 2));
        go->GetTransform()->SetPositionAndRotation(slot->Position(), slot->Rotation());
        if (auto* skin = go->GetComponentInChildren<CharacterPlayerSkin>()) skin->SetGender(InputTextUtil::Random().NextDouble() < 0.5);
        auto data = MakeRacerData(2001 + engine::Random::Range(0, 5));
        if (!data) return Fail("no character model for AI racer " + std::to_string(index + 2));
        data->turnThreshold = 30;
        data->characterId = ++nextId_;
        data->displayName = "Player " + std::to_string(index + 2);
        const Vector3 f = slot->Forward();
        data->startDirection = {f.x, f.z};
        if (auto* guide = go->GetComponent<WayPointMoveProgress>()) {
            const float sx = startPoint ? startPoint->Position().x : 0.0f;
            // Passes 0.8 of the slot's x distance from StartPoint, signed: StartPoint at x = 10
            // and a slot at x = 5 give -4, while a slot at x = 12 gives 1.6.
            guide->Init(context_.track, -0.8f * (sx - slot->Position().x));
            if (auto* driver = go->GetComponent<WaypointFollower>()) driver->SetTarget(guide->guide.Get());
        }
        auto* view = go->GetComponent<CharacterView>();
        auto racer = std::make_unique<AIRacer>(index, data, view, context_.Player());
        context_.steppers.push_back(racer.get());
        context_.racers[data->characterId] = std::move(racer);
    }
    return true;
}

// Birds are scenery, so a bad entry or missing template costs just the birds it would have made.
// With five points and a table of two, the entries go 0, 1, 0, 1, 0.
void TrackBuilder::SpawnBirds() {
    auto* config = context_.trackRoot ? context_.trackRoot->GetComponentInChildren<BirdsConfig>() : nullptr;
    if (!config) return;
    const auto& doc = data_->doc;
    if (!doc.contains("BirdTable") || !doc["BirdTable"].is_array() || doc["BirdTable"].empty()) return;  // no birds
    // Point i takes the table's entry i modulo its size, as the template "Turbo_Bird_{id}".
    const Json& table = doc["BirdTable"];
    for (size_t i = 0; i < config->Points.size(); ++i) {
        const Json& entry = table[i % table.size()];
        if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_number_integer()) {
            engine::Log::Warning("race: a bird entry without an id left out");
            continue;
        }
        const std::string name = "Turbo_Bird_" + std::to_string(entry["id"].get<int64_t>());
        if (!engine::Template::IsRegistered(name)) {
            engine::Log::Warning("race: no template " + name + "; its bird left out");
            continue;
        }
        GameObject* bird = engine::Instantiate(name);
        const Vector3 at = config->Points[i]->Position();
        if (auto* view = bird->GetComponent<TurboBirdView>()) view->Init(at);
        else bird->GetTransform()->SetPosition(at);
        context_.spawned.emplace_back(bird);
    }
}

// A bad mass leaves out one cow, but a missing template ends the method, as the remaining cows
// would need it too.
void TrackBuilder::SpawnCows() {
    auto* config = context_.trackRoot ? context_.trackRoot->GetComponentInChildren<CowsConfig>() : nullptr;
    if (!config) return;
    for (const auto& point : config->Points) {
        const auto* given = point->GetGameObject()->GetComponent<PointMess>();
        const float mess = given ? given->value : 1.0f;
        if (!std::isfinite(mess) || mess <= 0) {
            engine::Log::Warning("race: a cow with Mess " + given->text + " left out");
            continue;
        }
        if (!engine::Template::IsRegistered(RaceConstants::cowTemplate)) {
            engine::Log::Warning(std::string("race: no template ") + RaceConstants::cowTemplate + "; cows left out");
            return;
        }
        GameObject* cow = engine::Instantiate(RaceConstants::cowTemplate);
        cow->GetTransform()->SetPosition(point->Position());
        context_.spawned.emplace_back(cow);
        auto* block = cow->GetOrAddComponent<AnimalRoadBlock>();
        block->Mess = mess;
        block->Init(context_.track);
    }
}

// Answers from the road tiles and not from the baked nav mesh.
std::optional<Vector3> TrackBuilder::SnapToNavMesh(const Vector3& p, float radius) const {
    return SnapToTiles(data_.get(), p, radius);
}

// Clamps p into each tile's square and keeps the nearest result. With radius 1, a point at height
// 0 lying 0.5 outside the road's edge moves onto the edge, and one 1.5 outside gives nothing. A
// distance equal to the radius still counts, and height counts towards it. It is static and takes
// Data so that a hen can call it without the builder.
std::optional<Vector3> TrackBuilder::SnapToTiles(const Data* data, const Vector3& p, float radius) {
    if (!data) return std::nullopt;
    std::optional<Vector3> best;
    float bestD = radius;
    const float half = EdgeWallsCtrl::cell * 0.5f;
    for (const auto& [x, z] : data->tiles) {
        const Vector3 c{x * EdgeWallsCtrl::cell, 0, z * EdgeWallsCtrl::cell};
        const Vector3 q{std::clamp(p.x, c.x - half, c.x + half), 0, std::clamp(p.z, c.z - half, c.z + half)};
        const float d = Vector3::Distance(q, p);
        if (d <= bestD) {
            bestD = d;
            best = q;
        }
    }
    return best;
}

// Clears the nav mesh just when it is still the one baked here; if another has been built since,
// the version differs and it is left alone. 0 means this builder baked none.
TrackBuilder::~TrackBuilder() {
    if (bakedVersion_ && engine::NavMesh::Version() == bakedVersion_) engine::NavMesh::Clear();
}

void TrackBuilder::BakeWalkable() {
    // Two triangles per road tile, flat at height 0; the hens walk on it.
    std::vector<float> verts;
    std::vector<int> tris;
    const float half = EdgeWallsCtrl::cell * 0.5f;
    for (const auto& [x, z] : data_->tiles) {
        const float cx = x * EdgeWallsCtrl::cell, cz = z * EdgeWallsCtrl::cell;
        // Four corners are added per tile, not shared with its neighbours, and base is the tile's
        // first vertex. For the second tile it is 12 / 3 = 4, giving triangles 4, 5, 6 and 4, 6,
        // 7.
        const int base = static_cast<int>(verts.size() / 3);
        for (const auto& [dx, dz] : {std::pair{-half, -half}, {-half, half}, {half, half}, {half, -half}})
            verts.insert(verts.end(), {cx + dx, 0.0f, cz + dz});
        tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    engine::NavSettings settings;
    settings.agentRadius = 0;
    settings.agentHeight = 1;
    settings.cellSize = 0.5f;
    settings.cellHeight = 0.2f;
    if (engine::NavMesh::Build(verts.data(), static_cast<int>(verts.size() / 3), tris.data(), static_cast<int>(tris.size() / 3),
                               settings))
        bakedVersion_ = engine::NavMesh::Version();
}

// Bakes the nav mesh before the first hen is made, since its agent has to find it when enabled. A
// point is put on the nearest road within 1 unit, or left out.
void TrackBuilder::SpawnHens() {
    auto* config = context_.trackRoot ? context_.trackRoot->GetComponentInChildren<HensConfig>() : nullptr;
    if (!config) return;
    if (!engine::Template::IsRegistered(RaceConstants::henTemplate)) {
        engine::Log::Warning(std::string("race: no template ") + RaceConstants::henTemplate + "; hens left out");
        return;
    }
    if (!config->Points.empty()) BakeWalkable();
    for (const auto& point : config->Points) {
        const auto at = SnapToNavMesh(point->Position(), 1);
        if (!at) {
            engine::Log::Warning("race: a hen point off the road left out");
            continue;
        }
        GameObject* hen = engine::Instantiate(RaceConstants::henTemplate);
        hen->GetTransform()->SetPosition(*at);
        if (auto* agent = hen->GetComponent<engine::NavAgent>()) {  // settle where it was put
            agent->SetEnabled(false);
            agent->SetEnabled(true);
        }
        if (auto* view = hen->GetComponent<HenView>()) {
            // Captures the shared Data and not the builder, so a hop can still look for road after
            // the builder is gone.
            view->snapToRoad = [data = data_](const Vector3& p, float radius) { return SnapToTiles(data.get(), p, radius); };
            view->StartWandering();
        }
        context_.spawned.emplace_back(hen);
    }
}

void TrackBuilder::SpawnGold() {
    engine::Transform* root = context_.trackRoot ? context_.trackRoot->GetTransform()->Find("Island1/Tilemap_Roadblock/GoldRoot") : nullptr;
    if (!root) return;
    if (!engine::Template::IsRegistered(RaceConstants::goldTemplate)) {
        engine::Log::Warning(std::string("race: no template ") + RaceConstants::goldTemplate + "; gold left out");
        return;
    }
    for (auto* s : root->GetGameObject()->GetComponentsInChildren<SplineComputer>()) {
        const float length = s->spline.Length();
        // Coins sit at 0, 1, 2 and so on spacings from the start. A spline 3.5 spacings long gets
        // 3, the last at 2 spacings. One shorter than a spacing gets none, so a zero length isn't
        // divided by below.
        const int count = static_cast<int>(std::floor(length / RaceConstants::goldSpacing));
        for (int j = 0; j < count; ++j) {
            const auto sample = s->spline.Evaluate(RaceConstants::goldSpacing / length * static_cast<float>(j));
            GameObject* coin = engine::Instantiate(RaceConstants::goldTemplate);
            coin->SetActive(false);  // placed before it enters the world, then never moves
            coin->GetTransform()->SetPositionAndRotation(sample.position, engine::Quaternion::LookRotation(sample.forward));
            if (auto* c = coin->GetComponent<engine::Collider>()) c->isStatic = true;
            coin->SetActive(true);
            context_.spawned.emplace_back(coin);
        }
    }
}

void TrackBuilder::SpawnBlocks() {
    if (!data_ || !context_.trackRoot) return;
    const auto& doc = data_->doc;
    engine::Transform* root = context_.trackRoot->GetTransform();
    if (doc.contains("StaticRoadblocks") && doc["StaticRoadblocks"].is_array())
        for (const auto& j : doc["StaticRoadblocks"]) {
            Vector3 p, size{1, 1, 1};
            if (!j.is_object() || !ReadVec(j.value("position", Json()), p)) continue;
            ReadVec(j.value("size", Json()), size);
            GameObject* block = Marker("StaticRoadblock", root, p);
            block->SetTag("StaticRoadblock");
            block->SetActive(false);
            auto* box = block->AddComponent<engine::BoxCollider>();
            box->size = size;
            box->center = {0, size.y / 2, 0};
            box->isStatic = true;
            block->SetActive(true);
        }
    if (doc.contains("BucketZone") && doc["BucketZone"].is_object()) {
        const Json& z = doc["BucketZone"];
        Vector3 p, size{8, 4, 2};
        if (!ReadVec(z.value("position", Json()), p)) return;
        ReadVec(z.value("size", Json()), size);
        GameObject* zone = Marker("RoadBlockTriggerZone", root, p);
        auto* box = zone->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = size;
        zone->AddComponent<RoadBlockTriggerZone>();
        if (z.contains("buckets") && z["buckets"].is_array())
            for (const auto& b : z["buckets"]) {
                Vector3 bp;
                if (!b.is_object() || !ReadVec(b.value("position", Json()), bp)) continue;
                // Buckets go below the zone because RoadBlockTriggerZone looks for its blocks
                // there.
                GameObject* bucket = Marker("Bucket", zone->GetTransform(), bp, b.value("yaw", 0.0f));
                bucket->SetTag("Bucket");
                auto* s = bucket->AddComponent<engine::SphereCollider>();
                s->isTrigger = true;
                s->radius = 0.5f;
                s->center = {0, 0.5f, 0};
                // Both children are made before BucketRoadBlock is added, since its Awake looks
                // them up by these names.
                GameObject::Create("Model", bucket->GetTransform());
                GameObject::Create("Smoke", bucket->GetTransform())->AddComponent<engine::ParticleSystem>();
                bucket->AddComponent<BucketRoadBlock>();
            }
    }
}
