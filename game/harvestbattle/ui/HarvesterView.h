#pragma once
// A harvester's scene view: the head with its blades and name plate, and the train of trailers
// that follows the path the head drove. Each physics step records the head's point and lays the
// trailers at fixed spacing behind it; the battle's rules call AddBody, DropPiles, Die and the
// transfer and effect switches. Renderers, sounds and vibrations are recorded effects.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "foundation/kit/WrappedEngineBehaviour.h"
#include "game/harvestbattle/HarvesterEntity.h"  // PlantBundle
#include "game/harvestbattle/ui/HarvesterHeadView.h"

namespace engine {
class GameObject;
class Material;
class Renderer;
class Transform;
namespace tween {
class Tween;
class Sequence;
template <class T>
class ValueTween;
}  // namespace tween
}  // namespace engine
class BaseEffect;
class HarvesterBodyView;
class HarvesterHeadView;
class HarvesterUIView;
class HarvestPlantView;
class HarvesterView;

// The blades: the scroll reel in front of the head and the gear shown while the Gear buff lasts.
class HarvesterBladeView : public WrappedEngineBehaviour {
public:
    engine::Ref<engine::GameObject> blade;
};

// The reel: its axis and middle frame widen on a level-up, the round ends and frames follow their
// points, and the cutting rectangle's width follows the reel's real width plus 0.3.
class HarvesterScrollView : public HarvesterBladeView {
public:
    engine::Ref<engine::Transform> axis, middleFrame, leftFrame, rightFrame, leftPoint, rightPoint, leftRound,
        rightRound, leftFramePoint, rightFramePoint;
    float rectangleWidth = 2;
    // A level-up's widening.
    static constexpr float kLevelUpWiden = 1.3f, kLevelUpWidenSeconds = 0.3f;
    // Nothing while the frames stand at one point.
    void Widen(float factor, float seconds);
    // The blade swells to 1.2 times its scale and back; ended or killed, its scale is as before.
    void Pulse();
    // Tweens killed, the reel as it stood before its first widening.
    void ResetReel();
    // The pulse and a level-up's widening made, stopped before their first step, so that a play
    // restarts them; nothing shown changes.
    void PrepareEffects();

private:
    void MakeWiden(engine::Transform* ax, engine::Transform* middle, float seconds);
    void MakePulse(engine::Transform* t, const engine::Vector3& rest);
    struct Rest {
        float axis = 1, middle = 1, width = 2;
        engine::Vector3 leftRound, rightRound, leftFrame, rightFrame;  // local positions
    };
    std::shared_ptr<engine::tween::Sequence> widen_, pulse_;
    // The widening's scale tweens, their ends, its length and what it scales (axis, middle frame).
    std::shared_ptr<engine::tween::ValueTween<float>> widenAxis_, widenMiddle_;
    float widenAxisEnd_ = 1, widenMiddleEnd_ = 1, widenSeconds_ = 0;
    engine::Transform* widened_[2] = {nullptr, nullptr};
    engine::Vector3 pulseRest_;   // the blade's scale the pulse was made for
    std::unique_ptr<Rest> rest_;  // taken at the first widening
};

// The gear blade of the gear prop: spins while shown and cuts heads and trailers it touches (a
// trailer once while it stays inside).
class HarvesterGearView : public HarvesterBladeView, public engine::TriggerHandler {
public:
    static constexpr float kTurnSeconds = 0.3f;
    // 360 degrees about the local up axis every 0.3 s, without end; killed, the blade stands.
    void StartSpin();
    void StopSpin();
    bool Spinning() const;
    void ForgetTouching() { touching_.clear(); }
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    std::shared_ptr<engine::tween::Tween> spin_;
    engine::Transform* spinning_ = nullptr;  // what spin_ turns
    std::vector<const HarvesterBodyView*> touching_;
};

struct TrailTarget {
    engine::Vector3 Position{0, 0, 0};
    engine::Vector3 Direction{0, 0, 1};
};

// The recorded path (oldest first) and the trailers' targets (entry i for trailer i).
struct HarvesterTrail {
    std::vector<engine::Vector3> Points;
    std::vector<TrailTarget> Targets;
};

