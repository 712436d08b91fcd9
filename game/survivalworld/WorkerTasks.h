#pragma once
// The tasks of the workers' behaviour trees: conditions about the worker, its bound element and
// the crop chosen for it (tree variable "CropEle"), and actions that hand the worker one action
// request and watch it until the worker has none. The worker binds itself as "CharacterNpc"; each
// action sets the tree's "running" while it runs. A field of the tree's data may name another
// variable for `cropEle`. A chosen crop that is gone or has nothing to work on is cleared and
// nothing is requested, so the finding conditions choose anew.
#include <cstdint>
#include <string>

#include "engine/ai/BehaviourTask.h"
#include "engine/core/Ref.h"

class CharacterNPC;
class EleEntity;
class IHarvestable;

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
