#pragma once
// The arena hub (ArenaRankDialog) and the season end (ArenaSeasonEndDialog). The hub hides the
// home screen's main interface while open, claims a waiting season reward once per trigger
// (one claim in flight), shows the win streak, the fight button while the season is active and
// the player's own row from the rank replies; the claim's reply opens the season end, which
// shows the final badge, reveals the rewards one by one and turns the badge into the new stage.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "game/arena/ui/ArenaRankPanels.h"
#include "game/arena/ui/ArenaRankPlayerItem.h"
#include "game/arena/ui/ArenaStageItem.h"
#include "proto/game/response.pb.h"
#include "ui/dialogs/Dialog.h"

namespace Core::Model::Arena {
struct ArenaInfo;
}

class ArenaTicketDisplayItem;
class RewardDisplayItem;
class ArenaCareerView;
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

enum class ArenaRankTab : int32_t { ArenaSeason = 0, ArenaWorld = 1 };

class ArenaSeasonEndContext : public DialogContext {
public:
    response::ArenaPeriodClaimResp Claim;
};

class ArenaRankDialog : public Dialog<DialogContext> {
public:
    static constexpr const char* kStreakText = "label_arena_win_streak_score";
    // The rows of the packaged lists (in the hub's file).
    static constexpr const char* kPlayerRow = "Arena/ArenaRankPlayerRow";
    static constexpr const char* kWorldPlayerRow = "Arena/ArenaRankWorldPlayerRow";  // with the stage badge
    static constexpr const char* kClanRow = "Arena/ArenaRankClanRow";
    static constexpr float kRowHeight = 120;

    void Awake() override;
    void OnDestroy() override;
    void Close() override;
    void OnBack() { Close(); }
    // The tab bar, when authored, selects the button and page of the tab.
    void SelectTab(ArenaRankTab tab);
    void ShowSelfRow(const response::GameplayRankResp* reply);
    void OnArenaSync(const ws_proto::GeneralMsgData& message);
    void OnPeriodClaim(const ws_proto::GeneralMsgData& message);
    void OnRewardStateChanged(int32_t state);
    // The stage reward browser, stacked.
    void OnStageRewardClick();
    // The rules, as a toast.
    void OnGuideClick();
    // The opponents, as a toast; the line-up, stacked; the battle log, as a toast.
    void OnGotoSelectEnemyClick();
    void OnGotoFormationClick();
    void ClickFightReport();

    ArenaSeasonRankPanel seasonPanel;
    ArenaWorldRankTabsPanel worldPanel;
    ArenaRankTab currentTab = ArenaRankTab::ArenaSeason;
    bool startBtnShown = false;
    bool winStreakShown = false;
    std::string tipsText;
    bool selfRowShown = false;
    response::RankUserInfo selfRow;
    engine::Ref<ArenaRankPlayerItem> selfContent;  // the own row, when authored
    engine::Ref<TabButtonHub> tabButtonHub;
    engine::Ref<engine::GameObject> redDot;  // the battle log's dot, when authored
    // The fight button's object, the win-streak tip and its label, when authored.
    engine::Ref<engine::GameObject> startBtn;
    engine::Ref<engine::GameObject> winStreakTips;
    engine::Ref<engine::ui::Text> tipsLabel;
    engine::Ref<ArenaTicketDisplayItem> arenaTicketDisplayItem;
    engine::Ref<ArenaCareerView> arenaCareer;
    int32_t careerType = 0;
    int64_t careerEnd = 0;

protected:
    void Show() override;

private:
    // The authored tab bar's buttons select their tabs; its pages start the lists they hold
    // ("List/Viewport" under the season page and under the world page's player and clan pages).
    void BindPages();
    void InitPanels();
    void RefreshHeader();
    static void SetMainUiHidden(bool hidden);
    std::shared_ptr<::Core::Model::Arena::ArenaInfo> info_;
    uint64_t syncSub_ = 0, claimSub_ = 0;
    bool redDotBound_ = false;  // unbound by flag: the badge may be destroyed before the hub
    bool pagesBound_ = false;
};

class ArenaSeasonEndDialog : public Dialog<ArenaSeasonEndContext> {
public:
    static constexpr const char* kRewardSound = "SFX_Chest_Open_Plain_1";

    void Close() override;
    void OnDestroy() override;
    // The continue prompt's button: closes the dialog once the show has ended.
    void OnContinueClick();

    engine::Ref<engine::GameObject> continueObj;
    engine::Ref<engine::ui::Button> continueButton;
    engine::Ref<engine::Transform> rewardContent;  // the reward items' parent
    // The reward items made for the show, in the rewards' order.
    std::vector<engine::Ref<RewardDisplayItem>> items;
    ArenaScoreChange change;
    std::vector<public_::Item> rewards;
    ArenaStageItem stageItem;
    int32_t revealed = 0;        // rewards shown so far
    bool swapped = false;        // the badge shows the new stage
    bool continueClickable = false;
    // Game time of each reveal and of the swap (for the views' timeline).
    std::vector<double> revealTimes;
    double swapTime = -1;

protected:
    void Show() override;

private:
    engine::Task<void> PlayShow(engine::CancellationToken token);
    void SetContinueClickable(bool clickable);
    void MakeRewardItems();
    void RevealReward(size_t index);
    std::optional<engine::CancellationTokenSource> sequence_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
