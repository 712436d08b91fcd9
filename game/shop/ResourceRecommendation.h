#pragma once
// The goods the server recommends for a shortage ("game.resource.recommend", kept in the user
// data), matched against a lacking set.
#include <cstdint>
#include <memory>

#include "engine/base/Dictionary.h"
#include "proto/general_proto_msg.pb.h"

namespace Core::Model::ShopGoods {
struct GoodsViewModel;
}

class ResourceRecommendation {
public:
    using ItemSet = engine::Dictionary<int32_t, int64_t>;
    // A payload that does not decode is logged; the stored recommendation stays.
    static void OnRecommendPush(const ws_proto::GeneralMsgData& message);
    static bool TryGetRecommendedGoods(const ItemSet& lacking, std::shared_ptr<::Core::Model::ShopGoods::GoodsViewModel>& goods);
    // The shop tab type of the list matching the items; true when it is not 0.
    static bool TryGetRecommendedTab(const ItemSet& items, int32_t& tabType);
};
