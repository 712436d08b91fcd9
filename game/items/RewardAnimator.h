#pragma once
// Where a reward goes: 2D icons flying from a point to the item's resource display, and 3D drops
// that jump out of a world point, rest, and then fly to the display or move into a receiver.
// Burst icons pop out around their start, then fly above the interface (their sorting order raised
// by 100); every arriving icon plays the collect sound. Icons and models are pooled (models by key); the scene places one.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/items/RewardFlyRequest.h"
#include "proto/public/public.pb.h"

namespace engine {
class Camera;
class SpriteRenderer;
}

class RewardAnimator : public engine::Behaviour {
public:
    // Most icons one exact flight makes (one per unit of the count otherwise grows without bound).
    static inline int32_t MaxExactIcons = 100;
    static constexpr const char* kIconTemplate = "CollectItem/Icon";
    static constexpr const char* kModelTemplatePrefix = "CollectItem3d/";

    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<engine::Camera> worldCamera;

    static RewardAnimator* Instance();

    static int32_t IconCountOf(int64_t count);
    static int32_t ClampIconCount(int64_t count);

    void FlyFromUi(engine::Vector3 point, const public_::Item& item, std::function<void()> done);
    void FlyFromWorld(engine::Vector3 world, const public_::Item& item, bool exact, std::function<void()> done);
    void FlySingleFromWorld(engine::Vector3 world, int32_t itemKey, std::function<void()> start, std::function<void()> done);
    void DropRewards(RewardFlyRequest request);
    // Icons of the paid item fly from its display to the target (a curved flight that follows it);
    // the first arrival starts a drop of the dropped item at the target's position, then done runs.
    void FlyToTargetThenDrop(engine::Transform* target, const public_::Item& paid, const public_::Item& dropped,
                             std::function<void()> done);
    // Curved icons from start to end (evaluated each step), 0.1 s apart; done goes with the first.
    void FlyFromDisplay(std::function<engine::Vector3()> start, std::function<engine::Vector3()> end,
                        const public_::Item& item, std::function<void()> done);
    // Sideways reach of a curved flight's control point.
    static constexpr float kCurveSide = 1.5f;
    void MoveInto(engine::GameObject* object, engine::Transform* target, float duration, std::function<void()> done);

    engine::Vector3 WorldToUi(engine::Vector3 world) const;
    static engine::Vector3 DisplayPositionOf(const public_::Item& item);

    // Icons in flight (for views and tests).
    int32_t FlyingIcons() const { return flying_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FlyIcons(engine::Vector3 from, const public_::Item& item, int32_t n, std::function<void()> done);
    void LaunchIcon(engine::Vector3 from, engine::Vector3 to, int32_t key, int32_t index, std::function<void()> arrived);
    void LaunchDelayedIcon(std::function<engine::Vector3()> from, std::function<engine::Vector3()> to, int32_t key,
                           float delay, std::function<void()> start, std::function<void()> done);
    engine::GameObject* TakeIcon(int32_t key);
    void ReturnIcon(engine::GameObject* icon);
    void Deliver(const RewardFlyRequest& request, engine::Vector3 offset, engine::GameObject* model, bool posed, bool last);
    // A model of the key from its pool (posed as a seafood item when asked), or null without one.
    engine::GameObject* TakeModel(int32_t key, bool seafoodPose);
    void RecycleModel(engine::GameObject* model, int32_t key, bool seafoodPose);

    // Icons in the air, stepped together each frame (no tween or allocation per icon and frame).
    struct Flight {
        engine::GameObject* icon = nullptr;
        engine::Ref<engine::GameObject> alive;
        engine::Vector3 from{}, to{};
        float delay = 0.0f;
        float elapsed = 0.0f;
        int32_t key = 0;
        std::function<void()> arrived;
        // Curved flights: ends evaluated on every step, control point beside their middle.
        std::function<engine::Vector3()> fromFn, toFn;
        float side = 0.0f;
        // A burst icon's renderer order while it flies above the interface.
        engine::Ref<engine::SpriteRenderer> onTop;
        int32_t baseOrder = 0;
        // A burst icon pops out to `pop` (fading in, growing to `scale`), holds, then flies on.
        engine::Vector3 pop{};
        float scale = 1.0f;
        float fade = 0.0f, hold = 0.0f, fly = 0.0f;
    };
    static bool StepBurst(Flight& f);
    void LaunchCurvedIcon(std::function<engine::Vector3()> from, std::function<engine::Vector3()> to, int32_t key,
                          std::function<void()> arrived);
    std::vector<Flight> flights_;
    std::vector<Flight> landed_;
    std::vector<engine::Ref<engine::GameObject>> idleIcons_;
    // Idle models by key, the seafood-posed ones apart (a pose never needs undoing).
    std::unordered_map<int64_t, std::vector<engine::Ref<engine::GameObject>>> idleModels_;
    int32_t flying_ = 0;
};
