/*
 * Shows how a harvest match ended and leads the player out of it. Show takes the outcome from the
 * dialog's context, writes the percentage and branches into the win or the lose look, each with
 * its sound and analytics. The score comes on a second path: OnSettleMessage decodes the server's
 * answer and publishes it on the activity bus, to which Show has subscribed the dialog. Both
 * buttons close the dialog and then change scene behind a loading dialog, which the completion
 * callback closes.
 */
#include "game/harvestbattle/ui/HarvestSettlementDialog.h"

#include "engine/base/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/l10n/Localization.h"
#include "game/harvestbattle/ui/HarvestCellView.h"
#include "ui/dialogs/DialogUtil.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/eventbus/EventBus.h"
#include "foundation/kit/CollectionKit.h"
#include "game/app/GameAnalytics.h"
#include "game/kit/AudioController.h"
#include "game/activities/ActivityEvents.h"
#include "proto/general_proto_msg.pb.h"

namespace {
void SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
    if (o) o->SetActive(active);
}
}  // namespace

std::string FormatHarvestTime(int32_t secondsLeft) {
    // Clamping first keeps the remainder from going negative, since -5 % 60 is -5 in C++; 125
    // gives "2:05" and -5 gives "0:00".
    if (secondsLeft < 0) secondsLeft = 0;
    return engine::Format("{0}:{1:D2}", secondsLeft / 60, secondsLeft % 60);
}

std::string HarvestSettlementDialog::FormatPercent(float percent) {
    // The input is a fraction of one, so 0.256 gives "25.6%".
    return engine::Format("{0:F1}%", static_cast<double>(percent) * 100.0);
}

void HarvestSettlementDialog::OnSettleMessage(const ws_proto::GeneralMsgData& message) {
    GameplaySettleEvent e;
    // The error code is tested first, so an answer that carries an error is not parsed. Both
    // failures share the warning below; "error 0" there means that the payload did not decode.
    if (message.errcode() != 0 || !e.Resp.ParseFromString(message.data())) {
        engine::Log::Warning("gameplay settle answer not shown: error " + std::to_string(message.errcode()));
        return;
    }
    if (EventBus* bus = ActivityEvents::Bus()) bus->Publish(e);
}

void HarvestSettlementDialog::Show() {
    // The flag keeps a second Show from subscribing twice. Without a bus it stays false, so a
    // later Show tries again.
    if (EventBus* bus = ActivityEvents::Bus(); bus && !subscribed_) {
        bus->Subscribe<GameplaySettleEvent>(EventHandler<GameplaySettleEvent>(this, &HarvestSettlementDialog::OnSettleResult));
        subscribed_ = true;
    }
    const HarvestSettlementData settlement = dialogContext ? dialogContext->result : HarvestSettlementData{};
    const std::string percentText = FormatPercent(settlement.rankData.percent);
    if (infoPercent) infoPercent->text = percentText;
    infoSliderFill = settlement.rankData.percent;
    // Any result other than Lose takes the win path.
    if (settlement.result == HarvestResult::Lose)
        ShowLose(percentText);
    else
        ShowWin(percentText);
}

void HarvestSettlementDialog::ShowWin(const std::string& percentText) {
    // Without a context the rank is 0, which rankNames does not hold; the label then keeps its
    // text, as it does for a rank above 6. The analytics event is sent with that rank all the
    // same.
    const int32_t rank = dialogContext ? dialogContext->result.rankData.rank : 0;
    AudioController::Instance().PlaySound(kWinSound, 1.0f);
    SetActive(TimeOut, true);
    SetActive(GameOver, false);
    if (auto it = rankNames.find(rank); it != rankNames.end() && playerRank) playerRank->text = it->second;
    GameAnalytics::SendEvent("mini_game", engine::Format("Harvest_win_rank_{0}", rank));
    GameAnalytics::SendEvent("mini_game", "Harvest_win_percent_" + percentText);
}

void HarvestSettlementDialog::ShowLose(const std::string& percentText) {
    AudioController::Instance().PlaySound(kLoseSound, 1.0f);
    SetActive(GameOver, true);
    SetActive(TimeOut, false);
    GameAnalytics::SendEvent("mini_game", "Harvest_lose_" + percentText);
}

