/*
 * Builds and drives a ranking screen with three tabs. Build creates the objects, binds each panel
 * to its list and wires the tabs: selecting one calls the panel's SetShowing and then Init, which
 * sends the first page request, and a released pull can ask for the next. Replies arrive through
 * the message router in OnRankResp, which updates the player's own row, appends the page to Items
 * and passes Items to the list. The tab and pull callbacks hold raw pointers to panels owned by
 * ProsperityRankTabsPanel, so the panels have to live as long as those callbacks can run.
 */
#include "game/ranks/ui/RankListBasePanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/list/PullToRefresh.h"
#include "game/prosperity/ProsperityLookup.h"
#include "game/kit/ui/StageDisplay.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/EventRequestFactory.h"
#include "game/arena/ArenaBattleReport.h"
#include "game/kit/ui/PlayerHeadItem.h"
#include "game/kit/ui/StageDisplayItem.h"
#include "game/kit/ui/SocialWidgets.h"
#include "game/kit/ui/TabButtonHub.h"
#include "game/ranks/ui/ClanRankListPanel.h"
#include "game/ranks/ui/RankOsaPanel.h"
#include "game/social/ui/PlayerInfoPanel.h"
#include "game/social/ui/PlayerView.h"
#include "game/kit/StackDecoded.h"
#include "model/Component.h"
#include "model/Shop.h"
#include "proto/game/request.pb.h"
#include "foundation/kit/EngineKit.h"
#include "ui/dialogs/DialogUtil.h"
#include "ui/widgets/ButtonNode.h"

namespace {
// Calls SetActive only when the state changes, and accepts an empty reference.
template <class T>
void Show(const engine::Ref<T>& c, bool on) {
    if (auto* p = c.Get())
        if (p->GetGameObject()->ActiveSelf() != on) p->GetGameObject()->SetActive(on);
}

// Entry k, the last one past the end, none from an empty list.
std::shared_ptr<engine::ui::Sprite> Pick(const std::vector<std::shared_ptr<engine::ui::Sprite>>& list, size_t k) {
    // The empty test has to come first, since size() - 1 would wrap round to a huge index. With a
    // single sprite, k = 1 gives entry 0, so the own row falls back to the common background.
    return list.empty() ? nullptr : list[std::min(k, list.size() - 1)];
}
}  // namespace

// ---- PlayerRankItem ----

void PlayerRankItem::ShowData(const response::RankUserInfo& info) {
    // Kept for OnClick, which opens the info dialog from this id alone.
    userId = info.userid();
    const auto badge = RankBadge::Apply(info.rank(), int32_t(rankSprites.size()));
    Show(rankIcon, badge.showImage);
    // A negative spriteIndex means there is no sprite to read, so the array is left alone.
    if (auto* icon = rankIcon.Get(); icon && badge.spriteIndex >= 0) icon->sprite = rankSprites[size_t(badge.spriteIndex)];
    Show(rankText, badge.showText);
    if (auto* t = rankText.Get(); t && badge.showText) t->text = badge.text;
    // Peers' names go into rich text.
    if (auto* t = playerName.Get()) ArenaBattleReport::EscapeMarkupInto(t->text, info.nickname());
    if (auto* head = playerIcon.Get()) head->SetHeadUrl(info.faceurl());
    if (auto* t = scoreText.Get()) t->text = std::to_string(info.score());
    if (auto* stage = displayItem.Get()) {
        const auto config = ProsperityLookup::GetConfig();
        const auto* found = ProsperityLookup::GetStage(info.score());
        // The aliasing constructor points at the stage but shares ownership of the whole config,
        // so the config object lives as long as any copy of this pointer. A score without a stage
        // passes null.
        stage->SetStage(found ? std::shared_ptr<const StageDisplay::StageCfg>(config, found) : nullptr);
    }
    // Entry 1 of both background lists is for the player's own row and entry 0 for the others, so
    // IsSelf has to be set before ShowData runs.
    const size_t k = IsSelf ? 1 : 0;
    if (auto* image = bg.Get()) image->sprite = Pick(bgSprite, k);
    if (auto* image = sourceBgIcon.Get()) image->sprite = Pick(sourceBgSprite, k);
}

