/*
 * Builds the land's rank dialog in code and runs its two tabs, the world list and the player list.
 * Build connects the tab hub's page events to InitPage and SelectPage, which pass them on to a
 * panel object that the dialog owns for each tab. A page's list and own row are made only when its
 * tab is first selected. Show looks up the current land, selects the first tab and starts the
 * countdown, which both Close and OnDestroy stop. RegisterTemplates has to run first, because the
 * pages fetch their row prefab by name.
 */
#include "game/activities/ui/ActivityLandRankDialog.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/kit/CountDownCenter.h"
#include "foundation/kit/TimeKit.h"
#include "game/activities/ui/ActivityRankInfoItem.h"
#include "game/guide/OperationsLands.h"
#include "game/guide/GuideManager.h"
#include "game/app/EventRequestFactory.h"
#include "game/activities/ui/ActivityRankWidgets.h"
#include "game/kit/ui/SocialWidgets.h"
#include "game/kit/ui/TabButtonHub.h"
#include "game/ranks/ui/RankOsaPanel.h"
#include "game/kit/StackDecoded.h"
#include "model/Operations.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
constexpr const char* kRowTemplate = "ActivityLandRankItem";
constexpr float kRowHeight = 100;
using RankRecordOsa = RankOsaPanel<ActivityRankRecord>;

// Gives every child a RectTransform from the start, which the sizes and anchors set by the
// builders need.
engine::GameObject* Node(const char* name, engine::GameObject& parent) {
    auto* go = engine::GameObject::Create(name, parent.GetTransform());
    go->AddComponent<engine::ui::RectTransform>();
    return go;
}

// The row with its widgets: the clan, the objects hidden on the podium, the own row's backgrounds.
void BuildRow(engine::GameObject& root) {
    root.GetOrAddComponent<engine::ui::RectTransform>()->sizeDelta = {600, kRowHeight};
    // The row component sits on a child of root, not on root itself, so BuildPage has to search
    // the children to find it.
    ActivityRankInfoItem* row = ActivityRankInfoItem::Build(root.GetTransform(), "Row");
    engine::GameObject& go = *row->GetGameObject();
    go.AddComponent<ActivityRankRowItem>();
    auto* clan = go.AddComponent<RankClanInfoWidget>();
    engine::GameObject* clanInfo = Node("Clan", go);
    clan->clanInfo = engine::Ref<engine::GameObject>(clanInfo);
    clan->clanName = engine::Ref<engine::ui::Text>(Node("ClanName", *clanInfo)->AddComponent<engine::ui::Text>());
    clan->clanIcon = engine::Ref<ClanAvatarFrame>(Node("ClanIcon", *clanInfo)->AddComponent<ClanAvatarFrame>());
    auto* control = go.AddComponent<RankingControlWidget>();
    control->hideObjs.emplace_back(Node("RankBg", go));
    auto* bg = go.AddComponent<SelfRankChangeBgWidget>();
    bg->bgImage = engine::Ref<engine::ui::Image>(Node("Bg", go)->AddComponent<engine::ui::Image>());
    bg->scoreBgImage = engine::Ref<engine::ui::Image>(Node("ScoreBg", go)->AddComponent<engine::ui::Image>());
    // The own row's backgrounds, one pair shared by every row.
    auto sprite = [](const char* name) {
        auto s = std::make_shared<engine::ui::Sprite>();
        s->name = name;
        return s;
    };
    static const std::shared_ptr<engine::ui::Sprite> selfBg = sprite("rank_self_bg"), selfScoreBg = sprite("rank_self_score_bg");
    bg->bgSprite = selfBg;
    bg->scoreBgSprite = selfScoreBg;
}

