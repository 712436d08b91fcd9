/*
 * Drives the race's on-screen dialogs from events and button clicks. The race bus delivers time,
 * progress and countdown events to handlers that are subscribed in Awake and removed in OnDestroy,
 * and these write straight into labels and rects. Both exit buttons lead through one pause helper
 * to the confirmation dialog, whose answer either fails the race or returns the state machine to
 * where it was. The result panels read the player's data from the state machine when shown, and
 * the victory panel also waits for the server's score, accepting it only for the current race.
 */
#include "game/race/ui/RaceDialogs.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/eventbus/EventBus.h"
#include "game/race/RaceEvents.h"
#include "game/race/Racer.h"
#include "game/kit/ClockUtils.h"
#include "game/race/RaceStateMachine.h"
#include "game/app/GameAnalytics.h"
#include "game/ranks/GameplayRankUtil.h"
#include "game/kit/AudioController.h"
#include "game/race/CharacterView.h"
#include "game/race/RuzadAzurUrazade.h"
#include "proto/general_proto_msg.pb.h"
#include "proto/public/public.pb.h"

namespace {
// Filled in by each dialog's Awake, so Instance() gives null until the dialog has been activated
// for the first time; callers have to test it.
engine::Ref<TurboMianDialog> g_main;
engine::Ref<TurboExitConfirmDialog> g_confirm;

// Shared by the exit buttons of the main and countdown dialogs. The pause state entered here is
// what OnCancel later leaves through ReturnToPreviousState, so showing the question and changing
// the state belong together. Each half is skipped on its own if its object does not exist.
void Pause() {
    if (auto* c = TurboExitConfirmDialog::Instance()) c->Show();
    if (auto* m = RuzadAzurUrazade::Instance()) m->ChangeState(static_cast<int32_t>(RaceStateId::BattlePause));
}

// std::to_string always writes six decimals, so the zeros are cut from the end: 0.5 goes from
// "0.500000" to "0.5". The point stops the loop, which keeps the zeros of whole numbers: 10
// becomes "10." and then "10".
std::string FloatText(float v) {
    std::string s = std::to_string(v);
    while (!s.empty() && s.back() == '0') s.pop_back();
    // Only whole values still end in the point here: 1 has become "1." and leaves as "1".
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
}  // namespace

TurboMianDialog* TurboMianDialog::Instance() { return g_main.Get(); }

void TurboMianDialog::Awake() {
    g_main = engine::Ref<TurboMianDialog>(this);
    bus_ = RaceEvents::Bus();
    if (bus_) bus_->Subscribe<RaceTimeEvent>(EventHandler<RaceTimeEvent>(this, &TurboMianDialog::OnTime));
    if (exitBtn) exitBtn->onClick += engine::Delegate<void()>(this, &TurboMianDialog::OnExit);
}

void TurboMianDialog::OnDestroy() {
    // The handler is built from the same object and method as in Awake, so it names the same
    // subscription; change the two together.
    if (bus_) bus_->Unsubscribe<RaceTimeEvent>(EventHandler<RaceTimeEvent>(this, &TurboMianDialog::OnTime));
}

void TurboMianDialog::OnTime(const RaceTimeEvent& e) {
    if (gameCountDown) gameCountDown->text = ClockUtils::FormatMinutesSeconds(e.RemainingSeconds);
    // The ratio is only stored in a plain field; the label above is the only widget written here.
    gameTimeSlider = e.RemainingRatio;
}

void TurboMianDialog::OnExit() { Pause(); }

// Takes the marker sizes from the template, so rankItemPrefab and bar have to be assigned before
// the object is first activated.
void RankProcess::Awake() {
    if (rankItemPrefab) {
        rankItemPrefab->GetGameObject()->SetActive(false);
        itemWidth = rankItemPrefab->sizeDelta.x;
        // Despite its name this is the template's vertical position, not its size; OnProgress uses
        // it as the y of each marker.
        itemHeight = rankItemPrefab->anchoredPosition.y;
    }
    // Needs itemWidth from above. The track is one marker shorter than the bar's own rect, so a
    // marker at full progress still fits: 600 wide with 40 wide markers leaves 560. Without a rect
    // it stays 0.
    if (auto* own = GetComponent<engine::ui::RectTransform>()) trackWidth = own->sizeDelta.x - itemWidth;
    bus_ = RaceEvents::Bus();
    if (bus_) {
        bus_->Subscribe<RacerCreatedEvent>(EventHandler<RacerCreatedEvent>(this, &RankProcess::OnCreated));
        bus_->Subscribe<RacerProgressEvent>(EventHandler<RacerProgressEvent>(this, &RankProcess::OnProgress));
    }
}

void RankProcess::OnDestroy() {
    if (!bus_) return;
    bus_->Unsubscribe<RacerCreatedEvent>(EventHandler<RacerCreatedEvent>(this, &RankProcess::OnCreated));
    bus_->Unsubscribe<RacerProgressEvent>(EventHandler<RacerProgressEvent>(this, &RankProcess::OnProgress));
}

// Builds the marker from scratch instead of cloning the template; only the template's width is
// reused, for both sides of the square. It waits at the origin until the first progress event
// moves it.
void RankProcess::OnCreated(const RacerCreatedEvent& e) {
    engine::Transform* parent = bar ? bar->GetTransform() : GetTransform();
    auto* go = engine::GameObject::Create("RankItem_" + std::to_string(e.racerId), parent);
    auto* rect = go->AddComponent<engine::ui::RectTransform>();
    rect->sizeDelta = {itemWidth, itemWidth};
    rect->anchoredPosition = {0, 0};
    auto* label = engine::GameObject::Create("Rank", go->GetTransform())->AddComponent<engine::ui::Text>();
    auto* image = go->AddComponent<engine::ui::Image>();
    image->color = e.isPlayer ? engine::Color{0, 1, 0, 1} : engine::Color{1, 1, 1, 1};
    // Later siblings are drawn over earlier ones, so the player goes to the end and rivals to the
    // front of the list.
    if (e.isPlayer)
        go->GetTransform()->SetAsLastSibling();
    else
        go->GetTransform()->SetAsFirstSibling();
    // A player's marker stays on top of markers made after it.
    for (auto& [id, m] : markers)
        if (m.isPlayer && m.rect) m.rect->GetTransform()->SetAsLastSibling();
    // Stored after the loop above, which therefore touches only earlier markers; the new one
    // already has its place.
    markers[e.racerId] = {engine::Ref<engine::ui::RectTransform>(rect), engine::Ref<engine::ui::Text>(label), e.isPlayer};
}

// With a track of 560 and markers of 40, progress 0.5 puts the marker at x 280, while the player's
// fill becomes 600 × 0.5 = 300 wide. The fill uses the full width, so it ends at the bar's edge
// when progress reaches 1.
void RankProcess::OnProgress(const RacerProgressEvent& e) {
    auto it = markers.find(e.racerId);
    // Progress never creates a marker, because colour and drawing order are decided in OnCreated;
    // an unknown id is logged and dropped.
    if (it == markers.end()) {
        engine::Log::Warning("race: progress of racer " + std::to_string(e.racerId) + " without a marker ignored");
        return;
    }
    auto& m = it->second;
    if (m.label) m.label->text = std::to_string(e.rank);
    if (m.rect) m.rect->anchoredPosition = {trackWidth * e.progress, itemHeight};
    if (e.isPlayer && bar) bar->sizeDelta = {(trackWidth + itemWidth) * e.progress, bar->sizeDelta.y};
}

void TurboCountDownDialog::Awake() {
    EngineSingleton<TurboCountDownDialog>::Awake();
    if (exitButton) exitButton->onClick += engine::Delegate<void()>([] { Pause(); });
    bus_ = RaceEvents::Bus();
    if (bus_) {
        bus_->Subscribe<StartCountdownEvent>(EventHandler<StartCountdownEvent>(this, &TurboCountDownDialog::OnStart));
        bus_->Subscribe<EndCountdownEvent>(EventHandler<EndCountdownEvent>(this, &TurboCountDownDialog::OnEnd));
    }
    // The scene builder activates the panel to make this Awake run, so the dialog has to switch
    // itself off again. The subscriptions above last until OnDestroy, not just while it is
    // visible.
    Hide();
}

void TurboCountDownDialog::OnDestroy() {
    if (!bus_) return;
    bus_->Unsubscribe<StartCountdownEvent>(EventHandler<StartCountdownEvent>(this, &TurboCountDownDialog::OnStart));
    bus_->Unsubscribe<EndCountdownEvent>(EventHandler<EndCountdownEvent>(this, &TurboCountDownDialog::OnEnd));
}

void TurboCountDownDialog::SetMask(bool shown) {
    if (mask) mask->SetActive(shown);
}

// Shows one number by growing it from nothing to full size in half a second. It switches on the
// label only, not the dialog, which needs its own Show.
void TurboCountDownDialog::Count(engine::ui::Text* text, int32_t count) {
    if (!text) return;
    text->GetGameObject()->SetActive(true);
    text->text = std::to_string(count);
    text->GetTransform()->SetLocalScale(engine::Vector3::zero);
    engine::Ref<engine::ui::Text> ref(text);
    // The callback runs later, so it holds a Ref and tests it again instead of using the raw
    // pointer. A count of 3 stays visible until the next one replaces it; 0 grows in and is then
    // hidden.
    engine::tween::DOScale(text->GetTransform(), engine::Vector3::one, 0.5f)->OnComplete([ref, count] {
        if (ref && count < 1) ref->GetGameObject()->SetActive(false);
    });
}

void TurboCountDownDialog::OnStart(const StartCountdownEvent& e) { Count(startCountDown.Get(), e.Count); }
void TurboCountDownDialog::OnEnd(const EndCountdownEvent& e) { Count(endCountDown.Get(), e.Seconds); }

TurboExitConfirmDialog* TurboExitConfirmDialog::Instance() { return g_confirm.Get(); }

void TurboExitConfirmDialog::Awake() {
    g_confirm = engine::Ref<TurboExitConfirmDialog>(this);
    if (confitmBtn) confitmBtn->onClick += engine::Delegate<void()>(this, &TurboExitConfirmDialog::OnConfirm);
    if (cancleBtn) cancleBtn->onClick += engine::Delegate<void()>(this, &TurboExitConfirmDialog::OnCancel);
    Hide();
}

// Leaving counts as losing: confirming moves the race to its failure state instead of closing the
// scene here.
void TurboExitConfirmDialog::OnConfirm() {
    Hide();
    if (auto* m = RuzadAzurUrazade::Instance()) m->ChangeState(static_cast<int32_t>(RaceStateId::GameFailure));
}

void TurboExitConfirmDialog::OnCancel() {
    Hide();
    if (auto* m = RuzadAzurUrazade::Instance()) m->ReturnToPreviousState();
}

// The sound does not depend on a player; the two analytics events do, since rank and progress come
// from the player's data.
void TurboGameFailureDialog::Show() {
    TurboGameResult::Show();
    AudioController::Instance().PlayOneShotSfx("Tovar_AiH_Product_LoseTheme_p1_V2");
    auto* m = RuzadAzurUrazade::Instance();
    Racer* player = m ? m->PlayerLogic() : nullptr;
    if (!player) return;
    GameAnalytics::SendEvent("mini_game", "Turbo_lose_rank_" + std::to_string(player->Data().rank));
    GameAnalytics::SendEvent("mini_game", "Turbo_lose_percent_" + FloatText(player->Data().progress));
}

// The range test guards the index into the four names: 1 gives "1st", 4 gives "4th", while 0 or 5
// come back as plain numbers.
std::string TurboGameVictoryDialog::RankName(int32_t rank) {
    return rank >= 1 && rank <= 4 ? kRankNames[rank - 1] : std::to_string(rank);
}

// The digits are not padded, so the caller has to pass a two-digit number: 42 and 57 give
// "42.57S", but 42 and 7 would give "42.7S".
std::string TurboGameVictoryDialog::FormatTime(int32_t used, int32_t digits) {
    return std::to_string(used) + "." + std::to_string(digits) + "S";
}

void TurboGameVictoryDialog::Awake() {
    TurboGameResult::Awake();
    bgAlpha = 0;
}

// A listener id of 0 means none is registered, which keeps a repeated enable from registering
// twice. The callback captures nothing, so the dialog travels as the untyped last argument, and
// OnDisable must take it out again.
void TurboGameVictoryDialog::OnEnable() {
    if (listener_) return;
    listener_ = GameplayRankUtil::Listen(
        [](const GameplayRankUtil::Answer& a, void* self) {
            static_cast<TurboGameVictoryDialog*>(self)->OnAnswer(a.gameType, a.number, a.score, a.ok);
        },
        this);
}

void TurboGameVictoryDialog::OnDisable() {
    if (listener_) GameplayRankUtil::Unlisten(listener_);
    listener_ = 0;
}

// Second way in for a score, beside the listener; both end in OnAnswer, whose counter keeps the
// same answer from being shown twice.
void TurboGameVictoryDialog::OnSettleMessage(const ws_proto::GeneralMsgData& message) {
    const auto a = GameplayRankUtil::OnAnswer(message);
    OnAnswer(a.gameType, a.number, a.score, a.ok);
}

void TurboGameVictoryDialog::OnAnswer(int32_t gameType, int64_t number, int64_t score, bool ok) {
    // An answer that arrives while the panel is hidden is dropped, not kept for later.
    if (!GetGameObject()->ActiveInHierarchy() || gameType != public_::GameTypeRace) return;
    auto* m = RuzadAzurUrazade::Instance();
    // A settle number of 0 matches nothing, even an answer numbered 0.
    if (!m || m->SettleNumber() == 0 || number != m->SettleNumber()) return;  // another race's answer
    // A failed answer returns before the counter moves, so a later successful one can still be
    // shown.
    if (!ok || scoresShown > 0) return;
    ++scoresShown;
    if (playerScore) playerScore->text = "+" + std::to_string(score);
}

// The rank and time need a player, but the sound and the background are set without one.
void TurboGameVictoryDialog::Show() {
    TurboGameResult::Show();
    auto* m = RuzadAzurUrazade::Instance();
    Racer* player = m ? m->PlayerLogic() : nullptr;
    if (player) ShowResult(player->Data());
    AudioController::Instance().PlayOneShotSfx(SoundNames::Name(SoundNames::RaceFinish));
    bgAlpha = 0.94f;
    if (!player) return;
    GameAnalytics::SendEvent("mini_game", "Turbo_win_rank_" + std::to_string(player->Data().rank));
    GameAnalytics::SendEvent("mini_game", "Turbo_win_percent_" + FloatText(player->Data().progress));
}

// Time used is the limit minus what was left: 60 and 18 give 42. Only whole seconds are passed on;
// the digits after the point are random, not measured.
void TurboGameVictoryDialog::ShowResult(const CharacterFightData& data) {
    if (gameTime)
        gameTime->text = FormatTime(data.timeLimitSeconds - data.finishRemainingSeconds, engine::Random::Range(10, 99));
    if (playerRank) playerRank->text = RankName(data.rank);
}
