#pragma once
// A harvester of the harvest battle (the player's or an AI's): its attributes in fixed point, its
// cut plants and body bundles, its level, its components (one slot per component type) and, for
// an AI, its brain.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "data/fixedpoint/FixedPoint64.h"
#include "game/harvestbattle/HarvestAttribute.h"
#include "game/harvestbattle/KeptNodeMap.h"

using Corvane::Math::FixedPoint::FixedPoint64;

class HarvesterEntity;

// A body segment: 25 plants of one type (a KnownItem key).
struct PlantBundle {
    int32_t type = 0;
    int32_t count = 1;
};

struct HarvesterAttributes {
    int32_t id = 0;
    int32_t level = 1;
    bool isAi = false;
    KeptNodeMap<int32_t, FixedPoint64> values;
    KeptNodeMap<int32_t, int32_t> propCounts;
    // As made, keeping the maps' nodes.
    void Reset() {
        id = 0;
        level = 1;
        isAi = false;
        values.clear();
        propCounts.clear();
    }
};

// Hands out one slot index per component type. Past the capacity the slots grow (logged once
// per index).
class ComponentTypeIndex {
public:
    static constexpr int32_t kCapacity = 200;
    static int32_t Capacity() { return kCapacity; }
    static int32_t Next();
    static int32_t Count() { return next_; }
    template <class T>
    static int32_t Of() {
        static const int32_t index = Next();
        return index;
    }

private:
    static inline int32_t next_ = 0;
};

// A component attached again after a detach is as a new one once OnAttach has run.
class HarvesterComponent {
public:
    virtual ~HarvesterComponent() = default;
    virtual void OnAttach() = 0;
    virtual void Detach() { owner_ = nullptr; }
    void Attach(HarvesterEntity* owner) {
        owner_ = owner;
        OnAttach();
    }
    HarvesterEntity* Owner() const { return owner_; }

protected:
    HarvesterEntity* owner_ = nullptr;
};

// Reads and writes the owner's attribute values; a base, addition or percent write recomputes the
// family's derived value.
class AttributeComponent : public HarvesterComponent {
public:
    void OnAttach() override {}
    FixedPoint64 Get(HarvestAttribute attribute) const;
    void Set(HarvestAttribute attribute, FixedPoint64 value);
    void Add(HarvestAttribute attribute, FixedPoint64 delta) { Set(attribute, Get(attribute) + delta); }
    void Recompute(HarvestAttribute attribute);
};

enum class HarvesterAiStateId : int32_t { RandomMoveState = 1, FindResState = 2 };

// What the brain needs of the field: the areas near its harvester and the harvester's steering.
class IHarvestAiWorld {
public:
    struct Area {
        float x, y, z;
        int32_t plants, heads, bodies;
    };
    struct Weights {
        float distanceWeight, countWeight, headWeight, bodyWeight;
    };
    virtual ~IHarvestAiWorld() = default;
    // By default an empty world: no views, no areas, no input, the low end of every range.
    // False when the harvester has no view.
    virtual bool ViewPosition(int32_t /*id*/, float& /*x*/, float& /*y*/, float& /*z*/) const { return false; }
    virtual const std::vector<Area>& Areas() {
        static const std::vector<Area> none;
        return none;
    }
    virtual const Weights* Config(int32_t id) const = 0;
    virtual void GetInput(int32_t /*id*/, float& x, float& z) const { x = z = 0; }
    virtual void SetInput(int32_t id, float x, float z) = 0;
    virtual double GameTime() const = 0;
    virtual float RandomRange(float min, float /*max*/) { return min; }
};

class HarvesterAiState {
public:
    virtual ~HarvesterAiState() = default;
    // Back to the state of a new one, keeping storage.
    virtual void Reset() {
        active = false;
        stateId = {};
        owner_ = nullptr;
    }
    virtual void Setup() { active = true; }
    virtual bool CanEnter() { return true; }
    virtual void Enter() = 0;
    virtual void Exit() {}
    virtual void Tick() {}
    void SetOwner(HarvesterEntity* owner) {
        owner_ = owner;
        Setup();
    }
    bool active = false;
    HarvesterAiStateId stateId{};

protected:
    HarvesterEntity* owner_ = nullptr;
};

