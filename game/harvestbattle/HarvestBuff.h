#pragma once
// Buffs of the harvest battle: the table of templates (from "CsvDataModel/HarvestBuff"), the
// per-harvester component that applies, refreshes and expires them on the battle's clock, and the
// service that announces each change on the event bus.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "game/harvestbattle/CsvDataModelLoader.h"
#include "game/harvestbattle/HarvesterEntity.h"

struct HarvestBuffTemplate {
    int32_t id = 0;
    float duration = 0;
    BuffRemoveMode removeMode = BuffRemoveMode::None;
    std::vector<std::pair<int32_t, FixedPoint64>> changes;  // attribute id, amount (in order)
};

struct HarvestBuffInstance {
    int32_t instanceId = 0;
    int32_t buffId = 0;
    float endTime = 0;
    BuffRemoveMode removeMode = BuffRemoveMode::None;
    std::vector<std::pair<int32_t, FixedPoint64>> changes;
};

class HarvestBuffTable {
public:
    // Once per process (Reset for tests): the rows of the buff table. A row whose attribute and
    // amount lists differ in length or do not parse is refused, logged with resource and key.
    static void Load();
    static void LoadFrom(const std::map<int32_t, BuffData>& rows);
    static bool Loaded() { return loaded_; }
    static void Reset();
    // A copy, or none ("Buff with ID {0} not found." logged).
    static std::optional<HarvestBuffTemplate> Get(int32_t buffId);
    // The stored template (durations only); null when absent.
    static const HarvestBuffTemplate* Shared(int32_t buffId);
    static const std::map<int32_t, HarvestBuffTemplate>& Rows() { return table_; }

private:
    static inline std::map<int32_t, HarvestBuffTemplate> table_;
    static inline bool loaded_ = false;
};

class HarvestBuffComponent : public HarvesterComponent {
public:
    void OnAttach() override;
    void Detach() override;
    // False when the buff id is unknown; a buff already active only has its end refreshed.
    bool Add(int32_t buffId);
    void Remove(int32_t buffId);
    void Tick();
    const HarvestBuffInstance* Find(int32_t buffId) const;
    size_t ActiveCount() const { return count_; }

private:
    // Drops the active instance at `index`, keeping the others in order; its slot (and the
    // storage of its changes) waits behind the active ones for the next add.
    void Drop(size_t index);
    // The first count_ slots are the active instances, oldest first.
    std::vector<HarvestBuffInstance> slots_;
    size_t count_ = 0;
    std::vector<int32_t> expired_;  // reused by Tick
};

class HarvestBuffService {
public:
    static void Add(HarvesterEntity* entity, HarvestBuffType type, const void* source = nullptr);
    static void Remove(HarvesterEntity* entity, HarvestBuffType type);
};
