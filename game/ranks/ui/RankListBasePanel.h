#pragma once
// The player rank family: the paged player list ("prosperity.rank", "prosperity.stage.rank" or a
// derived panel's event) with a self row made from the row template under selfContent, shown
// only after a reply gave the player's own record and while the panel is shown. An empty or
// repeated reply ends the pull and changes no page.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/ranks/ui/RankControlPanel.h"
#include "game/ranks/ui/RankListItem.h"
#include "proto/game/response.pb.h"

namespace engine::ui {
class Image;
struct Sprite;
class Text;
}  // namespace engine::ui
class PlayerHeadItem;
class StageDisplayItem;
class TabButtonHub;
template <class T>
class RankOsaPanel;

using RankUserInfoOsa = RankOsaPanel<response::RankUserInfo>;

class PlayerRankItem : public RankListItem<response::RankUserInfo> {
public:
    engine::Ref<engine::ui::Text> rankText, scoreText, playerName;
    engine::Ref<PlayerHeadItem> playerIcon;
    std::array<std::shared_ptr<engine::ui::Sprite>, 3> rankSprites;
    engine::Ref<engine::ui::Image> rankIcon;
    engine::Ref<StageDisplayItem> displayItem;
    engine::Ref<engine::ui::Image> bg, sourceBgIcon;
    // By row kind: 0 an ordinary row, 1 the self row; one entry serves both.
    std::vector<std::shared_ptr<engine::ui::Sprite>> bgSprite, sourceBgSprite;
    std::string userId;
    bool IsSelf = false;

    void ShowData(const response::RankUserInfo& info);
    // The player's information, as a toast.
    void OnClick();

protected:
    void SetData(const response::RankUserInfo& info) override { ShowData(info); }
};

class RankListBasePanel : public RankControlPanel<response::RankUserInfo> {
public:
    RankListBasePanel();
    ~RankListBasePanel() override;
    RankListBasePanel(const RankListBasePanel&) = delete;
    RankListBasePanel& operator=(const RankListBasePanel&) = delete;

    RankUserInfoOsa* osaPanel = nullptr;
    // Makes the list on the object `list` (rows of `row` in its child "Viewport"); false without them.
    bool BindList(engine::Transform* list, const engine::Template& row, float rowHeight);
    engine::Template itemTemplate;  // PlayerRankItem: the self row's copy
    engine::Ref<engine::GameObject> noMember;
    engine::Ref<engine::Transform> selfContent;
    engine::Ref<PlayerRankItem> selfItem;
    std::optional<response::RankUserInfo> selfInfo;
    bool showing = false;
    bool noMemberVisible = false;

    ws_proto::Req BuildPageRequest() override;
    // Refreshes the self row; the first call sets up the slide-in and asks for page 1.
    virtual void Init();
    virtual void OnRankResp(const ws_proto::GeneralMsgData& message);
    void SetShowing(bool show);
    void SetNoMemberVisible(bool visible);
    void ShowItems() override;

protected:
    // Derived panels call it from their own constructor, once GetEventName answers theirs.
    void Subscribe();
    void RefreshSelfItem();
    bool initialised = false;

private:
    uint64_t subscription_ = 0;
    std::string subscribedEvent_;
};

class PlayerRankListPanel : public RankListBasePanel {
public:
    PlayerRankListPanel() { Subscribe(); }
    std::string GetEventName() const override { return "prosperity.rank"; }
};

class PlayerStageRankListPanel : public RankListBasePanel {
public:
    PlayerStageRankListPanel() { Subscribe(); }
    std::string GetEventName() const override { return "prosperity.stage.rank"; }
};

class ClanRankListPanel;
class GroupRankItem;

// The tab bar holding the prosperity dialog's rank lists: players by prosperity, players by
// stage, clans. Each page asks for its first page when first shown and shows its self row while
// shown.
class ProsperityRankTabsPanel {
public:
    static constexpr const char* kPlayerRow = "Rank/PlayerRankItem";
    static constexpr const char* kClanRow = "Rank/GroupRankItem";
    static constexpr float kRowHeight = 160;

    engine::Ref<TabButtonHub> tabButtonHub;
    std::unique_ptr<PlayerRankListPanel> playerPanel;
    std::unique_ptr<PlayerStageRankListPanel> stagePanel;
    std::unique_ptr<ClanRankListPanel> clanPanel;

    ProsperityRankTabsPanel();
    ~ProsperityRankTabsPanel();
    ProsperityRankTabsPanel(const ProsperityRankTabsPanel&) = delete;
    ProsperityRankTabsPanel& operator=(const ProsperityRankTabsPanel&) = delete;

    // The rows of the lists (a tap shows the player's or the clan's details).
    static void RegisterRowTemplates();
    // The tab bar ("Tabs/<page>") and its pages ("Pages/<page>": "List", "NoMember", "Self")
    // under `root`, each page bound to its panel.
    void Build(engine::GameObject& root);
    // The bar initialised, tab 0 selected.
    void Show();
    // The shown page left (its self row hidden) and the bar hidden.
    void Hide();

private:
    engine::Ref<engine::GameObject> root_;
};