// One tab page: the list, the own row below it, the empty mark.
void BuildPage(engine::GameObject& page, ActivityRankBasePanel& panel) {
    engine::GameObject* listObject = Node("List", page);
    // Room for six rows of 100, so the list is 600 high; further records are reached by scrolling.
    engine::ui::RectTransform::Of(listObject)->sizeDelta = {600, kRowHeight * 6};
    auto* viewport = engine::ui::RectTransform::Of(Node("Viewport", *listObject));
    // Anchors at opposite corners with no extra size make the viewport fill the list exactly,
    // whatever size the list has.
    viewport->anchorMin = {0, 0};
    viewport->anchorMax = {1, 1};
    viewport->sizeDelta = {0, 0};
    auto* list = listObject->AddComponent<RankRecordOsa>();
    list->_Params.viewport = engine::Ref<engine::ui::RectTransform>(viewport);
    list->_Params.ItemPrefab = engine::Template::Get(kRowTemplate);
    list->_Params.defaultItemSize = kRowHeight;
    panel.osaPanel = list;
    engine::GameObject* self = Node("Self", page);
    // The player's own row comes from the same builder as the list's rows, so a change to BuildRow
    // reaches both.
    BuildRow(*self);
    // The true includes inactive objects in the search, so the row is found even if it is hidden.
    panel.selfContent = engine::Ref<ActivityRankInfoItem>(self->GetComponentInChildren<ActivityRankInfoItem>(true));
    engine::GameObject* empty = Node("NoMember", page);
    empty->SetActive(false);
    panel.noMember = engine::Ref<engine::GameObject>(empty);
}
}  // namespace

ws_proto::Req ActivityLandWorldRankPanel::BuildPageRequest() {
    request::ActivityLandRankReq req;
    req.set_sid(0);
    req.set_page(NextPage);
    return EventRequestFactory::Create(GetEventName(), &req);
}

// Answered comes before decoding, so a reply that cannot be read still ends the wait for it. Such
// a reply adds no records, and the pull-to-refresh is finished here because AppendRecords is not
// reached.
void ActivityLandWorldRankPanel::OnRankResp(const ws_proto::GeneralMsgData& message) {
    Answered();
    StackDecoded<response::GameplayRankResp, 16384> decoded;
    // Refers into decoded, which Parse fills afterwards; it must not be kept beyond this function.
    const auto& resp = *decoded;
    if (!decoded.Parse(message.data())) {
        engine::Log::Error(GetEventName() + ": rank reply dropped");
        FinishPullToRefresh();
        return;
    }
    // The player may be missing from the ranking; the panel then gets null instead of an empty
    // record.
    SetSelf(message.errcode(), {}, resp.has_self() ? &resp.self() : nullptr);
    AppendRecords({}, resp.list(), resp.page(), resp.pagecount());
}

// The panels exist from construction on, before any page has been built, so Build can already take
// references to them.
ActivityLandRankDialog::ActivityLandRankDialog()
    : world_(std::make_unique<ActivityLandWorldRankPanel>()), player_(std::make_unique<ActivityLandPlayerRankPanel>()) {}

ActivityLandRankDialog::~ActivityLandRankDialog() = default;

ActivityRankBasePanel& ActivityLandRankDialog::Panel(int index) {
    if (index == 0) return *world_;
    return *player_;
}

// The hub may report a page's init before the page is built. It is then only noted in inited, and
// SelectPage makes up for it by calling OnInit after building, since OnInit needs the list and the
// own row in place.
void ActivityLandRankDialog::InitPage(int index) {
    Page& page = pages_[static_cast<size_t>(index)];
    page.inited = true;
    if (page.built) Panel(index).OnInit();
}

void ActivityLandRankDialog::SelectPage(int index) {
    Page& page = pages_[static_cast<size_t>(index)];
    ActivityRankBasePanel& panel = Panel(index);
    // Built on the first selection only, so a tab that is never opened costs no list; later
    // selections go straight to OnSelect.
    if (!page.built && page.content) {
        BuildPage(*page.content, panel);
        page.built = true;
        if (page.inited) panel.OnInit();
    }
    panel.OnSelect();
}

void ActivityLandRankDialog::Show() {
    DialogBase::Show();
    // Cleared first so that a land from an earlier showing does not remain if there is no current
    // one now. Without a land the countdown shows the finished text.
    landData.reset();
    OperationsLands::TryGetCurrent(landData);
    if (auto* hub = tabButtonHub.Get()) {
        hub->Init();
        hub->Select(0);
    }
    GuideManager::TryRunStep(GuideType::ActivityLandRank, 1);  // runs only when the guide is due
    // Has to follow the lookup above, because it reads the end time from landData.
    StartCountDown();
}

void ActivityLandRankDialog::StartCountDown() {
    auto* center = CountDownCenter::DefaultCenter();
    if (center) center->StopCountDown(kCountDownKey);
    // An open-ended land (end -1) counts from the largest time.
    int64_t left = 0;
    if (landData)
        left = landData->endTime < 0 ? std::numeric_limits<int32_t>::max()
                                     : std::clamp<int64_t>(landData->endTime - TimeKit::GetServerTime(), 0,
                                                           std::numeric_limits<int32_t>::max());
    // Writes the text at once instead of waiting for the first tick. A land that ended 20 seconds
    // ago gives -20, clamped to 0: the finished text appears and no countdown is started.
    OnTick(static_cast<int32_t>(left));
    if (center && left > 0)
        center->StartCountDown(static_cast<int32_t>(left), kCountDownKey, CountDownCenter::Callback(this, &ActivityLandRankDialog::OnTick));
}

