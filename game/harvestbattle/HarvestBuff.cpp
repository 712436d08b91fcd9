/*
 * Applies attribute changes to harvesters for a time and takes them back exactly. Table rows are
 * parsed into templates; a component copies a template's changes into a slot, adds them to the
 * harvester's attributes, and adds the negated amounts when the buff is removed or runs out. The
 * table has to be loaded before a component attaches, because OnAttach prepares the attribute
 * entries from its rows. Changes made through the service are announced there, while expiries are
 * announced by Tick itself.
 */
#include "game/harvestbattle/HarvestBuff.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "foundation/eventbus/EventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/harvestbattle/HarvestBattleData.h"
#include "game/activities/ActivityEvents.h"

namespace {
// Keeps empty pieces, so "1,,2" gives three and "1," gives two; a missing number therefore shows
// up as an empty piece instead of shifting the later ones. The pieces point into the text of s,
// which must outlive them.
std::vector<std::string_view> Split(std::string_view s) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        const size_t comma = s.find(',', start);
        out.push_back(s.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return out;
        start = comma + 1;
    }
}
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}
}  // namespace

void HarvestBuffTable::Load() {
    if (loaded_) return;
    LoadFrom(CsvDataModelLoader::LoadBuffs());
}

// Pairs the two lists by position: "11, 21" with "0.5, 2" gives (11, 0.5) and (21, 2). One bad
// piece refuses its whole row, and the other rows still load. Templates are stored under ConfigId,
// so a later row with the same ConfigId replaces the earlier one.
void HarvestBuffTable::LoadFrom(const std::map<int32_t, BuffData>& rows) {
    for (const auto& [key, row] : rows) {
        HarvestBuffTemplate t;
        t.id = row.ConfigId;
        t.duration = row.Duration;
        t.removeMode = static_cast<BuffRemoveMode>(row.BuffRemoveType);
        bool ok = true;
        if (!row.AttributeType.empty() && !row.AddValue.empty()) {
            const auto ids = Split(row.AttributeType);
            const auto values = Split(row.AddValue);
            ok = ids.size() == values.size();
            for (size_t i = 0; ok && i < ids.size(); ++i) {
                const auto idText = Trim(ids[i]);
                int32_t id = 0;
                auto [end, ec] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
                // strtof needs a terminated string, which a view into the list is not, hence the
                // copy.
                const std::string valueText(Trim(values[i]));
                char* valueEnd = nullptr;
                const float value = valueText.empty() ? 0.0f : std::strtof(valueText.c_str(), &valueEnd);
                // Both parsers stop at the first character they can't use, so the end positions
                // are compared too: "12x" reads as 12 but ends before the x and is refused.
                if (ec != std::errc{} || end != idText.data() + idText.size() || valueText.empty() ||
                    valueEnd != valueText.c_str() + valueText.size()) {
                    ok = false;
                    break;
                }
                t.changes.emplace_back(id, FixedPoint64(value));
            }
        }
        if (!ok) {
            engine::Log::Error(std::string("table ") + CsvDataModelLoader::kHarvestBuff + ": row " + std::to_string(key) +
                               " refused: attribute and amount lists do not match");
            continue;
        }
        table_[t.id] = std::move(t);
    }
    loaded_ = true;
}

void HarvestBuffTable::Reset() {
    table_.clear();
    loaded_ = false;
}

std::optional<HarvestBuffTemplate> HarvestBuffTable::Get(int32_t buffId) {
    auto it = table_.find(buffId);
    if (it == table_.end()) {
        engine::Log::Error("Buff with ID " + std::to_string(buffId) + " not found.");
        return std::nullopt;
    }
    return it->second;
}

// Points into the table, so it holds until Reset clears it.
const HarvestBuffTemplate* HarvestBuffTable::Shared(int32_t buffId) {
    auto it = table_.find(buffId);
    return it == table_.end() ? nullptr : &it->second;
}

void HarvestBuffComponent::OnAttach() {
    // Room made now so that adding, refreshing and expiring buffs in the battle allocates nothing:
    // idle slots with room for a row's changes, and an entry for every attribute a row changes.
    // Attached again after a detach, the earlier slots are cleared and kept.
    expired_.clear();
    expired_.reserve(8);
    count_ = 0;
    if (slots_.size() < 8) slots_.resize(8);
    for (auto& slot : slots_) {
        slot.instanceId = slot.buffId = 0;
        slot.endTime = 0;
        slot.removeMode = BuffRemoveMode::None;
        slot.changes.clear();
        slot.changes.reserve(4);
    }
    // Besides each attribute, the entry at its number rounded down to a ten is made: 23 also makes
    // 20. Values already present are left alone.
    auto& values = owner_->Attributes().values;
    for (const auto& [id, row] : HarvestBuffTable::Rows())
        for (const auto& [attribute, value] : row.changes) {
            values.try_emplace(attribute);
            values.try_emplace(attribute - attribute % 10);
        }
    owner_->AddFrameAction([this] { Tick(); });
}

// Ends the buffs without taking their changes back or publishing anything. A later Tick finds
// count_ at 0 and returns at once.
void HarvestBuffComponent::Detach() {
    owner_ = nullptr;
    count_ = 0;
}