class HarvesterBodyView : public WrappedEngineBehaviour, public IHarvesterTrailer {
public:
    static constexpr const char* kPilePrefix = "CropPile_";
    int32_t OwnerUid = 0;
    int32_t Index = 0;
    engine::Ref<engine::Transform> resRoot;
    std::vector<engine::Ref<engine::Renderer>> skinMeshList;
    engine::Ref<engine::GameObject> mesh;
    engine::Ref<engine::GameObject> waveEffect;
    engine::Ref<HarvestPlantView> pile;
    bool playAnim = false;
    engine::Ref<HarvesterView> ownerView;  // the view whose train it is in (under its own root)

    // Takes the pile "CropPile_{cropType}" under resRoot (none when the template is missing).
    void Init(int32_t uid, int32_t index, int32_t cropType);
    engine::GameObject* Mesh() const { return mesh.Get(); }
    engine::Transform* ResRoot() const { return resRoot.Get(); }
    HarvestPlantView* Pile() const { return pile.Get(); }
    void SetSkin(int32_t index);
    // Up to 1.5 over 0.2 s and back over 0.1 s; killed or ended, the scale is one.
    void Pulse();
    bool Pulsing() const;
    void DropPile(const PlantBundle& pile, bool exploded);
    // The swallowing animation of a transfer; the trailer last in the train at the call (count ==
    // Index + 1) runs onDone when it ends.
    void EnterTransfer(int32_t count, std::function<void()> onDone);
    void DestroySelf();
    // Leaves its train for the spare trailers (its pile already dropped): tweens killed, pile and
    // owner forgotten, shown as a new one, switched off; the next trailer added takes it. The
    // spares are kept across battles and scenes.
    void Recycle();
    // A spare trailer, switched on under `parent`; none when there is none.
    static HarvesterBodyView* TakeSpare(engine::Transform* parent);
    // New spare trailers, their pulses made, until `count` are kept.
    static void KeepSpares(int32_t count);
    // The pulse made and stopped before its first step (a later Pulse restarts it).
    void PreparePulse();
    // The spare trailers and piles destroyed.
    static void DropSpares();
    void OnDestroy() override;
    int32_t TrailerOwner() const override { return OwnerUid; }
    int32_t TrailerIndex() const override { return Index; }

private:
    std::shared_ptr<engine::tween::Sequence> pulseSequence_, transferSequence_;
};

// A crop pile: rides on a trailer, not pickable, until it drops onto the field.
// Dropped, it leaves the trailer, becomes pickable and settles at height 0.2, or, blown up, shows
// its explosion and takes an impulse of 8 from a point up to 3 units beside it.
class HarvestPlantView : public WrappedEngineBehaviour {
public:
    static constexpr float kDropHeight = 0.2f, kBlastForce = 8, kBlastOffset = 3, kBlastRadius = 5, kBlastUpwards = 0.8f;
    engine::Ref<HarvesterBodyView> bodyView;
    bool pickable = true;
    PlantBundle model;
    bool dropped = false, exploded = false;
    engine::Ref<engine::GameObject> outline, explosionObj;
    int32_t crop = 0;  // of the template "CropPile_{crop}" it was made from
    void Drop(const PlantBundle& record, bool exploded);
    // Picked up: the crop's effect 0.5 above it and "Pop1", out of its area's list, then `onPicked`.
    void Pick(const std::function<void()>& onPicked);
    // Put back as built (riding, no body, outline and explosion off) and switched off; the next
    // trailer carrying its crop takes it. The spares go with HarvesterBodyView::DropSpares.
    void Recycle();
    // A spare pile of the crop, switched on at the local origin of `parent`; none when there is none.
    static HarvestPlantView* TakeSpare(int32_t crop, engine::Transform* parent);
    // New spare piles of the crop until `count` are kept.
    static void KeepSpares(int32_t crop, int32_t count);

private:
    std::shared_ptr<engine::tween::Tween> settle_;
};

class HarvesterView : public WrappedEngineBehaviour {
public:
    static constexpr const char* kTrailerTemplate = "HarvesterTrailer";
    static constexpr float kMaxTrailerSpeed = 100.0f;
    static constexpr int32_t kPulsedTrailers = 5;
    static constexpr float kPulseGap = 0.15f;
    static constexpr size_t kReservedPathPoints = 8192;  // 120 s at 50 steps a second, and the transfers

