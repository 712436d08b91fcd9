/*
 * Turns the events of a running arena game into what the battle screen shows. Bind subscribes the
 * screen to the match flow and the score keeper, takes over the start reply and creates a label
 * per athlete; after that, countdown, clock, HUD and score events write into the panel and labels.
 * Unbind reverses this, both before a new binding and on destruction. The game is held by raw
 * pointer, so it has to stay alive until Unbind has run. Speed changes and quitting go out through
 * ArenaBattleService.
 */
#include "game/arena/ui/ArenaBattleMainUI.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/l10n/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEffects.h"
#include "foundation/kit/TimeKit.h"
#include "game/arena/ui/ArenaBattleService.h"
#include "game/kit/HapticKit.h"
#include "game/homeland/LandDetail.h"
#include "game/kit/AudioController.h"
#include "game/survival/SceneCameraManager.h"
#include "game/app/GameOptions.h"
#include "game/arena/ArenaGame.h"
#include "game/arena/ArenaBattleReport.h"
#include "game/arena/ui/ArenaTemplates.h"
#include "game/kit/ui/CommonMsgDialog.h"
#include "ui/widgets/ButtonNode.h"
#include "proto/game/response.pb.h"

namespace {
ArenaBattleMainUI* g_current = nullptr;
namespace tw = engine::tween;
}  // namespace

// --- players and the top bar ---------------------------------------------------------------------

void ArenaPlayerScoreInfo::SetPlayer(const response::MatchPlayer& player) {
    headUrl = player.profile();
    // Escaped so that markup characters inside a name are shown as text and do not style the
    // label.
    userName = ArenaBattleReport::EscapeMarkup(player.name());
    score_ = "0";
}

void ArenaPlayerScoreInfo::SetBattleInfo(const response::BattleInfo& info) {
    headUrl = info.profile();
    userName = ArenaBattleReport::EscapeMarkup(info.name());
    score_ = std::to_string(info.totalscore());
}

void ArenaBattleMainPanel::SetPlayers(const response::ArenaBattleStartResp& resp) {
    selfInfo.SetPlayer(resp.self());
    otherInfo.SetPlayer(resp.other());
    selfScore = otherScore = 0;
    scoreSlider = 0.5f;
}

void ArenaBattleMainPanel::SetTimeLeft(int32_t seconds) { countDownText = TimeKit::TimeLeftFormat(seconds); }

// An event carries the new total of one team, so the other side keeps its stored score, and a team
// other than 0 or 1 changes neither. With an own score of 30 and a TotalScore of 120 the bar
// stands at 0.25. The result is clamped to [0, 1], and a TotalScore of 0 or less gives 0.5, which
// avoids the division.
void ArenaBattleMainPanel::OnScoreChange(const ArenaScoreChangeEvent& e) {
    if (e.Team == 0) selfScore = e.TeamScore;
    if (e.Team == 1) otherScore = e.TeamScore;
    // The player's end never reaches 0 while only the opponent scored.
    if (selfScore != 0)
        scoreSlider = e.TotalScore > 0 ? std::fmin(1.f, std::fmax(0.f, float(selfScore) / float(e.TotalScore))) : 0.5f;
    else
        scoreSlider = otherScore != 0 ? 0.01f : 0.5f;
    selfInfo.SetScore(selfScore);
    otherInfo.SetScore(otherScore);
}

// --- head labels -------------------------------------------------------------------------------

void ArenaNpcHeadInfo::Init(engine::Transform* follow, int32_t teamId) {
    follow_ = engine::Ref<engine::Transform>(follow);
    scoreText = "0";
    // Team 0 gets "blue" and team 1 "red"; the range test keeps any other id from indexing past
    // the table and leaves the colour empty.
    color = teamId >= 0 && teamId < int32_t(std::size(kTeamColors)) ? kTeamColors[teamId] : "";
    // Gives the label a first position, still in world space; LateUpdate replaces it with the
    // projected one.
    if (follow) screenPos = follow->Position();
}

void ArenaNpcHeadInfo::SetScore(int32_t score) {
    scoreText = std::to_string(score);
    // The text is already updated at this point, so a score arriving during a punch is still shown
    // and only the extra animation is dropped.
    if (punching_) return;
    punching_ = true;
    ++punches;
    // The label can be destroyed, by Unbind for one, while its punch is running, so the callback
    // holds a Ref and tests it before touching the flag.
    engine::Ref<ArenaNpcHeadInfo> self(this);
    tw::DOPunchScale(GetTransform(), engine::Vector3(0.2f, 0.2f, 0.2f), 0.2f, 10, 1.f)->OnKill([self] {
        if (self) self->punching_ = false;
    });
}