// With A B C D active and index 1, the slots become A C D B and count_ 3, so B lies at slots_[3].
// Callers read its changes there straight away, before another Add can reuse the slot.
void HarvestBuffComponent::Drop(size_t index) {
    std::rotate(slots_.begin() + static_cast<std::ptrdiff_t>(index), slots_.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                slots_.begin() + static_cast<std::ptrdiff_t>(count_));
    --count_;
}

bool HarvestBuffComponent::Add(int32_t buffId) {
    const float now = HarvestBattleQueries::Now();
    const HarvestBuffTemplate* t = HarvestBuffTable::Shared(buffId);  // a refresh copies nothing
    if (!t) return HarvestBuffTable::Get(buffId).has_value();         // logs the unknown id: false
    for (size_t i = 0; i < count_; ++i)
        if (slots_[i].buffId == buffId) {
            // Counts from now and does not add to the time left: a 5 s buff refreshed at 12 s ends
            // at 17 s. The attributes are not touched again, so the effect does not stack.
            slots_[i].endTime = now + t->duration;
            return true;
        }
    auto* data = HarvestBattleQueries::BattleData();
    const int32_t instanceId = data ? data->NextId() : static_cast<int32_t>(count_) + 1000000;
    if (count_ == slots_.size()) slots_.emplace_back();
    HarvestBuffInstance& instance = slots_[count_++];
    instance.instanceId = instanceId;
    instance.buffId = buffId;
    instance.endTime = now + t->duration;
    instance.removeMode = t->removeMode;
    instance.changes.assign(t->changes.begin(), t->changes.end());  // reuses the slot's storage
    if (auto* attributes = owner_ ? owner_->GetComponent<AttributeComponent>() : nullptr)
        for (const auto& [attribute, value] : instance.changes) attributes->Add(static_cast<HarvestAttribute>(attribute), value);
    return true;
}

// Stops at the first match, which is enough because Add keeps at most one instance of a buff id.
void HarvestBuffComponent::Remove(int32_t buffId) {
    for (size_t i = 0; i < count_; ++i) {
        if (slots_[i].buffId != buffId) continue;
        Drop(i);
        // The dropped instance now waits at slots_[count_] until the next add.
        if (auto* attributes = owner_ ? owner_->GetComponent<AttributeComponent>() : nullptr)
            for (const auto& [attribute, value] : slots_[count_].changes)
                attributes->Add(static_cast<HarvestAttribute>(attribute), -value);
        return;
    }
}

// Works in two passes: the due instances are first noted by instance id, then each is looked up
// again, because handlers of the published event may add or remove buffs and shift the slots.
// Buffs with a remove mode other than Time stay until Remove.
void HarvestBuffComponent::Tick() {
    if (count_ == 0) return;
    const float now = HarvestBattleQueries::Now();
    expired_.clear();
    for (size_t i = 0; i < count_; ++i)
        if (slots_[i].removeMode == BuffRemoveMode::Time && slots_[i].endTime <= now) expired_.push_back(slots_[i].instanceId);
    for (int32_t instanceId : expired_) {
        size_t i = 0;
        while (i < count_ && slots_[i].instanceId != instanceId) ++i;
        if (i == count_) continue;  // removed by a handler meanwhile
        // Read before Drop, which moves another instance into slot i.
        const int32_t buffId = slots_[i].buffId;
        Drop(i);
        if (auto* attributes = owner_ ? owner_->GetComponent<AttributeComponent>() : nullptr)
            for (const auto& [attribute, value] : slots_[count_].changes)
                attributes->Add(static_cast<HarvestAttribute>(attribute), -value);
        if (owner_)
            if (EventBus* bus = ActivityEvents::Bus()) bus->Publish(EventHarvestRemoveBuff{owner_->Id(), static_cast<HarvestBuffType>(buffId)});
    }
}

// The pointer is good until the next add, removal or expiry, since these move the slots.
const HarvestBuffInstance* HarvestBuffComponent::Find(int32_t buffId) const {
    for (size_t i = 0; i < count_; ++i)
        if (slots_[i].buffId == buffId) return &slots_[i];
    return nullptr;
}

// A refresh is announced like a first application, because the component returns true for both.
void HarvestBuffService::Add(HarvesterEntity* entity, HarvestBuffType type, const void* source) {
    if (!entity) return;
    auto* buffs = entity->GetComponent<HarvestBuffComponent>();
    // An unknown id applies nothing and lights no effect.
    if (!buffs || !buffs->Add(static_cast<int32_t>(type))) return;
    if (EventBus* bus = ActivityEvents::Bus()) {
        EventHarvestAddBuff e{entity->Id(), type, {}};
        if (source) e.obj = source;
        bus->Publish(e);
    }
}

// The event goes out whether or not the buff was active, so listeners can get it without a
// matching add.
void HarvestBuffService::Remove(HarvesterEntity* entity, HarvestBuffType type) {
    if (!entity) return;
    if (auto* buffs = entity->GetComponent<HarvestBuffComponent>()) buffs->Remove(static_cast<int32_t>(type));
    if (EventBus* bus = ActivityEvents::Bus()) bus->Publish(EventHarvestRemoveBuff{entity->Id(), type});
}