void PlayerRankItem::OnClick() {
    auto context = std::make_shared<PlayerInfoContext>();
    context->UserId = userId;
    DialogUtil::ShowDialog<DialogBase>(context, DialogShowOption::kToast, PlayerView::kInfoDialog);
}

// ---- RankListBasePanel ----

RankListBasePanel::RankListBasePanel() = default;

RankListBasePanel::~RankListBasePanel() {
    // A zero subscription means Subscribe was never called. Otherwise the callback, which captures
    // this panel, has to go before the panel does.
    if (subscription_) GameMessageRouter::Instance().Unsubscribe(subscribedEvent_, subscription_);
}

// The base constructor does not call this, because the virtual GetEventName would not reach a
// derived class's name from there. The name is stored for the destructor, which has the same
// limit.
void RankListBasePanel::Subscribe() {
    subscribedEvent_ = GetEventName();
    subscription_ = GameMessageRouter::Instance().Subscribe(
        subscribedEvent_, [this](const ws_proto::GeneralMsgData& message) { OnRankResp(message); });
}

ws_proto::Req RankListBasePanel::BuildPageRequest() {
    request::ProsperityRankReq req;
    // NextPage moves only when a page is appended, so asking again after a failed reply requests
    // the same page.
    req.set_page(NextPage);
    return EventRequestFactory::Create(GetEventName(), &req);
}

void RankListBasePanel::Init() {
    RefreshSelfItem();
    // Init runs each time the tab is selected. Coming back refreshes the own row but keeps the
    // loaded pages and sends nothing.
    if (initialised) return;
    initialised = true;
    if (osaPanel) osaPanel->SetupListAnim(-1);
    // After a failed first reply this is not repeated; NextPage and PageCount are still 1, so a
    // pull can ask for page 1 again.
    RequestNextPage();
}

void RankListBasePanel::SetShowing(bool show) {
    // Set before Init is called, because RefreshSelfItem does nothing while the panel is not
    // showing.
    showing = show;
    Show(selfItem, show);
}

void RankListBasePanel::SetNoMemberVisible(bool visible) {
    noMemberVisible = visible;
    if (auto* go = noMember.Get()) go->SetActive(visible);
}

void RankListBasePanel::ShowItems() {
    // Hands over all pages loaded so far, not just the newest one.
    if (osaPanel) osaPanel->SetItems(Items);
}

void RankListBasePanel::RefreshSelfItem() {
    // Needs a showing panel, an own record from some reply and a valid template. Init and each
    // decoded reply try again, so it does not matter which condition is met last.
    if (!showing || !selfInfo || !itemTemplate.IsValid()) return;
    // The row is made once, on first need, and only refilled afterwards.
    if (!selfItem) {
        engine::GameObject* go = engine::Instantiate(itemTemplate, selfContent ? selfContent.Get() : nullptr);
        auto* row = go ? go->GetComponent<PlayerRankItem>() : nullptr;
        if (!row) {
            // An instance without a player row is removed at once, so repeated attempts leave no
            // stray objects under selfContent.
            if (go) engine::DestroyImmediate(go);
            engine::Log::Warning(GetEventName() + ": the rank row template holds no player row");
            return;
        }
        // Comes before ShowData below, which picks the backgrounds by this flag.
        row->IsSelf = true;
        selfItem = engine::Ref<PlayerRankItem>(row);
    }
    auto* row = selfItem.Get();
    // Data points into selfInfo itself, not at a copy, so the row relies on this panel staying
    // alive.
    row->Data = &*selfInfo;
    row->ShowData(*selfInfo);
}