void ActivityLandRankDialog::OnTick(int32_t remaining) {
    const std::string text = remaining > 0 ? TimeKit::TimeLeftFormat(remaining)
                                           : engine::Localization::Get("ui_activity_common_function_time_finish");
    if (countDown && countDown->text != text) countDown->text = text;
}

void ActivityLandRankDialog::Close() {
    DialogBase::Close();
    if (auto* center = CountDownCenter::DefaultCenter()) center->StopCountDown(kCountDownKey);
}

void ActivityLandRankDialog::OnDestroy() {
    // The countdown's callback points at this dialog, so it must also stop when the dialog is
    // destroyed without having been closed.
    if (auto* center = CountDownCenter::DefaultCenter()) center->StopCountDown(kCountDownKey);
}

void ActivityLandRankDialog::OnGuideClick() {
    DialogUtil::ShowDialog<DialogBase>(nullptr, DialogShowOption::kToast, kGuideDialog);
}

void ActivityLandRankDialog::Build(engine::GameObject& root) {
    root.GetOrAddComponent<engine::ui::RectTransform>()->sizeDelta = {900, 1400};
    auto* dialog = root.AddComponent<ActivityLandRankDialog>();
    dialog->countDown = engine::Ref<engine::ui::Text>(Node("CountDown", root)->AddComponent<engine::ui::Text>());
    auto* guide = Node("GuideButton", root)->AddComponent<engine::ui::Button>();
    guide->onClick += engine::Delegate<void()>(dialog, &ActivityLandRankDialog::OnGuideClick);
    auto* close = Node("CloseButton", root)->AddComponent<engine::ui::Button>();
    close->onClick += engine::Delegate<void()>(dialog, &ActivityLandRankDialog::Close);
    engine::GameObject* tabs = Node("Tabs", root);
    auto* hub = tabs->AddComponent<TabButtonHub>();
    dialog->tabButtonHub = engine::Ref<TabButtonHub>(hub);
    // The order has to agree with Panel, where 0 is the world list, and with the name arrays
    // below; one index picks the panel, the page and both names.
    ActivityRankBasePanel* panels[] = {&dialog->Panel(0), &dialog->Panel(1)};
    const char* names[] = {"World", "Player"};
    const char* buttons[] = {"WorldTab", "PlayerTab"};
    for (int i = 0; i < 2; ++i) {
        ActivityRankBasePanel* panel = panels[i];
        engine::GameObject* content = Node(names[i], root);
        dialog->pages_[static_cast<size_t>(i)].content = engine::Ref<engine::GameObject>(content);
        engine::GameObject* button = Node(buttons[i], *tabs);
        // tabs and contents grow in step, so that Select(i) and the page events mean the same tab.
        hub->tabs.emplace_back(button->AddComponent<TabButton>());
        // The button holds the hub through a checked reference, so a click after the hub is gone
        // does nothing.
        button->AddComponent<engine::ui::Button>()->onClick.Add([ref = engine::Ref<TabButtonHub>(hub), i] {
            if (ref) ref->Select(i);
        });
        auto* page = content->AddComponent<TabContent>();
        page->canvasGroup = engine::Ref<engine::ui::CanvasGroup>(content->GetOrAddComponent<engine::ui::CanvasGroup>());
        // The dialog and its panels live as long as its pages.
        page->onInit.AddListener([dialog, i] { dialog->InitPage(i); });
        page->onSelect.AddListener([dialog, i] { dialog->SelectPage(i); });
        page->onUnSelect.AddListener([panel] { panel->OnUnSelect(); });
        hub->contents.emplace_back(page);
    }
}

void ActivityLandRankDialog::RegisterTemplates() {
    // The checks make repeated calls harmless, so this can run before each opening. The row
    // template belongs here because BuildPage fetches it as the list's prefab.
    if (!engine::Template::IsRegistered(kRowTemplate)) engine::Template::Register(kRowTemplate, &BuildRow);
    if (!engine::Template::IsRegistered(kTemplate)) engine::Template::Register(kTemplate, &ActivityLandRankDialog::Build);
}
