#pragma once
// Product stages of the producing elements of the current land: creation on load, the stage
// timers ("element_product_{id}"), harvests and the move to the next stage. The rules per element
// group type live in the product groups; this class holds the registry and the shared rolls.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/homeland/ModelAliases.h"
#include <google/protobuf/map.h>
#include "proto/public/public.pb.h"

class TimerService;
class IProductGroup;
namespace Core::Model::WorldV2::ElementConfig {
struct ProductInfo;
struct ProductStageDetailCfg;
struct ItemWeight;
}  // namespace Core::Model::WorldV2::ElementConfig
namespace Core::Model::WorldV2::Element {
struct ElementDataProfile;
}

class ElementProductLogic {
public:
    using TakeMap = google::protobuf::Map<int32_t, int32_t>;
    using Pool = std::vector<std::shared_ptr<::Core::Model::WorldV2::ElementConfig::ItemWeight>>;
    // What a harvest gave: (item key, count) per slot taken from, in slot order.
    using Taken = std::vector<std::pair<int32_t, int64_t>>;

    ElementProductLogic();
    ~ElementProductLogic();
    ElementProductLogic(const ElementProductLogic&) = delete;
    ElementProductLogic& operator=(const ElementProductLogic&) = delete;

    void Init(TimerService* timers);
    bool TryGetGroup(int32_t elementId, IProductGroup*& group) const;
    void InitElement(int32_t elementId);
    void Harvest(int32_t elementId, const TakeMap& takeMap, std::vector<public_::Item>& products);
    void AdvanceIfFinished(int32_t elementId);
    // The server's switch of a producer into or out of producing, through its group (false: the
    // group cannot, or it is already so).
    bool TryStartProducing(int32_t elementId);
    bool TryStopProducing(int32_t elementId);
    // Harvest, then AdvanceIfFinished; the products as item keys and counts. Gives the element's
    // product stage after both (null: none), valid until the land's product records change.
    homeland_model::ProductStageData* HarvestAndAdvance(int32_t elementId, const TakeMap& takeMap, Taken& taken);

    // Static rules.
    static bool IsGrowing(const homeland_model::ProductStageData& data);
    static bool IsProductStage(const homeland_model::ProductStageData& data,
                               const ::Core::Model::WorldV2::ElementConfig::ProductStageInfo* info);
    static bool IsAllTaken(const homeland_model::ProductStageData& data);
    static bool CanHarvest(const homeland_model::ProductStageData* data, const homeland_model::ElementAttrInfo* attr);
    static bool CanHarvest(const ::Core::Model::WorldV2::Element::ElementDataProfile* data,
                           const homeland_model::ElementInfoProfile* profile);
    static bool CanHarvest(const homeland_model::ProductStageData* data, const homeland_model::ElementInfoProfile* profile);
    static bool TryGetProducer(int32_t elementId, std::shared_ptr<homeland_model::ElementInfoProfile>& profile);
    // The producer's profile without a shared copy; null when the element does not produce.
    static const homeland_model::ElementInfoProfile* FindProducer(int32_t elementId);
    static std::string TimerKey(int32_t elementId);

    // Shared rolls.
    static float SumTagFactor(const homeland_model::ElementInfoProfile& profile,
                              const engine::Dictionary<std::string, float>& factors);
    static float InitCountBonus(const homeland_model::ElementInfoProfile& profile);
    static float OutputBonus(const homeland_model::ElementInfoProfile& profile);
    static int64_t RollStageEndTime(const ::Core::Model::WorldV2::ElementConfig::ProductStageDetailCfg& cfg);
    static int32_t RollProductCount(const homeland_model::ElementInfoProfile& profile,
                                    const ::Core::Model::WorldV2::ElementConfig::ProductInfo& info);
    static const Pool& ChoosePool(const homeland_model::ElementInfoProfile& profile,
                                  const ::Core::Model::WorldV2::ElementConfig::ProductInfo& info);
    static void FillProducts(homeland_model::ProductStageData& data, int32_t count, float bonus, const Pool& pool);
    static std::shared_ptr<::Core::Model::WorldV2::Element::ProductInfoData> NewProductInfo(const public_::Item& item,
                                                                                           float bonus, int32_t units);
    static void RollProducts(const homeland_model::ElementInfoProfile& profile, homeland_model::ProductStageData& data);

private:
    std::map<public_::GroupType, std::unique_ptr<IProductGroup>> groups_;
    IProductGroup* byType_[3] = {};  // groups_ by type value, for the look-up per harvest
    bool baseTake_[3] = {};  // those of them whose take is the base groups' (inlined in the harvest)
};
