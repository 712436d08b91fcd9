/*
 * Lists the mini-games open at the current server time as buttons and carries a choice through to
 * the loaded scene. Show fills openGames and makes the buttons; a click closes this dialog and
 * opens the ranking list, whose callback runs StartGame. That function is static and is given just
 * the game type, so it does not depend on the dialog that began the chain. LoadScene has to be set
 * before a game can start.
 */
#include "game/harvestbattle/ui/GamePlayDialog.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "foundation/kit/TimeKit.h"
#include "game/app/ConfigTables.h"
#include "game/app/GameAnalytics.h"
#include "game/app/GameData.h"
#include "game/harvestbattle/ui/HarvestSettlementDialog.h"
#include "game/harvestbattle/ui/RankingListDialog.h"
#include "game/phone/PhoneService.h"
#include "model/DrawArena.h"
#include "proto/public/public.pb.h"
#include "ui/dialogs/DialogUtil.h"

using Core::Model::MiniGame::GameplayCfgBundle;

// The end is exclusive: a period of 100 to 200 includes 100 but not 200. Null entries are skipped.
GamePlayDialog::Entries GamePlayDialog::CollectOpenGames(const GameplayCfgBundle& config, int64_t now) {
    Entries open;
    for (const auto& entry : config.gameInfo)
        if (entry && entry->startTime <= now && (now < entry->endTime || entry->endTime == -1)) open.push_back(entry);
    return open;
}

void GamePlayDialog::Show() {
    // Without a gameplay configuration the list stays empty and no button is made.
    openGames.clear();
    if (auto config = GameData::Config().gameplay()) openGames = CollectOpenGames(*config, TimeKit::GetServerTime());
    for (const auto& entry : openGames) {
        engine::GameObject* object = nullptr;
        // One failed instantiation ends the list; buttons made before it stay.
        try {
            object = engine::Instantiate(kButtonTemplate, ScrollContent.Get());
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("mini games: ") + e.what());
            return;
        }
        auto* item = object->GetComponent<GamePlayActivityButton>();
        if (!item) item = object->AddComponent<GamePlayActivityButton>();
        item->entry = entry;
        // The button's handler holds the dialog by Ref, so a click after the dialog is gone does
        // nothing.
        engine::Ref<GamePlayDialog> self(this);
        item->onChosen = [self, entry] {
            if (self) self->OnClickActivity(entry);
        };
        auto* button = object->GetComponent<engine::ui::Button>();
        if (!button) button = object->AddComponent<engine::ui::Button>();
        button->onClick += engine::Delegate<void()>(item, &GamePlayActivityButton::OnClick);
    }
}

void GamePlayDialog::OnClickActivity(const std::shared_ptr<GameplayInfoCfg>& entry) {
    // Closing comes before the null check, so the dialog goes away even when there is no entry to
    // open.
    Close();
    if (!entry) return;
    const auto gameType = static_cast<int32_t>(entry->gameType);
    RankingListDialog::Open(gameType, [gameType] { StartGame(gameType); });
}

void GamePlayDialog::StartGame(int32_t gameType) {
    std::string name = public_::GameType_Name(static_cast<public_::GameType>(gameType));
    // The test matches a prefix, and 8 is the length of "GameType"; a name without that prefix is
    // sent whole.
    if (name.rfind("GameType", 0) == 0) name = name.substr(8);
    GameAnalytics::SendEvent("mini_game", "enter_" + name);
    DialogUtil::CloseAll();
    // Down at once when the phone is not up, else once it has half closed.
    PhoneService::Instance().HidePhone(
        [gameType] {
            auto context = std::make_shared<PlayGameLoadingContext>();
            context->tipText = "Loading";
            engine::Ref<PlayGameLoadingDialog> loading(
                DialogUtil::ShowDialog<PlayGameLoadingDialog>(context, DialogShowOption::kToast));
            // Success, a load error and an absent loader all end here, so the loading dialog is
            // closed in each case.
            auto done = [loading](const std::string& error) {
                if (!error.empty()) engine::Log::Error("mini game: scene load failed: " + error);
                if (loading) loading->Close();
            };
            if (!LoadScene) return done("no scene loader");
            LoadScene(HarvestSettlementDialog::MiniGameSceneName(gameType), std::move(done));
        },
        false);
}
