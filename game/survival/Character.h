#pragma once
// The base actor of the survival scenes: a queue of action requests carried out on interactable
// targets, timed attribute bonuses, and a registry of initialised characters that targets ask how
// many characters use them. Subclasses say how the character moves.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "foundation/kit/WrappedEngineBehaviour.h"
#include "game/kit/ITriggerOccupant.h"
#include "game/survival/CharacterAttributes.h"
#include "game/survival/CharacterData.h"

class ActionBasic;
class Interactable;
class CharacterAttributes;
class CharacterAnim;
class CharacterToolHolder;
class Detector;
class CharacterVehicle;
class HeadTipBubble;
class HeadTipEmoji;
struct VehicleSettings;
class CharacterModelBindDict;
class IEnvInteractable;
class CharacterAudioManager;

// One thing to do: an action on a target, where to stand, and whether it resumes an interrupted one.
struct InteractionTask {
    ActionBasic* Action = nullptr;
    Interactable* Target = nullptr;
    engine::Vector3 Position;
    bool Resumed = false;
};

class Character : public WrappedEngineBehaviour, public ITriggerOccupant, public IAttributeOwner {
public:
    static constexpr float kSlowTick = 0.5f;
    Character();
    ~Character() override;

    // Initialise once (joins the registry) and release (leaves it, drops every request).
    void Init();
    void Release();
    bool IsInitialised() const { return initialised_; }

