/*
 * Drives a harvester's character in the scene: each frame it takes the speed from the harvester's
 * attributes, stops it outside the battle state and otherwise steers it around obstacles. Steering
 * is written as an axis direction to the input reader of the character's manager. The detector
 * with its two whisker rays serves every character, while an AI also casts a fan of rays at
 * intervals, and a hit there takes precedence for that frame. The rank comparison at the end
 * stands apart from this.
 */
#include "game/harvestbattle/ui/CharacterHarvester.h"

#include <cmath>
#include <limits>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputReader.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "game/harvestbattle/HarvestBattleData.h"
#include "game/harvestbattle/ui/HarvestCoreMgr.h"
#include "game/race/TurboCharacterManager.h"
#include "game/harvestbattle/ui/HarvesterView.h"

namespace {

using engine::Vector2;
using engine::Vector3;

Vector3 Turned(const Vector3& v, float degrees) { return engine::Quaternion::AngleAxis(degrees, Vector3::up) * v; }

bool Cast(const Vector3& from, const Vector3& direction, float length, int32_t mask, engine::RaycastHit* hit) {
    return engine::Physics::Raycast(engine::Ray{from, direction.normalized()}, hit, length, mask);
}

}  // namespace

// --- CharacterHarvester ---------------------------------------------------------------------------

void CharacterHarvester::Awake() {
    if (harvesterDetector) harvesterDetector->Init(this);
}

HarvesterView* CharacterHarvester::View() const { return GetComponent<HarvesterView>(); }

engine::InputReader* CharacterHarvester::Input() const { return manager ? manager->input.Get() : nullptr; }

void CharacterHarvester::WriteSteering(Vector2 direction) {
    if (engine::InputReader* input = Input()) input->axisInput = direction;
}

// Leaves `speed` untouched when it returns false, which happens without a view, without an entity
// for the view's uid or without an attribute component.
bool CharacterHarvester::MoveSpeedStat(float& speed) const {
    const HarvesterView* view = View();
    if (!view) return false;
    const HarvesterEntity* entity = HarvestBattleQueries::GetEntity(HarvestBattleQueries::BattleData(), view->Uid());
    const auto* attributes = entity ? entity->GetComponent<AttributeComponent>() : nullptr;
    if (!attributes) return false;
    speed = static_cast<float>(attributes->Get(HarvestAttribute::MoveSpeed));
    return true;
}

void CharacterHarvester::RefreshMoveSpeed() {
    float speed = 0;
    if (manager && MoveSpeedStat(speed)) manager->movementSpeed = speed;
}

void CharacterHarvester::Update() {
    if (!manager) return;
    // Runs before the stop checks, so that SetStopped(true) has the last word on the speed.
    RefreshMoveSpeed();
    if (HarvestBattleQueries::CurrentState() != HarvestGameState::Battle) {
        SetStopped(true);
        return;
    }
    // A harvester the battle no longer knows stands still.
    float speed = 0;
    if (View() && !MoveSpeedStat(speed)) {
        SetStopped(true);
        return;
    }
    SetStopped(false);
    Steer();
}

// A harvester without a view keeps its speed in either case. When released without a readable
// speed attribute it gets 0.
void CharacterHarvester::SetStopped(bool stop) {
    if (!manager || !View()) return;
    float speed = 0;
    if (!stop && !MoveSpeedStat(speed)) speed = 0;
    manager->movementSpeed = stop ? 0.0f : speed;
}

void CharacterHarvester::Steer() {
    if (harvesterDetector) harvesterDetector->Detect();
}

void CharacterHarvesterPlayer::SetStopped(bool stop) {
    if (engine::InputReader* input = Input()) input->joystickEnabled = !stop;
    CharacterHarvester::SetStopped(stop);
}

// --- CharacterHarvesterAi -------------------------------------------------------------------------

