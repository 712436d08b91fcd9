#pragma once
// The clan order's rankings: the list between clans ("guild.order.rank", for the period of the
// member-ranking activity) and the clan-order details of the shared rank rows.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "game/activities/ui/ActivityRankInfoItem.h"
#include "game/activities/ui/ActivityRankBasePanel.h"
#include "game/ranks/ui/ClanRankListPanel.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
class TabButtonHub;

// The ranking of the player's fellow members by clan tokens.
class ClanOrderPlayerRankListPanel : public ActivityRankBasePanel {
public:
    int32_t GetActivityType() const override { return 10; }
    int32_t GetScoreItemKey() const override { return 704; }
};

class ClanOrderClanRankListPanel : public ClanRankListPanel {
public:
    // The member-ranking activity's template.
    static constexpr int32_t kRankActivityType = 10;

    ClanOrderClanRankListPanel() : ClanRankListPanel(Deferred{}) { Subscribe(); }
    std::string GetEventName() const override { return "guild.order.rank"; }
    // sid = the member-ranking activity's period (0 without one).
    ws_proto::Req BuildPageRequest() override;
};

// The ranking tab of the clan order dialog: two sub-tabs (between clans, within the own clan)
// and the time left of the ranking period, counted only while the tab is selected.
class ClanOrderRankView : public engine::Behaviour {
public:
    static constexpr const char* kCountDownKey = "ClanOrderRankViewCountDown";
    static constexpr const char* kClanRowTemplate = "ClanOrder/ClanRankRow";
    static constexpr const char* kMemberRowTemplate = "ClanOrder/MemberRankRow";

    engine::Ref<TabButtonHub> tabButtonHub;
    engine::Ref<engine::ui::Text> countDown;
    std::shared_ptr<Core::Model::Activity::LocalActivityData> rankActivity;
    // The sub-tabs' lists, made by Build.
    std::unique_ptr<ClanOrderClanRankListPanel> clanPanel;
    std::unique_ptr<ClanOrderPlayerRankListPanel> playerPanel;

    // The tab under `root`: the countdown, the sub-tab buttons and their two lists, each row with
    // its clan-order widget.
    static ClanOrderRankView* Build(engine::GameObject& root);
    static void RegisterRowTemplates();

    void Init();
    void OnSelect();
    void OnUnSelect();
    void OnTick(int32_t secondsLeft);

private:
    void StartCountdown();
};

// Beside a clan row: the clan token's score icon and the row's reward box.
class ClanOrderClanRankWidget : public engine::Behaviour, public IGroupRankItemWidget {
public:
    static constexpr int32_t kClanTokenKey = 704;

    engine::Ref<engine::ui::Image> rewardImage, scoreImage;
    engine::Vector2 tipsDiff{0, 1};
    // The row's rewards with boxes expanded.
    std::vector<public_::Item> rewards;

    void OnGroupShown(GroupRankItem& row, const public_::GroupDetailInfo& record) override;
    // The reward image's tap (bound on the first row shown): `rewards` in the treasure-box preview
    // at `rewardImage`; a box whose contents are unknown shows nothing, warned.
    void OnClickBoxBtn();

private:
    void BindBoxTap();
    void ShowRewardIcon(const public_::GroupDetailInfo& record);
    bool boxTapBound_ = false;
};

// Beside a member row: the member's role in the player's clan.
class ClanOrderPlayerRankWidget : public engine::Behaviour, public IRankRowWidget {
public:
    engine::Ref<engine::ui::Text> roleText;

    void OnRankItemShown(ActivityRankInfoItem* row, const ActivityRankRecord& record) override;
};
