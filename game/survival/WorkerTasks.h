#pragma once
// The tasks of the workers' behaviour trees: conditions about the worker, its bound element and
// the crop chosen for it (tree variable "CropEle"), and actions that hand the worker one action
// request and watch it until the worker has none. The worker binds itself as "CharacterNpc"; each
// action sets the tree's "running" while it runs. A field of the tree's data may name another
// variable for `cropEle`. A chosen crop that is gone or has nothing to work on is cleared and
// nothing is requested, so the finding conditions choose anew.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ai/BehaviourTask.h"
#include "engine/core/Ref.h"

class CharacterNPC;
class EleEntity;
class IHarvestable;
class Interactable;
class PlayerProximityDetected;
namespace Core::Model::WorldV2::ElementConfig {
struct StorageInfo;
}
enum class EmojiType : int32_t;

using SharedCharacterNpc = engine::SharedVariable<CharacterNPC*>;
using SharedEleEntity = engine::SharedVariable<engine::Ref<EleEntity>>;

namespace worker_tasks {
// Registers every task class below under its own name (once).
void RegisterAll();
}  // namespace worker_tasks

class CndCharBasic : public engine::ConditionalTask {
public:
    SharedCharacterNpc characterNpc;
    void OnAwake() override;

protected:
    CharacterNPC* Npc() const { return characterNpc.Get(); }
};

// The worker is set up and its bound element has a level state and is built or upgrading.
class CndCharActive : public CndCharBasic {
public:
    engine::BehaviourStatus OnUpdate() override;
};

// The bound element is being upgraded (an upgrade with an end time runs).
class CndCharBindConstruction : public CndCharBasic {
public:
    engine::BehaviourStatus OnUpdate() override;
};

// The player is near the worker (its player-nearby area says so).
class CndCharPlayerNearby : public CndCharBasic {
public:
    PlayerProximityDetected* proximityDetected = nullptr;
    void OnAwake() override;
    engine::BehaviourStatus OnUpdate() override;
};

// The worker's back container is full.
class CndCharBagFull : public CndCharBasic {
public:
    engine::BehaviourStatus OnUpdate() override;
};

// The bound element's storage is full.
class CndCharBindBagFull : public CndCharBasic {
public:
    engine::BehaviourStatus OnUpdate() override;
};

class CndCharCropBasic : public CndCharBasic {
public:
    SharedEleEntity cropEle;
    void SetField(std::string_view name, std::string_view value) override;
    void OnAwake() override;

private:
    std::string cropVariable_ = "CropEle";
};

// Chooses a ripe crop of the bound storage's region whose products the storage takes (the crop
// list is read once, when the tree is loaded); a choice already made stands.
class CndCharCrop : public CndCharCropBasic {
public:
    std::shared_ptr<::Core::Model::WorldV2::ElementConfig::StorageInfo> bindStorageInfo;
    std::vector<int32_t> cropIds;
    void OnAwake() override;
    engine::BehaviourStatus OnUpdate() override;
};

// Chooses, on the arena land, the ripe free crop the worker's career suits best, the nearest
// first among equals; a choice already made stands.
class CndCharCropArena : public CndCharCropBasic {
public:
    const std::vector<int32_t>& cropIds() const { return cropIds_; }
    void OnAwake() override;
    engine::BehaviourStatus OnUpdate() override;
    bool CheckProduct(int32_t cropId) const;
    int64_t GetAttr(int32_t cropId) const;
    float GetDis(int32_t cropId) const;

private:
    std::vector<int32_t> cropIds_;
    struct Candidate {
        int32_t id;
        int64_t attr;
        float dis;
    };
    std::vector<Candidate> candidates_;  // reused every tick
};

// The chosen crop is a plot.
class CndCharCropFarm : public CndCharCropBasic {
public:
    engine::BehaviourStatus OnUpdate() override;
};

// The chosen crop is a resource node that can be gathered.
class CndCharCropGather : public CndCharCropBasic {
public:
    engine::BehaviourStatus OnUpdate() override;
};

