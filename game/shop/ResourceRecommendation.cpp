/*
 * Keeps the last recommendation push that decoded in the user data and answers two lookups from
 * it. Both lookups first pick one list through Match; the goods lookup then picks a range by the
 * lacking amounts, while the tab lookup reads the list's tab type. Until a push has been stored,
 * both return false.
 */
#include "game/shop/ResourceRecommendation.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/shop/ShopGoodsHelper.h"
#include "game/app/GameData.h"
#include "model/UserData.h"
#include "proto/game/response.pb.h"

namespace {
// Prefers a list naming exactly the lacking keys and falls back to the first list that covers them
// all. For lacking keys 1 and 2, a list 1, 2, 3 loses to a later list 1, 2, but is taken when no
// exact one exists. The result points into the stored recommendation, so it must not be kept past
// the next push.
const response::ResourceRecommendList* Match(const ResourceRecommendation::ItemSet& lacking) {
    const auto& recommend = GameData::User().resourceRecommend;
    if (!recommend) return nullptr;
    for (const auto& list : recommend->recommendlist()) {
        if (list.resourcelist_size() != lacking.Count()) continue;
        if (std::all_of(list.resourcelist().begin(), list.resourcelist().end(), [&](int32_t k) { return lacking.ContainsKey(k); }))
            return &list;
    }
    for (const auto& list : recommend->recommendlist()) {
        bool all = true;
        for (const auto& [key, amount] : lacking) {
            (void)amount;
            if (std::find(list.resourcelist().begin(), list.resourcelist().end(), key) == list.resourcelist().end()) {
                all = false;
                break;
            }
        }
        if (all) return &list;
    }
    return nullptr;
}
}  // namespace

void ResourceRecommendation::OnRecommendPush(const ws_proto::GeneralMsgData& message) {
    auto recommend = std::make_shared<response::ResourceRecommend>();
    if (!recommend->ParseFromString(message.data())) {
        engine::Log::Error("shop: " + message.event() + " does not decode");
        return;
    }
    GameData::User().resourceRecommend = std::move(recommend);
}

bool ResourceRecommendation::TryGetRecommendedGoods(const ItemSet& lacking,
                                                    std::shared_ptr<::Core::Model::ShopGoods::GoodsViewModel>& goods) {
    const auto* list = Match(lacking);
    if (!list) return false;
    const response::RecommendItemRange* kept = nullptr;
    // One lacking key inside its interval is enough for a range to fit. The start is included and
    // the end is not: 10 to 50 takes 10 and 49 but not 50, and an end of -1 means no upper limit.
    // The break leaves only the key loop, so the last fitting range wins.
    for (const auto& range : list->recommenditemrange()) {
        for (const auto& [key, amount] : lacking) {
            auto it = range.recommendrange().find(key);
            if (it == range.recommendrange().end()) continue;
            const auto& interval = it->second;
            if (interval.start() <= amount && (interval.end() == -1 || amount < interval.end())) {
                kept = &range;
                break;
            }
        }
    }
    if (!kept) return false;
    // Still false when the shop's dictionary does not hold the recommended id.
    return ShopGoodsHelper::TryGetGoods(kept->goodid(), goods);
}

bool ResourceRecommendation::TryGetRecommendedTab(const ItemSet& items, int32_t& tabType) {
    const auto* list = Match(items);
    tabType = list ? list->tabtype() : 0;
    return tabType != 0;
}
