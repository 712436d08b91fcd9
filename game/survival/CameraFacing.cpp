/*
 * Turns registered transforms to match a camera's rotation. FrameFacing slots cache one rotation
 * each under the frame number, and the public Facing functions fill them on demand. Add and Remove
 * keep two member lists, which the Billboards driver walks in LateUpdate, passing each transform
 * to TurnToFacing. Lists, slots and driver are shared without locks, so calls belong on one
 * thread.
 */
#include "game/survival/CameraFacing.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/PlayerEnd.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/survival/SceneCameraManager.h"
#include "game/kit/ViewCameraManager.h"

namespace {

void ForgetFacings();

struct FrameFacing {
    int64_t frame = -1;
    bool found = false;
    engine::Quaternion rotation;

    // The pointer leads into this slot, whose value changes in a later frame, so use it at once
    // and do not keep it.
    template <class Find>
    const engine::Quaternion* Get(Find find) {
        // Each lambda type passed as Find has its own copy of this static, so the hook is added
        // once per type; clearing twice does no harm.
        static const bool hooked = (engine::AddPlayerEndHook(&ForgetFacings), true);
        (void)hooked;
        const int64_t now = engine::Time::FrameCount();
        if (frame != now) {
            // Stored before the lookup, so a missing camera is remembered too and not searched for
            // again this frame.
            frame = now;
            engine::Camera* camera = find();
            found = camera != nullptr;
            if (found) rotation = camera->GetTransform()->Rotation();
        }
        return found ? &rotation : nullptr;
    }
};

FrameFacing tagged[3];
FrameFacing world;

// Frame numbers start again with each Player: the last world's camera is not this one's.
void ForgetFacings() {
    for (FrameFacing& f : tagged) f = {};
    world = {};
}

// Members leave in their OnDisable, which the engine runs before a behaviour goes.
using Members = std::vector<engine::Transform*>;
Members gameBillboards, worldBillboards;

void TurnAll(const Members& members, const engine::Quaternion* facing) {
    if (facing)
        for (engine::Transform* t : members) TurnToFacing(t, *facing);
}

class Billboards : public engine::Behaviour {
public:
    void LateUpdate() override {
        TurnAll(gameBillboards, TaggedCameraFacing(CameraTag::Game));
        TurnAll(worldBillboards, WorldCameraFacing());
    }
    // The engine going down with its objects: nothing is left to turn.
    void OnDestroy() override {
        gameBillboards.clear();
        worldBillboards.clear();
    }
};

engine::Ref<Billboards> driver;

void Add(Members& members, engine::Transform* target) {
    // A transform sits in a list at most once, so one Remove takes it out fully.
    if (!target || std::find(members.begin(), members.end(), target) != members.end()) return;
    members.push_back(target);
    if (!driver.Get()) {
        auto* go = engine::GameObject::Create("Billboards");
        engine::DontDestroyOnLoad(go);
        driver = go->AddComponent<Billboards>();
    }
}

void Remove(Members& members, engine::Transform* target) {
    auto it = std::find(members.begin(), members.end(), target);
    if (it == members.end()) return;
    *it = members.back();
    // The last entry has taken the freed place, which spares shifting the rest; TurnAll does not
    // depend on the order.
    members.pop_back();
}

// Compares values, not bits: 0 equals -0, NaN equals nothing, and q and -q differ although they
// are the same turn.
bool SameBits(const engine::Quaternion& a, const engine::Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

}  // namespace

const engine::Quaternion* TaggedCameraFacing(CameraTag tag) {
    const auto index = static_cast<size_t>(tag);
    // A negative tag turns into a huge size_t, so this one test covers both ends of the range.
    if (index >= std::size(tagged)) return nullptr;
    return tagged[index].Get([tag]() -> engine::Camera* {
        ViewCameraManager* cameras = ViewCameraManager::Instance();
        engine::Camera* camera = nullptr;
        return cameras && cameras->TryGetCamera(tag, &camera) ? camera : nullptr;
    });
}

const engine::Quaternion* WorldCameraFacing() {
    return world.Get([]() -> engine::Camera* {
        SceneCameraManager* cameras = SceneCameraManager::Instance();
        return cameras ? cameras->WorldCamera() : nullptr;
    });
}

void TurnToFacing(engine::Transform* target, const engine::Quaternion& facing) {
    if (!target) return;
    // Local and world rotation are the same only without a parent, so the comparison is made only
    // there; a child is written on each call.
    if (target->Parent()) target->SetRotation(facing);
    else if (!SameBits(target->LocalRotation(), facing)) target->SetLocalRotation(facing);
}

void AddGameBillboard(engine::Transform* target) { Add(gameBillboards, target); }
void RemoveGameBillboard(engine::Transform* target) { Remove(gameBillboards, target); }
void AddWorldBillboard(engine::Transform* target) { Add(worldBillboards, target); }
void RemoveWorldBillboard(engine::Transform* target) { Remove(worldBillboards, target); }
