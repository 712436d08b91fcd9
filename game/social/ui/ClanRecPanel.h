#pragma once
// Clans for a player without one: the recommended clans (rows rebuilt on every reply, in its
// order), a search among clans, refresh, create and auto-join. A tap opens the clan's detail
// dialog. Replies are heard only between Show and Hide.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "foundation/kit/WrappedEngineBehaviour.h"
#include "game/social/ui/ClanViewData.h"
#include "social/group/LocalGroup.h"

namespace engine::ui {
class Text;
}
namespace ws_proto {
class GeneralMsgData;
}
class ClanAvatarFrame;
class SearchBar;

class GroupRecItem : public WrappedEngineBehaviour {
public:
    engine::Ref<ClanAvatarFrame> icon;
    engine::Ref<engine::ui::Text> nameText;
    engine::Ref<engine::ui::Text> memberCountText;
    std::function<void()> ClickAction;

    static constexpr const char* kTemplate = "Clan/GroupRecItem";
    static void RegisterTemplate();
    void SetGroup(const Com::Vantor::SocialSdk::LocalGroup& group);
    void OnClickItem();
};

class GroupRecPanel : public ClanPanelBase {
public:
    engine::Ref<engine::GameObject> recTeamParent;
    engine::Template recItemPrefab;
    engine::Ref<engine::GameObject> noResult;

    virtual void RequestGroups() = 0;
    // Rows rebuilt from scratch; none: `noResult` shown.
    virtual void ShowGroups(const std::vector<Com::Vantor::SocialSdk::LocalGroup>& groups);
    virtual void OnClickItem(const Com::Vantor::SocialSdk::LocalGroup& group) = 0;
    // The rows shown now, in order.
    std::vector<GroupRecItem*> Rows() const;

    // Clears the list, then asks for groups.
    void Refresh() override;
};

class ClanRecPanel : public GroupRecPanel {
public:
    static constexpr const char* kAutoJoinEvent = "social.group.auto.join";
    static constexpr int32_t kAutoJoinFailed = 354;
    static constexpr int32_t kClanSearch = 2;
    static constexpr const char* kCreateDialog = "ClanCreateDialog";
    static constexpr const char* kDetailDialog = "ClanJoinDetailDialog";

    engine::Ref<SearchBar> searchBar;
    engine::Ref<engine::GameObject> loadingObj;

    // Builds the panel (search bar, rows, no-result and loading objects) under `root` and
    // initialises it.
    static ClanRecPanel* Build(engine::GameObject& root);

    ~ClanRecPanel() override;
    void Init() override;
    void Refresh() override;
    void RequestGroups() override;
    void ShowGroups(const std::vector<Com::Vantor::SocialSdk::LocalGroup>& groups) override;
    void OnClickItem(const Com::Vantor::SocialSdk::LocalGroup& group) override;
    void OnShown() override;
    void OnHidden() override;

    void OnClickRefresh() { ClearSearch(); }
    void OnClickCreate();
    void OnClickAutoJoin();
    // The bar's search: clans by name.
    void SearchByName(const std::string& text);
    void OnSearchResult(int32_t kind, const std::vector<Com::Vantor::SocialSdk::LocalGroup>& groups);
    // The bar emptied after a search: the bar cleared and the recommendations again.
    void ClearSearch();
    void OnAutoJoinReply(const ws_proto::GeneralMsgData& reply);

private:
    void Listen(bool on);
    bool listening_ = false;
    uint64_t autoJoinSubscription_ = 0;
    engine::Delegate<void(const std::vector<Com::Vantor::SocialSdk::LocalGroup>&)> onRecommend_;
    engine::Delegate<void(int32_t, const std::vector<Com::Vantor::SocialSdk::LocalGroup>&)> onSearch_;
};

// The clan hall seen from outside: the recommendation panel shown and hidden with it.
class ClanHallOutside : public ClanPanelBase {
public:
    engine::Ref<ClanRecPanel> clanRecPanel;
    void Refresh() override;
    void OnHide() override;
    void OnClickCreate();
};
