#pragma once
// Whether two player records agree on the sections the server synchronises: the items, one
// land's elements and tiles, the temporary items, buffs, effects, outputs, guides, home,
// advertising, animals, prosperity, guild, social, arena, reward counters, operations land and
// the land metas, each as its encoded bytes (maps by content: a map's order depends on its
// history).
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/msgpack/MessagePackSerializer.h"
#include "model/Land.h"
#include "model/UserData.h"
#include "model/UserDataFormatters.h"

namespace synced_sections {

template <class V>
std::string Pack(const V& value) {
    auto bytes = engine::MessagePackSerializer::Serialize(value);
    return std::string(bytes.begin(), bytes.end());
}

template <class Dict>
std::map<int32_t, std::string> Entries(const Dict& dict) {
    std::map<int32_t, std::string> out;
    for (const auto& [key, value] : dict) out[key] = Pack(value);
    return out;
}

template <class Dict>
std::map<int32_t, std::string> Entries(const std::shared_ptr<Dict>& dict) {
    return dict ? Entries(*dict) : std::map<int32_t, std::string>{};
}

inline bool Same(const ::Core::Model::Base::UserData& a, const ::Core::Model::Base::UserData& b, int32_t landId) {
    auto land = [landId](const ::Core::Model::Base::UserData& u) {
        std::map<int32_t, std::string> out;
        const auto* d = u.landPool->detailMap.Find(landId);
        if (!d || !*d) return out;
        for (const auto& [id, e] : (*d)->elementMap) out[id] = Pack(*e);
        for (const auto& [id, t] : (*d)->tileMap) out[100000 + id] = Pack(*t);
        return out;
    };
    return Entries(a.baseData->items) == Entries(b.baseData->items) && land(a) == land(b) &&
           Pack(a.baseData->tempItems) == Pack(b.baseData->tempItems) && Pack(*a.buff) == Pack(*b.buff) &&
           Pack(*a.effect) == Pack(*b.effect) && Pack(*a.outputData) == Pack(*b.outputData) &&
           Pack(*a.moduleGuide) == Pack(*b.moduleGuide) && Pack(*a.home) == Pack(*b.home) &&
           Pack(*a.advertise) == Pack(*b.advertise) && Pack(*a.animal) == Pack(*b.animal) &&
           Pack(*a.prosperityData) == Pack(*b.prosperityData) && Pack(*a.guildData) == Pack(*b.guildData) &&
           Pack(*a.socialData) == Pack(*b.socialData) && Pack(*a.arena) == Pack(*b.arena) &&
           Pack(*a.rewardCounter) == Pack(*b.rewardCounter) && Pack(*a.operationsLand) == Pack(*b.operationsLand) &&
           Entries(a.landPool->metaMap) == Entries(b.landPool->metaMap);
}

}  // namespace synced_sections