void CharacterHarvesterAi::SetStopped(bool stop) {
    // Off whether the harvester moves or stands; its direction comes from WriteSteering alone.
    if (engine::InputReader* input = Input()) input->joystickEnabled = false;
    CharacterHarvester::SetStopped(stop);
}

void CharacterHarvesterAi::Steer() {
    decisionTimer += engine::Time::DeltaTime();
    if (decisionTimer >= interval) {
        decisionTimer = 0;
        // The detector writes the same axis input, so it is skipped here to keep it from replacing
        // the direction just chosen.
        if (AvoidObstacles()) return;
    }
    if (harvesterDetector) harvesterDetector->Detect();
}

const engine::RaycastHit& CharacterHarvesterAi::NearestHit(const engine::RaycastHit* hits, int count) {
    // Needs at least one hit, as the first entry is the fallback. The hits may come in any order.
    const engine::RaycastHit* best = &hits[0];
    for (int i = 0; i < count; ++i)
        if (hits[i].collider && hits[i].distance < best->distance) best = &hits[i];
    return *best;
}

bool CharacterHarvesterAi::AvoidObstacles() {
    if (!harvesterDetector) return false;
    // Whole-number division: 90 degrees in 4 steps gives 22, while 5 degrees in 10 steps gives 0,
    // with which the loops below would never end.
    const int32_t step = rayCount > 0 ? rayAngle / rayCount : 0;
    if (step <= 0) {
        if (!fanOffLogged_) {
            fanOffLogged_ = true;
            engine::Log::Warning("Harvester " + std::to_string(id) + ": a ray fan of " + std::to_string(rayAngle) +
                                 " degrees in " + std::to_string(rayCount) + " steps has no step; whisker only.");
        }
        return false;
    }
    const Vector3 p = harvesterDetector->GetTransform()->Position();
    const Vector3 f = GetTransform()->Forward();
    const int32_t wallLayer = engine::LayerMask::NameToLayer("TileWall");
    int32_t mask = hitLayer;

    engine::RaycastHit hit;
    // A first pass over the obstacle layers alone. Only if one of its rays hits do tile walls join
    // the mask, so a wall outside hitLayer does not set off avoidance by itself.
    for (int32_t a = -rayAngle; a <= rayAngle; a += step)
        if (Cast(p, Turned(f, static_cast<float>(a)), rayDistance, hitLayer, &hit)) {
            // NameToLayer gives a negative number for an unknown layer, which must not be used as
            // a shift.
            if (wallLayer >= 0) mask |= 1 << wallLayer;
            break;
        }

    Vector3 sum{0, 0, 0};
    float total = 0;
    engine::RaycastHit hits[3];
    for (int32_t a = -rayAngle; a <= rayAngle; a += step) {
        const Vector3 d = Turned(f, static_cast<float>(a));
        // Rays pointing backwards reach half as far: with a rayDistance of 10, the one at 100
        // degrees looks 5 ahead.
        const float length = std::abs(a) <= 90 ? rayDistance : rayDistance * 0.5f;
        for (auto& h : hits) h = engine::RaycastHit{};
        const int n = engine::Physics::RaycastNonAlloc(engine::Ray{p, d.normalized()}, hits, 3, length, mask);
        if (n <= 0) continue;
        const engine::RaycastHit& nearest = NearestHit(hits, n);
        // Nearness counts by the inverse square: a hit at distance 2 weighs 0.25, one at 4 only
        // 0.0625. A wall at 2 comes to 0.175, so other obstacles push harder than walls.
        float w = 1.0f / (nearest.distance * nearest.distance);
        if (nearest.collider && nearest.collider->GetGameObject()->Layer() == wallLayer) w *= 0.7f;
        sum = sum + d * w;
        total += w;
    }
    // No ray hit anything, so the caller goes on to the whisker rays.
    if (total <= 0) return false;
    // The weighted mean points towards the obstacles; its negative leads away from them.
    avoidDirection = (sum / total) * -1.0f;
    WriteSteering({avoidDirection.x, avoidDirection.z});
    return true;
}