void ArenaNpcHeadInfo::LateUpdate() {
    // A label that is faded out, or whose athlete is gone, keeps its last position and costs no
    // projection.
    if (!follow_ || std::fabs(alpha) < 1e-4f) return;
    // Into the interface through the scene's world and interface cameras; without that rig, on
    // screen through the game camera; without either, at the followed point itself.
    auto* cameras = SceneCameraManager::Instance();
    if (cameras && cameras->worldCamera && cameras->uiCamera) screenPos = cameras->WorldToUi(follow_->Position());
    else if (auto* camera = engine::Camera::main()) screenPos = camera->WorldToScreenPoint(follow_->Position());
    else screenPos = follow_->Position();
}

// --- the screen --------------------------------------------------------------------------------

ArenaBattleMainUI* ArenaBattleMainUI::Current() { return g_current; }

void ArenaBattleMainUI::Awake() {
    g_current = this;
    auto* root = GetGameObject();
    auto make = [root](const char* name) {
        auto* go = engine::GameObject::Create(name, root->GetTransform());
        return engine::Ref<engine::GameObject>(go);
    };
    countDownImg = make("countDownImg");
    topRoot = make("topRoot");
    headInfoRoot = make("modelHeadInfoRoot");
    ui::AddButton(*root, "QuitButton", this, &ArenaBattleMainUI::Exit);
    ui::AddButton(*root, "SpeedButton", this, &ArenaBattleMainUI::OnButtonSpeedUp);
    // The rest position is read once, before any animation. Each countdown step starts from it and
    // returns to it, so a step that cuts off the previous one does not make the picture drift.
    countDownRest_ = countDownImg->GetTransform()->LocalPosition();
    countDownShown = false;
    rootShown = true;
    topShown = bottomShown = false;
}

void ArenaBattleMainUI::OnDestroy() {
    // The delegates added in Bind carry this pointer, so they have to be removed before the screen
    // goes away.
    Unbind();
    // Another screen may have put itself here in its own Awake; the comparison keeps the late
    // destruction of an old screen from clearing the newer one.
    if (g_current == this) g_current = nullptr;
}

void ArenaBattleMainUI::Init(const response::ArenaBattleStartResp& resp) {
    // A copy is kept because the players are written to the panel later, in ShowBattleHud, when
    // the caller's message may be gone.
    resp_ = std::make_shared<response::ArenaBattleStartResp>(resp);
    // A stored speed other than 2 is shown as x1, the same reading OnButtonSpeedUp uses.
    speedupText = "x" + std::to_string(GameOptions::Instance().BattleSpeed() == 2 ? 2 : 1);
}

void ArenaBattleMainUI::ShowCountdown(int32_t n) {
    if (n < 1) {
        countDownShown = false;
        return;
    }
    // Only 1 is the go step. Any higher number takes the count sound and the ready picture, so 3
    // would look the same as 2.
    AudioController::Instance().PlayOneShotSfx(n == 1 ? kStartSound : kCountSound, 1.f);
    HapticKit::Vibrate(20, HapticStyle::Light);
    countDownSprite = n == 1 ? "go" : "ready";
    countDownShown = true;
    // The shown state and sprite name are already set, so a missing picture costs only the pop
    // animation.
    if (!countDownImg) return;
    auto* t = countDownImg->GetTransform();
    t->SetLocalScale(engine::Vector3(1.5f, 1.5f, 1.5f));
    t->SetLocalPosition(countDownRest_ + engine::Vector3(0, 10, 0));
    tw::DOScale(t, engine::Vector3(1, 1, 1), 0.5f)->SetEase(tw::Ease::InBack);
    tw::DOLocalMove(t, countDownRest_, 0.5f)->SetEase(tw::Ease::InBack);
}

void ArenaBattleMainUI::ShowBattleHud() {
    topShown = true;
    if (topRoot) {
        auto* t = topRoot->GetTransform();
        // Only the height moves, to 0; x and z keep the values the bar has now.
        const auto p = t->LocalPosition();
        tw::DOLocalMove(t, engine::Vector3(p.x, 0, p.z), 0.2f)->SetEase(tw::Ease::OutBack);
    }
    // SetPlayers also zeroes both scores and centres the bar, so the HUD event belongs before the
    // first score event.
    if (resp_) panel.SetPlayers(*resp_);
    bottomShown = true;
}

void ArenaBattleMainUI::OnButtonSpeedUp() {
    // A toggle between two speeds: 2 becomes 1, and anything else becomes 2. The choice is stored
    // as an option as well as applied, and Init reads it back for the next battle's label.
    const int32_t speed = GameOptions::Instance().BattleSpeed() == 2 ? 1 : 2;
    GameOptions::Instance().SetBattleSpeed(speed);
    ArenaBattleService::SetTimeScale(speed);
    speedupText = "x" + std::to_string(speed);
}

