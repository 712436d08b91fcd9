#pragma once
// The paged rank list of a tabbed rank dialog over one activity's ranking: the activity by its
// template, the own row (a placeholder from the player's profile when the reply has none or
// says the player is not ranked), the records of each reply as one page.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "game/activities/ActivityRankRecord.h"
#include "game/ranks/ui/RankControlPanel.h"

namespace engine {
class GameObject;
class Template;
class Transform;
}
class ActivityRankInfoItem;
template <class T>
class RankOsaPanel;
namespace google::protobuf {
template <class T>
class RepeatedPtrField;
}
namespace response {
class RankUserInfo;
}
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

    RankOsaPanel<ActivityRankRecord>* osaPanel = nullptr;
    engine::Ref<ActivityRankInfoItem> selfContent;
    engine::Ref<engine::GameObject> noMember;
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

    // Makes the list on the object `list` (rows of `row` in its child "Viewport"); false without them.
    bool BindList(engine::Transform* list, const engine::Template& row, float rowHeight);
    // The activity by its template; the list's slide-in; the own row marked.
    void OnInit();
    // The own row shown; the first selection asks for page 1.
    void OnSelect();
    void OnUnSelect() {}
    // A pull at the end asks the next page, unless that page is asked and not yet answered.
    void RefreshSign(float sign) override;
    bool AskNextPage();

protected:
    struct Deferred {};
    explicit ActivityRankBasePanel(Deferred) {}
    void Subscribe();
    void ShowSelf();
    // The own row from a reply: the server's record unless the code says the player is not
    // ranked or there is none, else a placeholder from the player's profile.
    void SetSelf(int32_t errorCode, const std::string& actId, const response::RankUserInfo* self);
    // `list` as page `page` of `pageCount`; an empty list or a page already loaded only ends the pull.
    void AppendRecords(const std::string& actId, const google::protobuf::RepeatedPtrField<response::RankUserInfo>& list,
                       int32_t page, int32_t pageCount);
    void SetNoMemberVisible(bool visible);
    void ShowItems() override;
    // A reply came: the page asked may be asked again.
    void Answered() { pendingPage_ = 0; }

private:
    int32_t pendingPage_ = 0;
    uint64_t subscription_ = 0;
    std::string subscribedEvent_;
};
