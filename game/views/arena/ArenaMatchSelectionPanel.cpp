/*
 * Offers the possible opponents of an arena match and starts the battle against the one picked.
 * The rows are copies built from ArenaState's match list, on Init and again after each refresh
 * reply. The panel is subscribed to that reply from construction to destruction, because the
 * handler captures its bare pointer.
 */
#include "game/views/arena/ArenaMatchSelectionPanel.h"

#include "engine/l10n/Localization.h"
#include "game/classes1/activities/TipManager.h"
#include "game/classes2/arena/ArenaBattleService.h"
#include "game/classes2/shop/ShopGoodsHelper.h"
#include "game/classes2/shop/ShopHelper.h"
#include "game/classes3/rules/ArenaState.h"
#include "game/features/audio/AudioController.h"
#include "model/Animal.h"
#include "model/DrawArena.h"

ArenaMatchSelectionPanel::ArenaMatchSelectionPanel() {
    subscription_ = GameMessageRouter::Instance().Subscribe(
        ArenaState::kRefreshEvent, [this](const ws_proto::GeneralMsgData& message) { OnRefreshReply(message); });
}

ArenaMatchSelectionPanel::~ArenaMatchSelectionPanel() {
    GameMessageRouter::Instance().Unsubscribe(ArenaState::kRefreshEvent, subscription_);
}

void ArenaMatchSelectionPanel::Init(std::function<void()> onClose) {
    onClose_ = std::move(onClose);
    int32_t power = 0;
    // A missing or null layout shows a power of 0.
    if (const auto* layout = ArenaState::ArenaData().layoutMap.Find(1); layout && *layout) power = (*layout)->layoutPower.Value();
    powerText = std::to_string(power);
    ShowCompetitors();
}

void ArenaMatchSelectionPanel::ShowCompetitors() {
    competitors.clear();
    for (const auto& player : ArenaState::ArenaData().matchList)
        if (player) {
            // Absent optional texts become empty strings, and null players get no row.
            Competitor c;
            c.UserId = player->userId.value_or("");
            c.Name = player->name.value_or("");
            c.Profile = player->profile.value_or("");
            c.Score = player->playerScore;
            c.Power = player->playerPower;
            competitors.push_back(std::move(c));
        }
}

void ArenaMatchSelectionPanel::OnRefresh() {
    if (isRefreshing) return;
    // The flag is set before the request and holds off further ones until OnRefreshReply clears
    // it.
    isRefreshing = true;
    ArenaState::RefreshMatchList();
}

void ArenaMatchSelectionPanel::OnRefreshReply(const ws_proto::GeneralMsgData&) {
    // The message is not read: the rows come from the match list as it stands at this moment.
    isRefreshing = false;
    ShowCompetitors();
}

void ArenaMatchSelectionPanel::OnCompetitorSelected(const std::string& userId) {
    // The season is checked first, so outside it neither a battle nor a ticket purchase is
    // offered.
    if (!ArenaState::IsInActivePeriod()) {
        TipManager::ShowTip(engine::Localization::Get(kOffSeason));
        return;
    }
    if (ArenaState::TicketCount() > 0) {
        // A battle already being started also keeps the panel from closing a second time.
        if (ArenaBattleService::StartInFlight()) return;  // a second quick pick
        if (onClose_) onClose_();
        ArenaBattleService::StartBattle(userId);
        return;
    }
    // No ticket: the ticket goods are offered when the shop knows them.
    ShopGoodsHelper::GoodsPtr goods;
    // Goods the shop cannot find end the click here, without an offer or a sound.
    if (!ShopGoodsHelper::TryGetGoods(ArenaState::ArenaInfo().ticketGoodsId, goods) || !goods) return;
    ShopHelper::OnGoodsClick(goods, "");
    AudioController::Instance().PlayOneShotSfx(kFailSound, 1.f);
}