// --- HarvesterDetector ----------------------------------------------------------------------------

void HarvesterDetector::Detect() {
    // The pause begins only after a hit has been steered on; until then the rays are cast on every
    // call. Time counts only in calls, so frames an AI spends on its fan do not shorten the pause.
    if (coolingDown) {
        cooldownTimer += engine::Time::DeltaTime();
        if (cooldownTimer < interval) return;
        cooldownTimer = 0;
        coolingDown = false;
    }
    engine::RaycastHit hit;
    bool found = leftPoint && Cast(leftPoint->Position(), leftPoint->Forward(), rayDistance, hitLayer, &hit);
    // Cast only when the left ray found nothing, so the left hit decides when both sides are
    // blocked.
    if (!found) found = rightPoint && Cast(rightPoint->Position(), rightPoint->Forward(), rayDistance, hitLayer, &hit);
    if (!found) return;
    if (owner) owner->WriteSteering(SteerDirection(hit));
    coolingDown = true;
}

Vector2 HarvesterDetector::SteerDirection(const engine::RaycastHit& hit) {
    const Vector3 p = GetTransform()->Position();
    const Vector3 f = GetTransform()->Forward();
    const Vector3 n = hit.normal;
    // Head-on, the reflected direction runs along the normal and its projection on the surface is
    // zero, so there is no way to slide and the freer side is taken.
    if (engine::Mathf::Approximately(Vector3::Angle(f, n), 180.0f)) {
        const Vector3 side = PickSide(p, f);
        return {side.x, side.z};
    }
    // The direction along the surface that keeps the sideways part of the movement: forward (0.6,
    // 0, 0.8) against normal (0, 0, -1) reflects to (0.6, 0, -0.8) and ends as (1, 0, 0).
    const Vector3 s = Vector3::ProjectOnPlane(Vector3::Reflect(f, n), n).normalized();
    engine::RaycastHit along;
    if (Cast(hit.point, s, 100.0f, engine::LayerMask::GetMask({"Harvester"}), &along) && along.collider) {
        const auto* body = along.collider->GetComponent<HarvesterBodyView>();
        const auto* own = GetComponentInParent<HarvesterView>();
        // Sliding this way would lead to the harvester's own body, so it goes the opposite way.
        // Segments with an index up to 3 do not count, nor do other harvesters' bodies.
        if (body && own && body->Index > 3 && body->OwnerUid == own->Uid()) return {-s.x, -s.z};
    }
    engine::RaycastHit ahead;
    // The slide direction is used only if nothing blocks it within rayDistance from the detector
    // itself.
    if (!Cast(p, s, rayDistance, hitLayer, &ahead)) return {s.x, s.z};
    const Vector3 side = PickSide(p, f);
    return {side.x, side.z};
}

Vector3 HarvesterDetector::PickSide(const Vector3& position, const Vector3& forward) {
    const Vector3 left = Turned(forward, -90.0f);
    const Vector3 right = Turned(forward, 90.0f);
    // A tie goes right, which includes the case of both sides being open.
    return FreeDistance(position, left) > FreeDistance(position, right) ? left : right;
}

float HarvesterDetector::FreeDistance(const Vector3& position, const Vector3& direction) {
    engine::RaycastHit hit;
    if (Cast(position, direction, rayDistance, hitLayer, &hit)) return hit.distance;
    // Nothing in reach counts as the farthest distance, so an open side beats a side with a hit.
    return std::numeric_limits<float>::max();
}

// --- rankData -------------------------------------------------------------------------------------

int rankData::CompareTo(const rankData& other) const {
    // Orders by rank, then by percent, both ascending: at equal rank, 0.3 comes before 0.5.
    if (rank != other.rank) return rank < other.rank ? -1 : 1;
    if (percent != other.percent) return percent < other.percent ? -1 : 1;
    return 0;
}
