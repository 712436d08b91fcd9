#pragma once
// The arena's field as the client's land model: the start response's version-2 land records
// become an ArenaLandData (profiles, data, one region, the environment) and an entity store, so
// the homeland machinery runs on the arena unchanged. Protocol maps are read in key order.
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "game/homeland/HomelandContext.h"

namespace response {
class ArenaBattleStartResp;
}
namespace engine {
class GameObject;
}
class ArenaLandData;

// The arena's entity store: a map entity store of its own kind.
class ArenaMapEntityStore : public MapEntityStore {};

class ArenaLandBuilder {
public:
    ArenaLandBuilder(std::shared_ptr<const response::ArenaBattleStartResp> startResp, engine::Ref<engine::GameObject> mapEntity);

    std::shared_ptr<ArenaLandData> BuildLandData() const;
    std::shared_ptr<ArenaMapEntityStore> BuildEntityStore() const;

    // False (with the reason) when the field cannot be played: a non-finite or non-positive scale,
    // a non-finite position of a tile, an element or a start position.
    static bool IsPlayable(const response::ArenaBattleStartResp& resp, std::string* reason = nullptr);

private:
    void CopyLandData(ArenaLandData& land) const;
    void CopyLandInfo(ArenaLandData& land) const;

    std::shared_ptr<const response::ArenaBattleStartResp> startResp_;
    engine::Ref<engine::GameObject> mapEntity_;
};
