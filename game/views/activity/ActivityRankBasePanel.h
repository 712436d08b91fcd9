#pragma once
// The paged rank list of a tabbed rank dialog over one activity's ranking: the activity by its
// template, the own row (a placeholder from the player's profile when the reply has none or
// says the player is not ranked), the records of each reply as one page.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "game/classes1/activities/ActivityRankRecord.h"
#include "game/views/ranks/RankControlPanel.h"

class ActivityRankInfoItem;
namespace Core::Model::Activity {
struct LocalActivityData;
}

class ActivityRankBasePanel : public RankControlPanel<ActivityRankRecord> {
public:
    // The reply's code for a player who is not on the ranking.
    static constexpr int32_t kNotRanked = 364;

    ActivityRankBasePanel();
    ~ActivityRankBasePanel() override;
    ActivityRankBasePanel(const ActivityRankBasePanel&) = delete;
    ActivityRankBasePanel& operator=(const ActivityRankBasePanel&) = delete;

    engine::Ref<ActivityRankInfoItem> selfContent;
    std::optional<ActivityRankRecord> selfRecord;
    std::shared_ptr<Core::Model::Activity::LocalActivityData> activityRecord;
    bool noMemberVisible = false;
    bool requested = false;

    std::string GetEventName() const override { return "activity.rank"; }
    virtual int32_t GetActivityType() const { return 0; }
    virtual int32_t GetScoreItemKey() const { return 0; }
    // season = the activity's period, actId its id.
    ws_proto::Req BuildPageRequest() override;
    virtual void OnRankResp(const ws_proto::GeneralMsgData& message);

    void OnInit();
    // The own row shown; the first selection asks for page 1.
    void OnSelect();
    void OnUnSelect() {}

protected:
    struct Deferred {};
    explicit ActivityRankBasePanel(Deferred) {}
    void Subscribe();
    void ShowSelf();

private:
    uint64_t subscription_ = 0;
    std::string subscribedEvent_;
};