void ArenaBattleMainUI::Exit() {
    CommonMsgContext context;
    context.Title = engine::Localization::Get(kQuitTitle);
    context.Message = engine::Localization::Get(kQuitMessage);
    context.ConfirmText = engine::Localization::Get("Confirm");
    context.CancelText = engine::Localization::Get("Cancel");
    // Captures nothing and looks the land up when it runs, so it does not depend on this screen
    // still existing at that moment.
    context.OnConfirm = [] {
        auto land = ArenaBattleService::LandData();
        if (land && land->BattleRunning) {
            // Cleared before the request goes out, so a second confirm finds no running battle and
            // sends no second finish.
            land->BattleRunning = false;
            ArenaBattleService::SetTimeScale(1);
            ArenaBattleService::SendFinishRequest(public_::ArenaFinshType_Exit);
        }
        // Runs even when no battle is in progress, and does not wait for the reply to the finish
        // request.
        ArenaBattleService::ExitBattle().Forget();
    };
    CommonMsgDialog::ShowMessage(std::move(context));
}

void ArenaBattleMainUI::Bind(ArenaGame& game) {
    // Binding twice, even to the same game, thereby leaves one set of handlers and one set of
    // labels.
    Unbind();
    game_ = &game;
    auto& flow = game.MatchFlow();
    flow.CountdownShown.Add(engine::Delegate<void(int32_t)>(this, &ArenaBattleMainUI::OnCountdown));
    flow.ClockShown.Add(engine::Delegate<void(int32_t)>(this, &ArenaBattleMainUI::OnClock));
    flow.HudShown.Add(engine::Delegate<void()>(this, &ArenaBattleMainUI::OnHud));
    game.ScoreKeeper().ScoreChanged.Add(engine::Delegate<void(const ArenaScoreChangeEvent&)>(this, &ArenaBattleMainUI::OnScore));
    if (auto resp = ArenaBattleService::StartResp()) Init(*resp);
    // The handlers are in place by now, so without the label template the screen still works, only
    // with no scores over the athletes.
    if (!ArenaTemplates::Load(ArenaTemplates::kHeadInfo)) return;
    for (const auto& [key, npc] : game.Roster().Npcs()) {
        auto* label = engine::Instantiate(ArenaTemplates::kHeadInfo, headInfoRoot ? headInfoRoot->GetTransform() : nullptr);
        auto* info = label->GetComponent<ArenaNpcHeadInfo>();
        // All labels come from the same template, so one without the component means the rest
        // would lack it too; the error is logged once and the loop ends.
        if (!info) {
            engine::Log::Error(std::string("arena battle: ") + ArenaTemplates::kHeadInfo + " has no ArenaNpcHeadInfo");
            engine::DestroyImmediate(label);
            return;
        }
        // An athlete without a character gets a label with nothing to follow: its score still
        // updates, but LateUpdate never moves it.
        info->Init(npc.Character ? npc.Character->GetTransform() : nullptr, npc.Side);
        headInfos[key] = engine::Ref<ArenaNpcHeadInfo>(info);
    }
}

void ArenaBattleMainUI::Unbind() {
    // Remove is given delegates rebuilt from the same object and method as in Bind, so the two
    // lists have to stay in step: a handler added there needs its counterpart here.
    if (game_) {
        auto& flow = game_->MatchFlow();
        flow.CountdownShown.Remove(engine::Delegate<void(int32_t)>(this, &ArenaBattleMainUI::OnCountdown));
        flow.ClockShown.Remove(engine::Delegate<void(int32_t)>(this, &ArenaBattleMainUI::OnClock));
        flow.HudShown.Remove(engine::Delegate<void()>(this, &ArenaBattleMainUI::OnHud));
        game_->ScoreKeeper().ScoreChanged.Remove(
            engine::Delegate<void(const ArenaScoreChangeEvent&)>(this, &ArenaBattleMainUI::OnScore));
        game_ = nullptr;
    }
    // A label that is already gone, for example together with its parent, has an empty Ref and is
    // skipped.
    for (auto& [key, info] : headInfos)
        if (info) engine::DestroyImmediate(info->GetGameObject());
    headInfos.Clear();
}

void ArenaBattleMainUI::OnScore(const ArenaScoreChangeEvent& e) {
    panel.OnScoreChange(e);
    // The panel is updated first and regardless, since an athlete may have no label.
    if (auto* info = headInfos.Find(e.NpcId); info && *info) (*info)->SetScore(e.NpcScore);
}