    int32_t Id() const override = 0;
    virtual bool IsMoving() const = 0;
    virtual bool IsNavigating() const = 0;
    virtual engine::Vector3 Velocity() const = 0;
    virtual engine::Vector3 Forward() const = 0;
    // The id trigger areas know the character by and element operations send as their operator.
    int32_t ElementId() const override { return Id(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override { Release(); }

    virtual void InteractWith(Interactable* target);
    virtual void BeginInteraction(Interactable* target, bool resumed);
    virtual void RequestAction(ActionBasic* action, Interactable* target, bool resumed);
    virtual void InterruptWithAction(ActionBasic* action, Interactable* target, bool resumed);
    virtual void EnqueueAction(ActionBasic* action, Interactable* target, bool resumed);
    void StartAction(ActionBasic* action, Interactable* target, bool resumed);
    virtual void AbortCurrentAction();
    virtual void StopCurrentAction();
    virtual void StartNextAction();
    virtual bool TryStartRequest(const InteractionTask& request);
    void ClearActions();
    ActionBasic* FindActionFor(Interactable* target);
    void OnActionAnimEvent(const std::string& id);
    virtual engine::Vector3 GetStandPosition(Interactable* target);
    virtual void FacePoint(const engine::Vector3&) {}
    virtual void SetFacing(const engine::Vector3&) {}
    virtual void SlowUpdate() {}
    // Item hooks: told of an item key gained or lost (with the amount) and of a reset; nothing
    // calls them yet and every kind of character leaves them empty.
    virtual void OnItemGained(int32_t /*itemKey*/, int64_t /*amount*/) {}
    virtual void OnItemLost(int32_t /*itemKey*/, int64_t /*amount*/) {}
    virtual void OnReset() {}
    // The skateboard: its handler, asked again whether the effect runs; getting on applies the
    // handling, both hooks are filled in by the player.
    CharacterVehicle& Vehicle() { return *vehicle_; }
    virtual void RefreshVehicle();
    virtual void MountVehicle(const VehicleSettings& config) { ApplyVehicleHandling(config); }
    virtual void ApplyVehicleHandling(const VehicleSettings&) {}
    virtual void DismountVehicle() {}

    const InteractionTask* CurrentRequest() const { return current_ ? &*current_ : nullptr; }
    ActionBasic* CurrentAction() const { return current_ ? current_->Action : nullptr; }
    Interactable* CurrentTarget() const { return current_ ? current_->Target : nullptr; }
    const std::deque<InteractionTask>& RequestQueue() const { return queue_; }
    bool HasCurrentAction() const { return current_ && current_->Action; }
    bool IsIdle() const { return !current_; }
    ActionBasic* PendingAction() const { return pendingAction_; }
    int32_t standSlot = -1;  // the stand slot taken at the target

    // Bonuses: a stronger or longer bonus replaces the current one; expiry recomputes.
    void AddBonusEffect(BasicAttr attribute, float value, float duration);
    void RemoveBonusEffect(BasicAttr attribute);
    float GetBonusValue(BasicAttr attribute) const;
    float GetBonusFactor(BasicAttr attribute) const { return GetBonusValue(attribute); }
    const std::map<int32_t, BonusEffectData>& BonusEffects() const { return bonusEffects_; }

    CharacterData& Data() { return *data_; }
    CharacterAttributes& Attributes() { return *attributes_; }
    CharacterAnim* Anim() const { return anim_; }
    // The tool models and the view sector among the character's children, or none.
    CharacterToolHolder* ToolHolder() const { return tools_; }
    ::Detector* GetDetector() const { return detector_; }
    ::Detector* AttributeDetector() const override { return detector_; }
    // The emoji among the children (also the point the head bubble follows), or none.
    ::HeadTipEmoji* GetHeadTipEmoji() const { return emoji_; }
    // The head bubble, made on first use from the "HeadTipBubble" template under the scene
    // canvas's head-point root (under the character without a canvas); none without the template.
    ::HeadTipBubble* GetHeadTipBubble();
    void DestroyHeadTipBubble();
    // Plays a named sound in 3D on the character's own sources (recorded: the last names played).
    virtual void PlaySound(const std::string& name, bool loop = false, float volume = 1);
    // The character's sound sources, made with it.
    CharacterAudioManager* Audio() const;
    std::vector<std::string> soundsPlayed;
    engine::Ref<engine::GameObject> actionEffectObject;  // the seed effect, made once
    float GetBaseMoveSpeed() const;
    float GetMoveSpeed() const;
    // Clip length L played at L / (1 / AttackSpeed): one cycle lasts 1 / AttackSpeed seconds.
    float ActionAnimSpeed(float clipLength) const;
    int32_t ResolveMoveState(int32_t requested) const;

    static int CountUsers(const Interactable* target);
    static int CountSettledUsers(const Interactable* target);
    static std::vector<Character*> ListUsers(const Interactable* target);
    static Character* Find(int32_t id);
    static const std::vector<Character*>& Registry();

    // The model's bind points (bind-point number to transform), set by the object template.
    CharacterModelBindDict& ModelBindDict() { return *modelBindDict_; }
    // The head bind point when the model has one, else the point the head bubble follows.
    engine::Transform* HeadPoint();
    // Switch off (on) the object at the feet-back bind point, if the model has one.
    void HideBoundObject();
    void ShowBoundObject();
    IEnvInteractable* currentInteractable = nullptr;  // the ride or seat in use, or none

protected:
    virtual std::unique_ptr<CharacterAttributes> CreateAttributes();
    virtual void OnInit() {}
    virtual void OnRelease() {}
    // The board sees an animation event first, then the current action.
    void OnAnimTrigger(const std::string& id);
    void SetCurrentRequest(const std::optional<InteractionTask>& r) { SetCurrent(r ? &*r : nullptr); }
    void SetPendingAction(ActionBasic* a) { pendingAction_ = a; }
    InteractionTask PopRequest() {
        InteractionTask r = queue_.front();
        queue_.pop_front();
        return r;
    }

private:
    InteractionTask MakeRequest(ActionBasic* action, Interactable* target, bool resumed);
    void SetCurrent(const InteractionTask* request);
    void TickBonuses(float dt);

    std::unique_ptr<CharacterData> data_;
    std::unique_ptr<GridCellNeighbourhood> cell_;  // the data's Cell
    std::unique_ptr<CharacterVehicle> vehicle_;
    std::unique_ptr<CharacterAttributes> attributes_;
    CharacterAnim* anim_ = nullptr;
    CharacterToolHolder* tools_ = nullptr;
    ::Detector* detector_ = nullptr;
    ::HeadTipEmoji* emoji_ = nullptr;
    engine::Ref<::HeadTipBubble> bubble_;
    ActionBasic* pendingAction_ = nullptr;
    std::optional<InteractionTask> current_;
    engine::Ref<Interactable> targetRef_;  // the current target while it lives
    std::deque<InteractionTask> queue_;
    std::map<int32_t, BonusEffectData> bonusEffects_;
    std::vector<int32_t> expiredEffects_;
    float slowTickTimer_ = 0;
    uint64_t order_ = 0;  // registration order
    bool initialised_ = false;
    std::unique_ptr<CharacterModelBindDict> modelBindDict_;
};