    engine::Ref<HarvesterScrollView> scrollView;
    engine::Ref<HarvesterGearView> gearView;
    std::vector<engine::Ref<engine::Renderer>> skinMeshList;
    IHarvestAiWorld::Weights config{-0.5f, 0.1f, -3.0f, -1.0f};
    engine::Ref<HarvesterHeadView> headView;
    engine::Ref<HarvesterUIView> harvesterUIView;
    engine::Ref<engine::Transform> bodyRoot;
    int32_t skinIndex = 0;
    int32_t nameId = 0;
    HarvesterTrail trail;
    std::vector<HarvesterBodyView*> bodies;  // index 0 nearest the head; each owned by its object
    bool enterTransfer = false;
    engine::Vector3 transferPos{0, 0, 0};
    std::function<void()> onTransferDone;
    engine::Vector3 currentVelocity{0, 0, 0};
    engine::Vector3 enterHeadPos{0, 0, 0};
    engine::Vector3 lastLogicPosition{0, 0, 0};
    std::vector<int32_t> enterTransferBodyIndex;
    float step = 1.5f;
    float transferStartTime = 0;
    engine::Ref<engine::GameObject> waveEffect, shieldEffect, speedUpEffect;

    int32_t Uid() const { return uid_; }
    void Init(int32_t uid);
    void SetSkin(int32_t index);
    void SetNameId(int32_t id);
    // The name of the skin material the meshes last took.
    const std::string& SkinMaterial() const { return skinMaterial_; }

    void AddBody(int32_t cropType);
    // The last piles.size() trailers drop the piles and go (at most the trailers there are).
    void DropPiles(const std::vector<PlantBundle>& piles, bool exploded);
    // With `keep` the view is not destroyed but reset to its state as built and switched off,
    // train root and all, for Revive.
    void Die(const std::vector<PlantBundle>& piles, bool keep = false);
    // A view kept at its death switched on again (before Init gives it its harvester).
    void Revive();
    // Every trailer and its pile back to the spares (the view goes).
    void RecycleTrain();
    void StartTransfer(const engine::Vector3& exitPosition, std::function<void()> onDone);
    void ClearTrail() { trail.Points.clear(); }
    HarvesterBodyView* FirstBody() const { return bodies.empty() ? nullptr : bodies.front(); }
    std::vector<HarvesterBodyView*> CopyBodies() const { return bodies; }
    float DistanceTo(const engine::Vector3& position) const;

    void ShowWave();
    void HideWave();
    void ShowSpeedUp();
    void HideSpeedUp();
    void ShowShield();
    void HideShield();
    void StartBlink();
    void StopBlink();
    bool Blinking() const;
    // Every skin material opaque again (the blink's end).
    void RestoreOpacity();
    // The pulse wave over the first trailers after a new one.
    void UpgradeBodyEffect();
    HarvesterScrollView* ScrollView() const { return scrollView.Get(); }
    HarvesterGearView* GearView() const { return gearView.Get(); }
    engine::GameObject* WaveEffect() const { return waveEffect.Get(); }
    void UseGearBlade();
    void UseScrollBlade();
    void Release() {}

    // One physics step: the head's point (or the transfer's ghost point), then the trailers.
    void FixedUpdate() override;
    void RecordStep(float dt);
    void LayBodies(float dt);
    void OnDestroy() override;

private:
    void ResetAsBuilt();
    void MoveBodyToTarget(size_t i, float dt);
    void AdvanceGhost(float dt);
    void ShiftBodiesBack();
    void ShowBody(HarvesterBodyView& b, bool shown);
    bool WalkBack(size_t& segment, float& remaining) const;
    void PlaceBody(size_t i, size_t segment, float remaining, float dt);

    int32_t uid_ = 0;
    std::string skinMaterial_;
    std::shared_ptr<engine::tween::Sequence> blinkSequence_;
    std::vector<std::shared_ptr<engine::Material>> blinkMaterials_;  // what blinkSequence_ fades
    void MakePulseWave();
    std::shared_ptr<engine::tween::Sequence> pulseWave_;
    size_t pulsed_ = 0;  // trailers the wave pulses
    std::vector<BaseEffect*> playedEffects_;  // kept room for ResetAsBuilt's walk
};
