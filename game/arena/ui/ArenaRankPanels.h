#pragma once
// The arena's rank lists: the season list of the player's stage ("arena.stage.rank"), the world
// player list ("arena.rank") and the world clan list ("arena.guide.rank"), each subscribed to
// its event while it lives. Every reply also goes to the hub's listener for the own row.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/arena/ui/ArenaStageItem.h"
#include "game/ranks/ui/ClanRankListPanel.h"
#include "game/ranks/ui/RankControlPanel.h"
#include "game/ranks/ui/RankListBasePanel.h"
#include "proto/game/response.pb.h"
#include "proto/public/public.pb.h"

namespace engine::ui {
class Text;
}
class RewardDisplayItem;
class TabButtonHub;
template <class T>
class UiItemPool;

// One player row: rank badge, escaped name (peers' names go into rich text), the clan part only
// when socialGroupInfo decodes to a clan, the stage badge on the world list.
struct ArenaRankPlayerRow {
    int32_t Rank = 0;
    std::string Name;
    bool ClanShown = false;
    std::string ClanName, ClanFace;
    bool StageShown = false;
    int32_t Score = 0;
    std::string ScoreText;
    static ArenaRankPlayerRow Of(const response::RankUserInfo& record, bool isGlobalRank);
};

class ArenaRankBasePanel : public RankListBasePanel {
public:
    using RankRespListener = std::function<void(const response::GameplayRankResp*)>;

    ws_proto::Req BuildPageRequest() override;
    // The listener hears the last reply (none before the first); then the base Init.
    void Init() override;
    virtual void Reload();
    void OnRankResp(const ws_proto::GeneralMsgData& message) override;
    void SetRankRespListener(RankRespListener listener) { onRankResp = std::move(listener); }

    std::optional<response::GameplayRankResp> lastResp;

protected:
    RankRespListener onRankResp;
};

// The season list's header: the player's season score on the stage badge, the stage's name
// and its period rewards.
class SeasonRankBasicInfo {
public:
    SeasonRankBasicInfo();
    ~SeasonRankBasicInfo();
    SeasonRankBasicInfo(const SeasonRankBasicInfo&) = delete;
    SeasonRankBasicInfo& operator=(const SeasonRankBasicInfo&) = delete;

    ArenaStageItem stageItem;
    engine::Template rewardDisplayItem;  // RewardDisplayItem
    engine::Ref<engine::Transform> rewardParent;
    engine::Ref<engine::ui::Text> stageName;

    void Refresh();
    void ShowRewards(const std::vector<public_::Item>& items);
    std::vector<RewardDisplayItem*> Rewards() const;

private:
    std::unique_ptr<UiItemPool<RewardDisplayItem>> rewardPool_;
};

class ArenaSeasonRankPanel : public ArenaRankBasePanel {
public:
    ArenaSeasonRankPanel() { Subscribe(); }
    std::string GetEventName() const override { return "arena.stage.rank"; }
    void Init() override;
    void Reload() override;

    SeasonRankBasicInfo basicInfo;
};

class ArenaWorldRankPanel : public ArenaRankBasePanel {
public:
    ArenaWorldRankPanel() { Subscribe(); }
    std::string GetEventName() const override { return "arena.rank"; }
};

// The clan list: sid = the last period; replies handled as every clan list's.
class ArenaWorldGuildRankPanel : public ClanRankListPanel {
public:
    ArenaWorldGuildRankPanel() : ClanRankListPanel(Deferred{}) { Subscribe(); }
    std::string GetEventName() const override { return "arena.guide.rank"; }
    ws_proto::Req BuildPageRequest() override;
    virtual void Reload();
};

// The world tab's two lists (players, clans) under their own tab bar; reloads only while shown.
class ArenaWorldRankTabsPanel {
public:
    engine::Ref<TabButtonHub> tabButtonHub;
    ArenaWorldRankPanel worldRankPlayerPanel;
    ArenaWorldGuildRankPanel worldGuildRankPanel;
    bool isShown = false;

    void Init();
    // Tab 0 selected, button and page.
    void Show();
    void Hide() { isShown = false; }
    void Reload();
    void SetRankRespListener(ArenaRankBasePanel::RankRespListener listener) {
        worldRankPlayerPanel.SetRankRespListener(std::move(listener));
    }
    // The layout's bindings: selecting page 0 starts and shows the player list, page 1 the clan
    // list; leaving a page hides its self row.
    void BindContents();
};
