/*
 * Ties a racer's logic and data to its scene objects. Init binds the components; Tick then passes
 * data to the manager, publishes progress, feeds the animator and moves the look-at point.
 * Collisions go the other way, from the contact sensor through OnContact into the logic. After
 * Detach both directions do nothing. The radar stands apart: it casts its own rays and keeps a
 * result for its user to read.
 */
#include "game/race/CharacterView.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputReader.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/physics/ObstacleSensors.h"
#include "foundation/eventbus/EventBus.h"
#include "game/race/ArrowView.h"
#include "game/race/RaceEvents.h"
#include "game/race/TurboCharacterManager.h"
#include "game/survival/CharacterVehicle.h"
#include "game/survival/CharacterFightData.h"
#include "game/race/RaceContact.h"
#include "game/survival/WaypointFollower.h"

// Chooses a clip by speed band: between 7 and 7.5 the begin clip, above 8 the idle clip, and at
// other speeds, 7.5 to 8 included, the end clip. A clip is triggered only when it differs from the
// current one.
void CompetitionAnimator::Step(float dt, float speed) {
    beginTimer += dt;
    idleTimer += dt;
    auto set = [&](const char* clip) {
        triggers.emplace_back(clip);
        current = clip;
    };
    if (speed > 7 && speed < 7.5f) {
        // The timer counts from the last time this clip was set, so a speed that wavers around the
        // band cannot restart it within 1.067 s.
        if (current != "Competion_Begin" && beginTimer >= 1.067f) {
            beginTimer = 0;
            set("Competion_Begin");
        }
    } else if (speed > 8) {
        if (current != "Competion_Idle" && idleTimer >= 1.5f) {
            idleTimer = 0;
            set("Competion_Idle");
        }
    } else if (current != "Competion_End") {
        set("Competion_End");
    }
    // Bounds the history: past kKept entries, the oldest kKept / 2 are dropped.
    if (triggers.size() > kKept) triggers.erase(triggers.begin(), triggers.begin() + kKept / 2);
}

void LookAtPointFollower::Step(engine::Transform* look, const engine::Vector3& position, const engine::Vector3& v, float dt) {
    if (!look) return;
    const float speed = v.magnitude();
    // Above a speed of 0.2 the point leads the racer by 3 units along its motion, otherwise it
    // rests on the racer. Its own speed limit grows too: 50 for a racer at 10, but 3 for one
    // standing still.
    const engine::Vector3 target = speed > 0.2f ? position + engine::Vector3::Normalize(v) * 3.0f : position;
    const float limit = speed > 0.2f ? 5 * speed : 3;
    if (engine::Vector3::Distance(look->Position(), target) <= 0.03f) return;
    // Starts at zero in each call, so no momentum carries over from the previous step.
    engine::Vector3 velocity;
    look->SetPosition(engine::Vector3::SmoothDamp(look->Position(), target, velocity, 0.08f, limit, dt));
}

void CharacterView::Awake() { Bind(); }

void CharacterView::Bind() {
    body_ = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
    capsule_ = engine::Ref<engine::CapsuleCollider>(GetComponent<engine::CapsuleCollider>());
    input_ = engine::Ref<engine::InputReader>(GetComponent<engine::InputReader>());
    manager_ = engine::Ref<TurboCharacterManager>(GetComponent<TurboCharacterManager>());
}

void CharacterView::OnDestroy() {
    // Init takes the point out of the racer's hierarchy, so it would outlive the racer. A point
    // that still has a parent is left to that parent.
    if (lookAtPoint && lookAtPoint->Parent() == nullptr) engine::Destroy(lookAtPoint->GetGameObject());
}

