#pragma once
// The arena's rank lists: the season list of the player's stage ("arena.stage.rank"), the world
// player list ("arena.rank") and the world clan list ("arena.guide.rank"), each subscribed to
// its event while it lives. Every reply also goes to the hub's listener for the own row.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/views/ranks/RankControlPanel.h"
#include "proto/game/response.pb.h"
#include "proto/public/public.pb.h"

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

class ArenaRankBasePanel : public RankControlPanel<response::RankUserInfo> {
public:
    using RankRespListener = std::function<void(const response::GameplayRankResp*)>;

    ArenaRankBasePanel();
    ~ArenaRankBasePanel() override;

    ws_proto::Req BuildPageRequest() override;
    // The listener hears the last reply (none before the first); the first call asks for page 1.
    virtual void Init();
    virtual void Reload();
    virtual void OnRankResp(const ws_proto::GeneralMsgData& message);
    void SetRankRespListener(RankRespListener listener) { onRankResp = std::move(listener); }
    void SetShowing(bool show) { showing = show; }

    // The empty marker (shown when no page was ever appended).
    bool noMemberVisible = false;
    bool showing = false;
    std::optional<response::GameplayRankResp> lastResp;

protected:
    void Subscribe();
    RankRespListener onRankResp;
    bool initialised = false;
    uint64_t subscription = 0;
    std::string subscribedEvent;
};

class ArenaSeasonRankPanel : public ArenaRankBasePanel {
public:
    ArenaSeasonRankPanel() { Subscribe(); }
    std::string GetEventName() const override { return "arena.stage.rank"; }
};

class ArenaWorldRankPanel : public ArenaRankBasePanel {
public:
    ArenaWorldRankPanel() { Subscribe(); }
    std::string GetEventName() const override { return "arena.rank"; }
};

// The clan list: sid = the last period; an empty or repeated reply ends the pull.
class ArenaWorldGuildRankPanel : public RankControlPanel<public_::GroupDetailInfo> {
public:
    ArenaWorldGuildRankPanel();
    ~ArenaWorldGuildRankPanel() override;
    std::string GetEventName() const override { return "arena.guide.rank"; }
    ws_proto::Req BuildPageRequest() override;
    void Init();
    void Reload();
    void OnRankResp(const ws_proto::GeneralMsgData& message);
    bool noMemberVisible = false;

private:
    bool initialised = false;
    uint64_t subscription = 0;
};
