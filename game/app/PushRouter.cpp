#include "game/app/PushRouter.h"

#include "game/homeland/LandRegistry.h"
#include "game/arena/ui/ArenaBattleService.h"
#include "game/shop/ResourceRecommendation.h"
#include "game/shop/ShopGoodsSync.h"
#include "game/social/SocialInfoCache.h"
#include "game/shop/ShopTabSync.h"
#include "game/arena/ArenaState.h"
#include "game/gacha/ClawMachine.h"
#include "game/items/ItemChangeHandler.h"
#include "game/app/StatEventRelay.h"
#include "game/mail/MailStore.h"
#include "game/battlepass/ui/BattlePassPanel.h"
#include "game/activities/ActivityMgr.h"
#include "game/harvestbattle/ui/HarvestSettlementDialog.h"

PushRouter::PushRouter() {
    handlers_["game.land.config"] = &LandRegistry::OnLandConfig;
    handlers_["game.query.land.crop"] = &LandRegistry::OnQueryLandCrop;
    handlers_["game.item.change"] = &ItemChangeHandler::OnItemChange;
    handlers_["game.shop.tab.sync"] = &ShopTabSync::OnShopTabs;
    handlers_["game.shop.goods.sync"] = &ShopGoodsSync::OnShopGoods;
    handlers_["game.shop.goods.change"] = &ShopGoodsSync::OnGoodsChange;
    handlers_["game.resource.recommend"] = &ResourceRecommendation::OnRecommendPush;
    handlers_["game.draw.info"] = &ClawMachine::OnDrawInfo;
    handlers_["mail.sync"] = &MailStore::OnMailSync;
    handlers_["mail.change"] = &MailStore::OnMailChange;
    handlers_["game.user.info.change"] = &SocialInfoCache::OnUserInfoChange;
    handlers_["game.main.home.lv.change"] = &SocialInfoCache::OnMainHomeLevelChange;
    handlers_["social.user.info.query"] = &SocialInfoCache::OnUserInfoQuery;
    handlers_["social.user.info.list"] = &SocialInfoCache::OnUserInfoList;
    handlers_["social.group.info.list"] = &SocialInfoCache::OnGroupInfoList;
    handlers_["game.user.profile.list"] = &ProfileListSync::OnProfileList;
    handlers_[std::string(ArenaState::kSyncEvent)] = &ArenaState::OnArenaSync;
    handlers_[std::string(ArenaState::kLogSyncEvent)] = &ArenaState::OnBattleLogSync;
    handlers_[std::string(ArenaState::kLogChangeEvent)] = &ArenaState::OnBattleLogChange;
    handlers_[std::string(ArenaState::kClaimReplyEvent)] = &ArenaState::OnPeriodClaimReply;
    handlers_[std::string(ArenaBattleService::kStartEvent)] = &ArenaBattleService::OnStartResponse;
    handlers_[std::string(ArenaBattleService::kFinishReplyEvent)] = &ArenaBattleService::OnFinishResponse;
    handlers_["game.activity.center.sync"] = &ActivityMgr::HandleActivityCenterDataSync;
    handlers_["game.activity.center.change"] = &ActivityMgr::HandleActivityCenterDataChange;
    handlers_["activity.join"] = &ActivityMgr::HandleActivityCenterDataSync;  // a join is answered by the room's sync
    handlers_[BattlePassPanel::kClaimEvent] = &BattlePassPanel::DispatchGeneralMsg;
    handlers_["gameplay.common.settle"] = &HarvestSettlementDialog::OnSettleMessage;
    handlers_["stat.event.trigger"] = &StatEventRelay::OnStatEvent;
    handlers_["activity.join"] = &ActivityMgr::HandleActivityCenterDataSync;
}

void PushRouter::Dispatch(const ws_proto::GeneralMsgData& message) {
    auto it = handlers_.find(message.event());
    if (it != handlers_.end()) it->second(message);
}