void CharacterView::Init(IRacerLogic* logic, CharacterFightData& data) {
    // Published before anything is bound, so a listener that runs at once can rely only on the
    // values in the event.
    if (EventBus* bus = RaceEvents::Bus()) bus->Publish(RacerCreatedEvent{data.characterId, data.isLocalPlayer});
    Bind();  // Init may come before the creation step of an object made during a scene load
    logic_ = logic;
    // Borrowed, as is the logic: both must outlive the view or be let go with Detach.
    data_ = &data;
    if (manager_) manager_->Init(this);
    characterName = data.displayName;
    if (engine::Transform* look = GetTransform()->Find("HeadPoint/LookAtPoint")) {
        // Lets the point move independently of the racer. The path no longer matches afterwards,
        // so a second Init keeps the point found the first time.
        look->SetParent(nullptr);
        lookAtPoint = engine::Ref<engine::Transform>(look);
    }
    arrow_ = engine::Ref<ArrowView>(GetComponentInChildren<ArrowView>(true));
    if (arrow_) {
        arrow_->target = engine::Ref<engine::Transform>(GetTransform());
        arrow_->inputReader = input_;
        arrow_->characterView = engine::Ref<CharacterView>(this);
    }
    if (manager_) {
        const VehicleSettings skate{1, "player_vehicle_skate", 0.5f, 10, 0.02f};
        manager_->ApplyVehicleSettings(skate);
    }
    // Needs the input reader and the data, both set above.
    ApplyStartDirection();
}

void CharacterView::ApplyStartDirection() {
    if (!input_ || !data_) return;
    // Turns the start direction by one degree, since Deg2Rad is one degree in radians: (0, 1)
    // becomes about (-0.017, 1).
    const float c = std::cos(engine::Mathf::Deg2Rad), s = std::sin(engine::Mathf::Deg2Rad);
    const engine::Vector2 d = data_->startDirection;
    input_->axisInput = {d.x * c - d.y * s, d.y * c + d.x * s};
}

void CharacterView::PublishProgress(bool isPlayer) {
    if (!data_) return;
    progress_.rank = data_->rank;
    progress_.progress = data_->progress;
    progress_.racerId = data_->characterId;
    // The event object is reused between ticks, so the name is copied only after a change.
    if (progress_.name != data_->displayName) progress_.name = data_->displayName;
    progress_.isPlayer = isPlayer;
    if (EventBus* bus = RaceEvents::Bus()) bus->Publish(progress_);
}

void CharacterView::Tick(float dt) {
    if (!data_) return;
    if (manager_) {
        manager_->movementSpeed = data_->speed;
        manager_->characterModelRotationSmooth = data_->rotationSmooth;
    }
    PublishProgress(data_->isLocalPlayer);
    const engine::Vector3 v = body_ ? body_->velocity : engine::Vector3{};
    // The value turns positive above a speed of 10.5: 12 gives 1.5 and 8 gives -2.5.
    if (logic_) logic_->SetSpeedLines(v.magnitude() - 10.5f);
    animator.Step(dt, v.magnitude());
    LateTick(dt);
}

void CharacterView::LateTick(float dt) {
    follower_.Step(lookAtPoint.Get(), GetTransform()->Position(), body_ ? body_->velocity : engine::Vector3{}, dt);
}

void CharacterView::Stop() {
    // Tick hands this speed to the manager, so clearing the body's velocity alone would leave the
    // old speed in force.
    if (data_) data_->speed = 0;
    if (body_) {
        body_->velocity = engine::Vector3::zero;
        body_->isKinematic = true;
    }
}

void CharacterView::Detach() {
    logic_ = nullptr;
    data_ = nullptr;
    if (manager_) manager_->Init(nullptr);
}

int32_t CharacterView::RacerId() const { return data_ ? data_->characterId : 0; }

void CharacterView::OnTriggerEnter(engine::Collider* other) {
    // Only triggers pass here; solid colliders reach the logic as contacts through OnContact.
    if (!other || !other->isTrigger || !logic_) return;
    logic_->OnTriggerEnter(other);
}

void CharacterView::OnContact(const RaceContact& contact, bool stay) {
    if (!logic_) return;
    stay ? logic_->OnContactStay(contact) : logic_->OnContactEnter(contact);
}

void AICharacterView::Init(IRacerLogic* logic, CharacterFightData& data) {
    CharacterView::Init(logic, data);
    driver_ = engine::Ref<WaypointFollower>(GetComponent<WaypointFollower>());
    guide_ = engine::Ref<WayPointMoveProgress>(GetComponent<WayPointMoveProgress>());
    sensors_ = engine::Ref<engine::ObstacleSensors>(GetComponentInChildren<engine::ObstacleSensors>());
    // The driver is handed over to Tick, which steps it first, then the guide, then the base view.
    if (driver_) driver_->steppedByOwner = true;
}