void HarvestSettlementDialog::OnSettleResult(const GameplaySettleEvent& e) {
    if (point) point->text = engine::Format("{0}", e.Resp.score());
}

void HarvestSettlementDialog::Unsubscribe() {
    if (!subscribed_) return;
    // Close and OnDestroy both come through here, and clearing the flag makes the second call
    // return early. The handler is built from the same object and method as in Show.
    subscribed_ = false;
    if (EventBus* bus = ActivityEvents::Bus())
        bus->Unsubscribe<GameplaySettleEvent>(EventHandler<GameplaySettleEvent>(this, &HarvestSettlementDialog::OnSettleResult));
}

void HarvestSettlementDialog::Close() {
    Dialog<HarvestSettlementContext>::Close();
    Unsubscribe();
}

void HarvestSettlementDialog::OnDestroy() { Unsubscribe(); }

void HarvestSettlementDialog::ChangeScene(DialogShowOption option, std::function<void(SceneDone)> change) {
    auto context = std::make_shared<PlayGameLoadingContext>();
    context->tipText = engine::Localization::Get("label_loading");
    auto* loading = DialogUtil::ShowDialog<PlayGameLoadingDialog>(context, option);
    // The scene change may finish after the loading dialog has gone, so the callback holds a Ref
    // and tests it instead of keeping the raw pointer.
    engine::Ref<PlayGameLoadingDialog> ref(loading);
    auto done = [ref](const std::string& error) {
        if (!error.empty()) engine::Log::Error("mini game: scene change failed: " + error);
        if (ref) ref->Close();
    };
    // An empty change ends through the same callback, so the loading dialog is closed and the
    // error logged here too.
    if (!change) {
        done("no scene router");
        return;
    }
    change(done);
}

void HarvestSettlementDialog::OnClickAgain() {
    // Closing comes first; what follows is a static call with a lambda that captures nothing, so
    // it does not depend on this dialog any more.
    Close();
    ChangeScene(DialogShowOption::kReplaceCurrent, [](SceneDone done) {
        if (!EnterScene) return done("no scene router");
        EnterScene(MiniGameSceneName(2), std::move(done));
    });
}

void HarvestSettlementDialog::OnClickQuit() {
    Close();
    ChangeScene(DialogShowOption::kToast, [](SceneDone done) {
        // An unwired router is reported through done like any failed change, which closes the
        // loading dialog instead of leaving it up.
        if (!EnterLandScene) return done("no scene router");
        // Once the battle's scene has gone, the plants it parked for the next battle go too.
        EnterLandScene([done = std::move(done)](const std::string& error) {
            HarvestCellView::DropParked();
            done(error);
        });
    });
}

// Heads in the context's order (drawn once per context); images beyond the ids are hidden.
void PlayGameLoadingDialog::Show() {
    // Sound is silenced before the context is tested, so this happens for a dialog without one as
    // well.
    engine::audio::AudioPackage::MuteAllSounds(true);
    AudioController::Instance().StopMusic();
    if (!dialogContext) return;
    if (tips) tips->text = dialogContext->tipText;
    // The presence of the list, not its length, marks the draw as done: an empty draw is stored
    // too and not repeated for this context.
    if (!dialogContext->headIds) {
        std::vector<int32_t> ids = AnimalModelIds ? AnimalModelIds() : std::vector<int32_t>{};
        Com::Vantor::EngineBase::CollectionKit::Shuffle(&ids, ShuffleSeed);
        dialogContext->headIds = std::move(ids);
    }
    const auto& ids = *dialogContext->headIds;
    // With 3 ids and 5 images the first three show heads and the last two are hidden. A null image
    // still uses up its index, so the id at that place is not shown.
    for (size_t i = 0; i < loadingImages.size(); ++i) {
        auto* image = loadingImages[i].Get();
        if (!image) continue;
        if (i >= ids.size()) {
            image->GetGameObject()->SetActive(false);
            continue;
        }
        // An earlier Show with fewer ids may have switched this image off.
        image->GetGameObject()->SetActive(true);
        auto sprite = std::make_shared<engine::ui::Sprite>();
        sprite->name = engine::Format("Icon_LikeHead_{0}", ids[i]);
        sprite->size = {128, 128};
        image->sprite = sprite;
    }
}
