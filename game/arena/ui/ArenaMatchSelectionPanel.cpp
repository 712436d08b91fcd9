/*
 * Shows the server's match list as cards and turns a picked card into a battle or a ticket offer.
 * The list is redrawn by Init, by a change of matchList and by the refresh reply, which all end in
 * ShowCompetitors. That method fills the plain competitors list and then has ShowCards fill pooled
 * cards from the same source. Callbacks that may outlive the panel check alive_ before they touch
 * it.
 */
#include "game/arena/ui/ArenaMatchSelectionPanel.h"

#include "engine/core/GameObject.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/TipManager.h"
#include "game/arena/ui/ArenaBattleService.h"
#include "game/shop/ShopGoodsHelper.h"
#include "game/shop/ShopPurchases.h"
#include "game/arena/ArenaState.h"
#include "game/app/GameData.h"
#include "game/arena/ui/ArenaMatchSelectionDialog.h"
#include "game/kit/AudioController.h"
#include "model/Animal.h"
#include "model/DrawArena.h"
#include "model/UserData.h"

ArenaMatchSelectionPanel::ArenaMatchSelectionPanel() {
    subscription_ = GameMessageRouter::Instance().Subscribe(
        ArenaState::kRefreshEvent, [this](const ws_proto::GeneralMsgData& message) { OnRefreshReply(message); });
    // The record is kept so that the destructor unregisters from the same object, even if the
    // player's data has been given another one since.
    data_ = GameData::User().arena;
    if (data_) data_->matchList.Register(engine::Delegate<void()>(this, &ArenaMatchSelectionPanel::OnMatchListChanged));
}

// alive_ turns false first, so a card or refresh callback that fires during the teardown already
// does nothing.
ArenaMatchSelectionPanel::~ArenaMatchSelectionPanel() {
    *alive_ = false;
    GameMessageRouter::Instance().Unsubscribe(ArenaState::kRefreshEvent, subscription_);
    if (data_) data_->matchList.UnRegisterEvent(engine::Delegate<void()>(this, &ArenaMatchSelectionPanel::OnMatchListChanged));
}

void ArenaMatchSelectionPanel::Init(std::function<void()> onClose) {
    onClose_ = std::move(onClose);
    int32_t power = 0;
    // Without a saved line-up under key 1 the power reads 0.
    if (const auto* layout = ArenaState::ArenaData().layoutMap.Find(1); layout && *layout) power = (*layout)->layoutPower.Value();
    powerText = std::to_string(power);
    if (auto* text = powerTxt.Get()) text->text = powerText;
    ShowCompetitors();
}

void ArenaMatchSelectionPanel::ShowCompetitors() {
    competitors.clear();
    for (const auto& player : ArenaState::ArenaData().matchList)
        if (player) {
            Competitor c;
            c.UserId = player->userId.value_or("");
            c.Name = player->name.value_or("");
            c.Profile = player->profile.value_or("");
            c.Score = player->playerScore;
            c.Power = player->playerPower;
            competitors.push_back(std::move(c));
        }
    ShowCards();
}

void ArenaMatchSelectionPanel::ShowCards() {
    // Without a container or card template, competitors is still up to date; there are just no
    // cards.
    if (!competitorContent || !competitorPreb.IsValid()) return;
    // The pool is made once and its cards are reused by later lists. A template without the item
    // component gets one added.
    if (!itemPool) {
        itemPool.emplace([this](engine::Transform* parent) {
            engine::GameObject* card = engine::Instantiate(competitorPreb, parent);
            auto* item = card->GetComponent<ArenaMatchCompetitorItem>();
            return item ? item : card->AddComponent<ArenaMatchCompetitorItem>();
        });
    }
    // Null entries are dropped first, so that cards and players share an index: a list of A, null,
    // B fills card 0 with A and card 1 with B.
    std::vector<std::shared_ptr<const Core::Model::Arena::ArenaMatchPlayer>> players;
    for (const auto& player : ArenaState::ArenaData().matchList)
        if (player) players.push_back(player);
    const auto cards = itemPool->TakeMany(players.size(), competitorContent.Get());
    for (size_t i = 0; i < cards.size(); ++i) {
        ArenaCompetitorData entry;
        entry.Player = players[i];
        // The weak pointer covers a panel that is gone, the flag one that is being destroyed.
        entry.OnSelect = [this, alive = std::weak_ptr<bool>(alive_)](const Core::Model::Arena::ArenaMatchPlayer& p) {
            if (auto a = alive.lock(); a && *a) OnCompetitorSelected(p.userId.value_or(""));
        };
        cards[i]->SetData(std::move(entry));
    }
}

void ArenaMatchSelectionPanel::OnMatchListChanged() { ShowCompetitors(); }

void ArenaMatchSelectionPanel::OnRefresh() {
    if (isRefreshing) return;
    // Set before the request, so further clicks are ignored until either the request's callback or
    // the refresh reply clears it.
    isRefreshing = true;
    ArenaState::RefreshMatchList([this, alive = std::weak_ptr<bool>(alive_)] {
        if (auto a = alive.lock(); a && *a) isRefreshing = false;
    });
}

void ArenaMatchSelectionPanel::OnRefreshReply(const ws_proto::GeneralMsgData&) {
    isRefreshing = false;
    ShowCompetitors();
}

// The season is checked before the tickets, so outside it a pick shows the tip and never offers
// goods.
void ArenaMatchSelectionPanel::OnCompetitorSelected(const std::string& userId) {
    if (!ArenaState::IsInActivePeriod()) {
        TipManager::ShowTip(engine::Localization::Get(kOffSeason));
        return;
    }
    if (ArenaState::TicketCount() > 0) {
        if (ArenaBattleService::StartInFlight()) return;  // a second quick pick
        // The dialog is closed before the battle starts, and no member of the panel is used after
        // this call, since closing may end the panel's life.
        if (onClose_) onClose_();
        ArenaBattleService::StartBattle(userId);
        return;
    }
    // No ticket: the ticket goods are offered when the shop knows them.
    ShopGoodsHelper::GoodsPtr goods;
    // Unknown ticket goods end the pick silently, without offer or sound.
    if (!ShopGoodsHelper::TryGetGoods(ArenaState::ArenaInfo().ticketGoodsId, goods) || !goods) return;
    ShopPurchases::OnGoodsClick(goods, "");
    AudioController::Instance().PlayOneShotSfx(kFailSound, 1.f);
}
