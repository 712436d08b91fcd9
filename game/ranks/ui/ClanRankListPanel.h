#pragma once
// The clan rank family: the paged clan list ("prosperity.group.rank" unless a derived panel names
// another event), its row and the widgets a row's object may carry beside it.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/ranks/ui/RankControlPanel.h"
#include "game/ranks/ui/RankListItem.h"
#include "proto/public/public.pb.h"
#include "proto/social_proto_msg.pb.h"

namespace engine::ui {
class Image;
struct Sprite;
class Text;
}  // namespace engine::ui
class ClanAvatarFrame;
class GroupRankItem;
template <class T>
class RankOsaPanel;

// A component beside a clan row, told each time the row shows a record.
class IGroupRankItemWidget {
public:
    virtual ~IGroupRankItemWidget() = default;
    // A widget that shows nothing of the record keeps the default.
    virtual void OnGroupShown(GroupRankItem&, const public_::GroupDetailInfo&) {}
};

enum class CountTextMode : int32_t;

class GroupRankItem : public RankListItem<public_::GroupDetailInfo> {
public:
    static constexpr const char* kDetailDialog = "ClanJoinDetailDialog";
    engine::Ref<engine::ui::Text> rankText, scoreText, clanName, memberNumText;
    engine::Ref<ClanAvatarFrame> clanIcon;
    engine::Ref<engine::ui::Image> rankIcon;
    std::array<std::shared_ptr<engine::ui::Sprite>, 3> rankSprites;
    CountTextMode scoreDisplayMode{};
    bool IsSelf = false;
    social_sdk_ws::GroupInfo group;

    void ShowData(const public_::GroupDetailInfo& record);
    // The row's clan in the clan detail dialog, as a toast (the self row too).
    void OnClick();

protected:
    void SetData(const public_::GroupDetailInfo& record) override { ShowData(record); }
};

class ClanRankListPanel : public RankControlPanel<public_::GroupDetailInfo> {
public:
    ClanRankListPanel();
    ~ClanRankListPanel() override;
    ClanRankListPanel(const ClanRankListPanel&) = delete;
    ClanRankListPanel& operator=(const ClanRankListPanel&) = delete;

    RankOsaPanel<public_::GroupDetailInfo>* osaPanel = nullptr;
    // Makes the list on the object `list` (rows of `row` in its child "Viewport"); false without them.
    bool BindList(engine::Transform* list, const engine::Template& row, float rowHeight);
    // The self row, set when the view is authored; shown only after a reply gave the own clan.
    engine::Ref<GroupRankItem> selfItem;
    std::optional<public_::GroupDetailInfo> selfGroup;
    engine::Ref<engine::GameObject> noMember;  // shown while no page was ever appended
    bool noMemberVisible = false;
    bool showing = false;

    std::string GetEventName() const override { return "prosperity.group.rank"; }
    ws_proto::Req BuildPageRequest() override;
    // Refreshes the self row; the first call asks for page 1.
    void Init();
    void SetShowing(bool show);
    void OnRankResp(const ws_proto::GeneralMsgData& message);

protected:
    struct Deferred {};
    // For panels of another event: they call Subscribe from their own constructor.
    explicit ClanRankListPanel(Deferred) {}
    void Subscribe();
    void RefreshSelfItem();
    void ShowItems() override;
    void SetNoMemberVisible(bool visible);

private:
    bool initialised_ = false;
    uint64_t subscription_ = 0;
    std::string subscribedEvent_;
};
