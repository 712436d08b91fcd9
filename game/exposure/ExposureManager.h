#pragma once
// Places the server's new exposures (gifts, props, toys) on free exposure spots (built elements
// of element type 9) of the map regions around the player, highest priority first. It refreshes
// on Init, on each change of the exposure map and when the player enters another cell; an
// exposure beyond the free spots waits for a later refresh. A refresh allocates nothing once its
// scratch lists have grown. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/HashSet.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/homeland/ModelAliases.h"

class GridCellNeighbourhood;
class ExposureEntity;
namespace Core::Model::Exposure {
struct ExposureData;
struct ExposureDataBundle;
}
namespace ws_proto {
class GeneralMsgData;
}

class ExposureManager : public engine::Behaviour {
public:
    static constexpr int32_t kSpotType = 9;
    static constexpr const char* kTemplateFormat = "exposure_entity_";

    ExposureManager();
    ~ExposureManager() override;

    // Listens to the area's cell changes, the exposure map and the claim answers; refreshes once.
    virtual void Init(GridCellNeighbourhood* area);
    // Removes every entity and stops listening; the exposures they showed wait to be shown again
    // (`exhibitState` 1).
    virtual void Release();

    const engine::HashSet<int32_t>& OccupiedSpots() const { return occupied_; }
    const engine::Dictionary<std::string, engine::Ref<ExposureEntity>>& Entities() const { return entities_; }
    ExposureEntity* EntityOf(const std::string& exposureId) const;
    // Closes and destroys the entity of the exposure and frees its spot; nothing when none.
    void Remove(const std::string& exposureId);
    void Refresh();
    GridCellNeighbourhood* Area() const { return area_; }

    void OnDestroy() override;

private:
    using ExposureData = ::Core::Model::Exposure::ExposureData;
    void Watch();
    void Unwatch();
    void OnMapChanged();
    void OnAreaChanged(GridCellNeighbourhood& area);
    void OnClaimAnswer(const ws_proto::GeneralMsgData& message);
    void Place(const homeland_model::ElementInfoProfile& spot, const std::shared_ptr<ExposureData>& data);

    GridCellNeighbourhood* area_ = nullptr;
    std::shared_ptr<::Core::Model::Exposure::ExposureDataBundle> watched_;
    bool initialized_ = false;
    std::vector<std::pair<std::string, uint64_t>> subscriptions_;

    engine::HashSet<int32_t> occupied_;
    engine::Dictionary<std::string, engine::Ref<ExposureEntity>> entities_;
    // Scratch of one refresh.
    std::vector<const std::shared_ptr<ExposureData>*> pending_;
    engine::HashSet<int32_t> areaSpots_;
    std::vector<const homeland_model::ElementInfoProfile*> freeSpots_;
    std::vector<int32_t> regions_;
};