struct HarvestTargetCandidate {
    float x = 0, y = 0, z = 0;
    int32_t plants = 0;
    float distance = 0;
    int32_t heads = 0, bodies = 0;
    float score = 0;
};

class FindResAiState : public HarvesterAiState {
public:
    void Enter() override;
    void Tick() override;
    void ChooseTarget();
    // Index of the candidate a profile takes among n sorted by score (n > 0).
    static size_t PickIndex(float pickFraction, size_t n);
    void Reset() override {
        HarvesterAiState::Reset();
        interval = 2;
        start = 0;
        candidates_.clear();
    }
    float interval = 2;
    double start = 0;

private:
    std::vector<HarvestTargetCandidate> candidates_;
};

class RandomMoveAiState : public HarvesterAiState {
public:
    void Enter() override;
    void Tick() override;
    void Reset() override {
        HarvesterAiState::Reset();
        duration = 0;
        start = 0;
    }
    float duration = 0;
    double start = 0;
};

class HarvesterAiStateTable {
public:
    // The states as new ones (those of an earlier setup are reset), none current.
    void Setup(HarvesterEntity* owner);
    void Switch(HarvesterAiStateId id);
    void StopCurrent();
    HarvesterAiState* Current() const { return current_; }
    HarvesterAiState* Get(HarvesterAiStateId id) const;

private:
    std::map<HarvesterAiStateId, std::unique_ptr<HarvesterAiState>> states_;
    HarvesterAiState* current_ = nullptr;
};

class HarvesterEntity {
public:
    HarvesterEntity();
    HarvesterEntity(const HarvesterEntity&) = delete;
    HarvesterEntity& operator=(const HarvesterEntity&) = delete;

    // The level-up and new-segment hooks of the view side (id, level) and (id, plant type).
    static inline std::function<void(int32_t, int32_t)> OnLevelUp;
    static inline std::function<void(int32_t, int32_t)> OnBundle;

    // As a new entity with that id (also one released before: its storage is kept).
    void Init(int32_t id, bool isAi, int32_t profileIndex);
    int32_t Score() const;
    void AddPlants(int32_t type, int32_t count);
    float LevelProgress() const;
    void AddPropCount(int32_t prop, int32_t count) { attributes_.propCounts[prop] += count; }
    void FrameTick();
    // Leaves the battle: the pending plants leave the battle's total (returned), components
    // detach (kept for an AddComponent after a new Init), brain and frame actions stop.
    int32_t Release();
    bool HasFlag(HarvestAttribute attribute) const;
    void AddFrameAction(std::function<void()> action) { frameActions_.push_back(std::move(action)); }

    template <class T>
    T* AddComponent() {
        const auto index = static_cast<size_t>(ComponentTypeIndex::Of<T>());
        if (index >= components_.size()) components_.resize(index + 1);
        std::unique_ptr<HarvesterComponent> component;
        if (index < detached_.size() && detached_[index]) component = std::move(detached_[index]);
        else component = std::make_unique<T>();
        T* raw = static_cast<T*>(component.get());
        components_[index] = std::move(component);
        raw->Attach(this);
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        const auto index = static_cast<size_t>(ComponentTypeIndex::Of<T>());
        return index < components_.size() ? static_cast<T*>(components_[index].get()) : nullptr;
    }

    int32_t Id() const { return attributes_.id; }
    bool IsAi() const { return attributes_.isAi; }
    int32_t ProfileIndex() const { return profileIndex_; }
    HarvesterAttributes& Attributes() { return attributes_; }
    const HarvesterAttributes& Attributes() const { return attributes_; }
    std::vector<PlantBundle>& Bundles() { return bundles_; }
    const std::vector<PlantBundle>& Bundles() const { return bundles_; }
    const std::vector<int32_t>& Pending() const { return pending_; }
    HarvesterAiStateTable* AiStates() const { return ai_.get(); }

private:
    void UpdateLevel();

    HarvesterAttributes attributes_;
    std::unique_ptr<HarvesterAiStateTable> ai_;
    int32_t profileIndex_ = 0;
    std::vector<int32_t> pending_;
    std::vector<PlantBundle> bundles_;  // newest first
    std::vector<std::function<void()>> frameActions_;
    std::vector<std::unique_ptr<HarvesterComponent>> components_;
    std::vector<std::unique_ptr<HarvesterComponent>> detached_;  // by slot, since the last Release
};
