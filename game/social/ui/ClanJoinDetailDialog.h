#pragma once
// A clan before joining it: avatar, name and id, a details tab (members against the limit,
// language, join condition, introduction) and a members tab, with the join button while the
// player may join. Shows what the local group cache knows at once and redraws on the group
// service's full reply for the same clan.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/core/Ref.h"
#include "foundation/kit/WrappedEngineBehaviour.h"
#include "game/social/ui/ClanViewData.h"
#include "social/group/LocalGroup.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Text;
}
class ClanAvatarFrame;
class ClanMemberSamplePanel;
class TabButtonHub;

enum class ClanDetailTabType : int32_t { None = 0, Info = 1, Members = 2 };

class ClanDetailTabPanel : public WrappedEngineBehaviour {
public:
    engine::Ref<TabButtonHub> tabButtonHub;
    void Init();
    // The tab's content is shown, the others hidden; clan panels among them are shown or hidden.
    void SelectTab(ClanDetailTabType tab);
};

class ClanTabJoinDetailView : public WrappedEngineBehaviour {
public:
    engine::Ref<engine::ui::Text> member;
    engine::Ref<engine::ui::Text> language;
    engine::Ref<engine::ui::Text> condition;
    engine::Ref<engine::ui::Text> desc;

    void SetGroup(const Com::Vantor::SocialSdk::LocalGroup& group);
};

class ClanJoinDetailDialog : public Dialog<ClanDetailContext> {
public:
    static constexpr const char* kTemplate = "Dialog/ClanJoinDetailDialog";
    static constexpr int32_t kClanGroupType = 2;

    engine::Ref<ClanTabJoinDetailView> detailPanel;
    engine::Ref<ClanMemberSamplePanel> memberPanel;
    engine::Ref<engine::GameObject> joinBtn;
    engine::Ref<engine::ui::Text> nameText;
    engine::Ref<engine::ui::Text> idText;
    engine::Ref<ClanAvatarFrame> clanAvatar;
    engine::Ref<ClanDetailTabPanel> tabPanel;
    std::string groupId;
    std::shared_ptr<Com::Vantor::SocialSdk::LocalGroupFull> groupFull;

    // Builds the dialog's tree under `root`; RegisterTemplate registers it as kTemplate unless it is.
    static ClanJoinDetailDialog* Build(engine::GameObject& root);
    static void RegisterTemplate();

    ClanJoinDetailDialog();
    ~ClanJoinDetailDialog() override;
    void OnClickJoin();
    void InitTabs();
    void RefreshView();
    void OnDestroy() override;

protected:
    void Show() override;

private:
    void Subscribe(bool on);
    bool subscribed_ = false;
    engine::Delegate<void(const std::shared_ptr<Com::Vantor::SocialSdk::LocalGroupFull>&,
                          const std::optional<std::vector<Com::Vantor::SocialSdk::LocalGroupMember>>&)>
        onInfo_;
    engine::Delegate<void(const Com::Vantor::SocialSdk::LocalGroup&)> onJoined_;
    engine::Delegate<void(const std::optional<Com::Vantor::SocialSdk::LocalGroup>&)> onLeft_;
};