class ActCharBasic : public engine::BehaviourTask {
public:
    engine::SharedVariable<bool> running;
    SharedCharacterNpc characterNpc;
    void OnAwake() override;
    void OnStart() final;
    void OnEnd() final;

protected:
    CharacterNPC* Npc() const { return characterNpc.Get(); }
    virtual void Begin() {}
    virtual void Finish() {}
    // Running while the worker has a current action request.
    engine::BehaviourStatus WatchRequest() const;
};

class ActCharCropBasic : public ActCharBasic {
public:
    SharedEleEntity cropEle;
    void SetField(std::string_view name, std::string_view value) override;
    void OnAwake() override;

protected:
    void Finish() override;

private:
    std::string cropVariable_ = "CropEle";
};

// Sows (and waters, harvests: the field's own next operation) the chosen plot.
class ActCharCropFarm : public ActCharCropBasic {
public:
    engine::BehaviourStatus OnUpdate() override { return WatchRequest(); }

protected:
    void Begin() override;
};

// Gathers the chosen node until it can no longer be harvested.
class ActCharCropGather : public ActCharCropBasic {
public:
    engine::BehaviourStatus OnUpdate() override;

protected:
    void Begin() override;
    void Finish() override;

private:
    engine::Ref<IHarvestable> product_;
};

// Shows the localised text of the `dialogue` variable in the head bubble until ended.
class ActCharBubble : public ActCharBasic {
public:
    engine::SharedVariable<std::string> dialogue;
    void SetField(std::string_view name, std::string_view value) override;
    void OnAwake() override;
    engine::BehaviourStatus OnUpdate() override { return engine::BehaviourStatus::Running; }

protected:
    void Begin() override;
    void Finish() override;

private:
    std::string dialogueVariable_ = "dialogue";
};

// Works on the bound building's construction, with a line at the start and one at the end.
class ActCharConstruction : public ActCharBasic {
public:
    std::string dialogueOnStart, dialogueOnEnd;
    void SetField(std::string_view name, std::string_view value) override;
    engine::BehaviourStatus OnUpdate() override { return WatchRequest(); }

protected:
    void Begin() override;
    void Finish() override;
};

// Shows `showType` on the head emoji, then runs until ended.
class ActCharEmoji : public ActCharBasic {
public:
    EmojiType showType{};
    void SetField(std::string_view name, std::string_view value) override;
    engine::BehaviourStatus OnUpdate() override { return engine::BehaviourStatus::Running; }

protected:
    void Begin() override;
};

// Rests on a free built decoration of the region, else a free crop the bound storage serves, else
// at the bound element.
class ActCharResting : public ActCharBasic {
public:
    std::vector<int32_t> cropIds, decoIds;
    void OnAwake() override;
    engine::BehaviourStatus OnUpdate() override { return WatchRequest(); }
    Interactable* FindTarget();

protected:
    void Begin() override;
};

// The bound storage's state in the head bubble: full (until ended), else nothing to collect.
class ActCharRestingBubble : public ActCharBasic {
public:
    engine::BehaviourStatus OnUpdate() override { return engine::BehaviourStatus::Running; }

protected:
    void Begin() override;
    void Finish() override;
};

// Waves with a greeting in the head bubble until ended.
class ActCharWave : public ActCharBasic {
public:
    engine::BehaviourStatus OnUpdate() override { return engine::BehaviourStatus::Running; }

protected:
    void Begin() override;
    void Finish() override;
};

// Stores the carried items at the bound element.
class ActCharStore : public ActCharBasic {
public:
    engine::BehaviourStatus OnUpdate() override { return WatchRequest(); }

protected:
    void Begin() override;
};

// Idles with the idle variants until the tree ends it.
class ActCharIdle : public ActCharBasic {
public:
    bool immediately = true;
    void SetField(std::string_view name, std::string_view value) override;
    engine::BehaviourStatus OnUpdate() override { return engine::BehaviourStatus::Running; }

protected:
    void Begin() override;
    void Finish() override;
};