void RankListBasePanel::OnRankResp(const ws_proto::GeneralMsgData& message) {
    StackDecoded<response::ProsperityRankResp, 16384> decoded;
    const auto& resp = *decoded;
    // Only code 1 is a success here. A dropped reply still ends the pull and leaves the loaded
    // pages as they were.
    if (message.errcode() != 1 || !decoded.Parse(message.data())) {
        engine::Log::Error(GetEventName() + ": rank reply dropped (code " + std::to_string(message.errcode()) + ")");
        FinishPullToRefresh();
        return;
    }
    // Taken before the early exit below, so an empty or repeated page still updates the own row; a
    // reply without it keeps the last record.
    if (resp.has_self()) selfInfo = resp.self();
    RefreshSelfItem();
    // A second reply for page 1 would otherwise put its players in the list twice.
    if (resp.list().empty() || loadedPages.count(resp.page())) {
        FinishPullToRefresh();  // the pull never stays open
        // The hint shows only while nothing is loaded: an empty first reply turns it on, an empty
        // page after page 1 does not.
        SetNoMemberVisible(loadedPages.empty());
        return;
    }
    // Also ends the pull and moves the paging on: page 1 of 5 sets NextPage to 2 and PageCount to
    // 5.
    AppendPage(resp.page(), resp.pagecount(), std::vector<response::RankUserInfo>(resp.list().begin(), resp.list().end()));
    // AppendPage drops a page number out of range, so the hint goes only if some page really is
    // loaded.
    if (!loadedPages.empty()) SetNoMemberVisible(false);
    ShowItems();
}

// ---- ProsperityRankTabsPanel ----

namespace {
// The zero default size serves pure containers such as "Tabs" and "Pages".
engine::GameObject* Node(engine::Transform* parent, const char* name, engine::Vector2 size = {0, 0}) {
    auto* go = engine::GameObject::Create(name, parent);
    engine::ui::RectTransform::Of(go)->sizeDelta = size;
    return go;
}
engine::ui::Text* Label(engine::Transform* parent, const char* name) {
    return Node(parent, name, {400, 50})->AddComponent<engine::ui::Text>();
}
// The height is the same kRowHeight that Build passes to BindList, so the row objects and the list
// agree on it; change them together.
constexpr engine::Vector2 kRowSize{1000, ProsperityRankTabsPanel::kRowHeight};
constexpr engine::Vector2 kListSize{1000, 1200};
}  // namespace

ProsperityRankTabsPanel::ProsperityRankTabsPanel() = default;
// Destroying the panels through unique_ptr needs their complete types, which are known here.
ProsperityRankTabsPanel::~ProsperityRankTabsPanel() = default;