void AICharacterView::Tick(float dt) {
    if (driver_) driver_->Step(dt);
    if (guide_) guide_->Step(dt);
    CharacterView::Tick(dt);
}

bool AICharacterView::IsObstacleAhead() const { return sensors_ && sensors_->obstacleInPath; }

// Turns an overlap into a contact. The point and normal are estimated from the other collider's
// bounding box, and the normal lies flat, pointing towards the racer.
void RaceContactSensor::Report(engine::Collider* other, bool stay) {
    if (!view || !other || other->isTrigger) return;
    engine::GameObject* self = view->GetGameObject();
    // Walks up the parents to skip colliders that belong to the racer itself.
    for (const engine::Transform* t = other->GetTransform(); t; t = t->Parent())
        if (t->GetGameObject() == self) return;
    engine::GameObject* go = other->GetGameObject();
    // The sensor stands in for the racer's body: a collider excluding the racer's layer is not touched.
    if ((other->excludeLayers & (1 << self->Layer())) != 0) return;
    RaceContact contact;
    contact.other = other;
    contact.tag = go->Tag();
    const engine::Vector3 me = view->GetTransform()->Position();
    const engine::Vector3 p = other->bounds().ClosestPoint(me);
    engine::Vector3 n = me - p;
    n.y = 0;
    // A racer inside the box is its own closest point, which leaves no direction, so the one from
    // the box's centre is used. If that is zero as well, the contact is reported without points.
    if (n.sqrMagnitude() < 1e-8f) {
        n = me - other->bounds().center;
        n.y = 0;
    }
    if (n.sqrMagnitude() > 1e-8f) contact.points.push_back({p, engine::Vector3::Normalize(n)});
    view->OnContact(contact, stay);
}

// True when one of the first four hits within `Dis` has a listed tag. Hits on the radar's own
// object or its children are skipped, though they still use up one of the four places.
bool Radar::Counts(const engine::Vector3& origin, const engine::Vector3& dir) const {
    constexpr int kHits = 4;
    engine::RaycastHit hits[kHits];
    const int n = engine::Physics::RaycastNonAlloc(engine::Ray{origin, dir}, hits, kHits, Dis);
    for (int i = 0; i < n; ++i) {
        const engine::GameObject* go = hits[i].collider->GetGameObject();
        bool own = false;
        for (const engine::Transform* t = go->GetTransform(); t && !own; t = t->Parent()) own = t->GetGameObject() == GetGameObject();
        if (own) continue;
        for (const auto& tag : tags)
            if (go->CompareTag(tag)) return true;
    }
    return false;
}

void Radar::Scan() {
    if (!scanning) return;
    int balance = 0;
    bool any = false;
    const engine::Transform* t = GetTransform();
    const engine::Vector3 pos = t->Position(), right = t->Right(), fwd = t->Forward();
    // Casts parallel rays 0.2 apart on both sides and none in the middle. With a rayCount of 2
    // they start at -0.4, -0.2, 0.2 and 0.4 to the right.
    for (int i = -rayCount; i <= rayCount; ++i) {
        if (i == 0) continue;
        if (Counts(pos + right * (0.2f * static_cast<float>(i)), fwd)) {
            balance += i > 0 ? 1 : -1;
            any = true;
        }
    }
    if (!any) {
        result_ = Result::None;
        return;
    }
    // More hits on the right mean steering left: two on the right and one on the left give a
    // balance of 1.
    if (balance > 0) {
        result_ = Result::Left;
        return;
    }
    if (balance < 0) {
        result_ = Result::Right;
        return;
    }
    // Breaks a tie with two rays from the middle, turned 5 degrees to each side. A positive angle
    // turns to the right: a forward of (0, 0, 1) gets a positive x.
    auto turned = [&](float deg) {
        const float r = deg * engine::Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
        return engine::Vector3{fwd.x * c + fwd.z * s, fwd.y, fwd.z * c - fwd.x * s};
    };
    const bool plus = Counts(pos, turned(5)), minus = Counts(pos, turned(-5));
    // When both rays hit or both miss, `result_` keeps its value from the scan before.
    if (plus != minus) {
        result_ = plus ? Result::Left : Result::Right;
    } else if (!plus) {
        engine::Log::Info("检测偏移密度太大请减小密度");
    }
}