void ProsperityRankTabsPanel::RegisterRowTemplates() {
    // Build calls this every time, so a template already registered under the name is kept.
    if (!engine::Template::IsRegistered(kPlayerRow))
        engine::Template::Register(kPlayerRow, [](engine::GameObject& root) {
            engine::ui::RectTransform::Of(&root)->sizeDelta = kRowSize;
            auto* row = root.AddComponent<PlayerRankItem>();
            ui::MakeButton(root, row, &PlayerRankItem::OnClick);
            row->bg = engine::Ref<engine::ui::Image>(root.GetComponent<engine::ui::Image>());
            engine::Transform* t = root.GetTransform();
            row->rankIcon = engine::Ref<engine::ui::Image>(Node(t, "RankIcon", {80, 80})->AddComponent<engine::ui::Image>());
            row->rankText = engine::Ref<engine::ui::Text>(Label(t, "Rank"));
            row->playerIcon = engine::Ref<PlayerHeadItem>(Node(t, "Head", {100, 100})->AddComponent<PlayerHeadItem>());
            row->playerName = engine::Ref<engine::ui::Text>(Label(t, "Name"));
            row->scoreText = engine::Ref<engine::ui::Text>(Label(t, "Score"));
            row->displayItem = engine::Ref<StageDisplayItem>(Node(t, "Stage", {100, 100})->AddComponent<StageDisplayItem>());
        });
    // Same frame as the player row, but with a member count where that one has a stage display.
    if (!engine::Template::IsRegistered(kClanRow))
        engine::Template::Register(kClanRow, [](engine::GameObject& root) {
            engine::ui::RectTransform::Of(&root)->sizeDelta = kRowSize;
            auto* row = root.AddComponent<GroupRankItem>();
            ui::MakeButton(root, row, &GroupRankItem::OnClick);
            engine::Transform* t = root.GetTransform();
            row->rankIcon = engine::Ref<engine::ui::Image>(Node(t, "RankIcon", {80, 80})->AddComponent<engine::ui::Image>());
            row->rankText = engine::Ref<engine::ui::Text>(Label(t, "Rank"));
            row->clanIcon = engine::Ref<ClanAvatarFrame>(Node(t, "Avatar", {100, 100})->AddComponent<ClanAvatarFrame>());
            row->clanName = engine::Ref<engine::ui::Text>(Label(t, "Name"));
            row->memberNumText = engine::Ref<engine::ui::Text>(Label(t, "Members"));
            row->scoreText = engine::Ref<engine::ui::Text>(Label(t, "Score"));
        });
}

void ProsperityRankTabsPanel::Build(engine::GameObject& root) {
    // Has to come before the Template::Get calls below, which look these templates up by name.
    RegisterRowTemplates();
    root_ = engine::Ref<engine::GameObject>(&root);
    engine::ui::RectTransform::Of(&root);
    // Show and Hide look up this CanvasGroup on the root to switch the whole screen.
    root.GetOrAddComponent<engine::ui::CanvasGroup>();
    engine::GameObject* tabsObject = Node(root.GetTransform(), "Tabs");
    auto* hub = tabsObject->AddComponent<TabButtonHub>();
    tabButtonHub = engine::Ref<TabButtonHub>(hub);
    engine::GameObject* pages = Node(root.GetTransform(), "Pages");
    playerPanel = std::make_unique<PlayerRankListPanel>();
    stagePanel = std::make_unique<PlayerStageRankListPanel>();
    clanPanel = std::make_unique<ClanRankListPanel>();
    const engine::Template playerRow = engine::Template::Get(kPlayerRow);
    const engine::Template clanRow = engine::Template::Get(kClanRow);
    // The order is fixed by the loop: 0 is the player panel, 1 the stage panel, 2 the clan panel.
    // Each name is given to both the tab and its page.
    const char* names[] = {"Prosperity", "Stage", "Clan"};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* tabObject = Node(tabsObject->GetTransform(), names[i], {300, 100});
        auto* tab = tabObject->AddComponent<TabButton>();
        tab->_buttonHub = tabButtonHub;
        tab->defaultText = engine::Ref<engine::ui::Text>(Label(tabObject->GetTransform(), "Label"));
        // i is captured by value, so each button keeps its own index after the loop has moved on.
        ui::MakeButton(*tabObject)->onClick.Add([hub, i] { hub->Select(i); });
        tab->bgImage = engine::Ref<engine::ui::Image>(tabObject->GetComponent<engine::ui::Image>());
        hub->tabs.emplace_back(tab);

        engine::GameObject* page = Node(pages->GetTransform(), names[i]);
        auto* content = page->AddComponent<TabContent>();
        content->canvasGroup = engine::Ref<engine::ui::CanvasGroup>(page->AddComponent<engine::ui::CanvasGroup>());
        // Tabs and contents are added in the same pass, so tab i and page i share an index in the
        // hub.
        hub->contents.emplace_back(content);
        engine::GameObject* list = Node(page->GetTransform(), "List", kListSize);
        // Made before BindList runs, because the list places its rows in this child.
        Node(list->GetTransform(), "Viewport", kListSize);
        engine::GameObject* empty = Node(page->GetTransform(), "NoMember");
        // Stays hidden until a reply makes the panel call SetNoMemberVisible(true).
        empty->SetActive(false);
        engine::GameObject* self = Node(page->GetTransform(), "Self", kRowSize);
        // A pull past the list's end asks for the next page.
        auto* pull = list->AddComponent<engine::ui::list::PullToRefreshBehaviour>();
        if (i < 2) {
            // The cast gives both branches of the conditional one type; the stage panel's pointer
            // then converts by itself.
            RankListBasePanel* panel = i == 0 ? static_cast<RankListBasePanel*>(playerPanel.get()) : stagePanel.get();
            panel->BindList(list->GetTransform(), playerRow, kRowHeight);
            // Read after BindList, which is what sets osaPanel.
            pull->list = engine::Ref<engine::ui::list::ListView>(panel->osaPanel);
            // RefreshSign requests a page only for a negative sign with pages left; for page 3 of
            // 2 it just ends the pull.
            pull->OnPullReleased.Add([panel](float sign) { panel->RefreshSign(sign); });
            panel->itemTemplate = playerRow;
            panel->noMember = engine::Ref<engine::GameObject>(empty);
            panel->selfContent = engine::Ref<engine::Transform>(self->GetTransform());
            content->onSelect.AddPersistentListener([panel] {
                panel->SetShowing(true);
                panel->Init();
            });
            // Leaving a tab hides only the own row here; the loaded pages and the initialised flag
            // remain for the next visit.
            content->onUnSelect.AddPersistentListener([panel] { panel->SetShowing(false); });
        } else {
            ClanRankListPanel* panel = clanPanel.get();
            panel->BindList(list->GetTransform(), clanRow, kRowHeight);
            pull->list = engine::Ref<engine::ui::list::ListView>(panel->osaPanel);
            pull->OnPullReleased.Add([panel](float sign) { panel->RefreshSign(sign); });
            panel->noMember = engine::Ref<engine::GameObject>(empty);
            // The clan panel's own row is made right away, while the player panels create theirs
            // in RefreshSelfItem when a record is there.
            engine::GameObject* selfRow = engine::Instantiate(clanRow, self->GetTransform());
            if (auto* row = selfRow ? selfRow->GetComponent<GroupRankItem>() : nullptr) {
                row->IsSelf = true;
                panel->selfItem = engine::Ref<GroupRankItem>(row);
                // Off until the clan tab is selected, when SetShowing switches it on.
                selfRow->SetActive(false);
            }
            content->onSelect.AddPersistentListener([panel] {
                panel->SetShowing(true);
                panel->Init();
            });
            content->onUnSelect.AddPersistentListener([panel] { panel->SetShowing(false); });
        }
    }
}

void ProsperityRankTabsPanel::Show() {
    if (auto* group = root_ ? root_->GetComponent<engine::ui::CanvasGroup>() : nullptr) EngineKit::SetCanvasGroupActive(group, true);
    if (auto* hub = tabButtonHub.Get()) {
        hub->Init();
        // Each Show opens on tab 0, "Prosperity", whichever tab was used last; its select handler
        // then triggers the first request.
        hub->Select(0);
    }
}

void ProsperityRankTabsPanel::Hide() {
    // Runs in the reverse order of Show: the hub is left first, then the canvas group is switched
    // off.
    if (auto* hub = tabButtonHub.Get()) hub->Exit();
    if (auto* group = root_ ? root_->GetComponent<engine::ui::CanvasGroup>() : nullptr) EngineKit::SetCanvasGroupActive(group, false);
}

// On failure osaPanel is null; Init and ShowItems check for that and skip the list.
bool RankListBasePanel::BindList(engine::Transform* list, const engine::Template& row, float rowHeight) {
    osaPanel = RankUserInfoOsa::MakeOn(list, row, rowHeight);
    return osaPanel != nullptr;
}
