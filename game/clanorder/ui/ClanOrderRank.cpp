/*
 * Builds the ranking tab in code and fills in its clan-order details: two list pages behind two
 * buttons, a countdown, and a widget beside each row. Build ties each page's select events to its
 * panel, so the tab hub decides which list is showing. Init must run before OnSelect, because it
 * looks up the activity whose end time the countdown reads. OnSelect then starts the timer and
 * opens the clan page, and OnUnSelect stops the timer. The row widgets take their content from the
 * record passed to them, and the clan widget keeps that record's rewards for a later tap on the
 * box.
 */
#include "game/clanorder/ui/ClanOrderRank.h"

#include <algorithm>
#include <climits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/kit/CountDownCenter.h"
#include "foundation/kit/TimeKit.h"
#include "game/items/ItemIcons.h"
#include "game/items/BoxConfigs.h"
#include "model/Resource.h"
#include "game/social/SocialQueries.h"
#include "game/app/EventRequestFactory.h"
#include "game/kit/ui/TreasureBoxPreviewBubble.h"
#include "game/activities/ActivityMgr.h"
#include "game/kit/ui/BubbleController.h"
#include "game/kit/ui/SocialWidgets.h"
#include "game/kit/ui/TabButtonHub.h"
#include "proto/game/request.pb.h"
#include "protocol/model/ItemKey.h"
#include "social/group/GroupDB.h"
#include "ui/widgets/ButtonNode.h"

namespace sk = Com::Vantor::SocialSdk;

namespace {
// Used both for the row templates' height and for the item height given to BindList, so the two
// stay equal. The list is six rows high, 6 * 100 = 600.
constexpr float kRowHeight = 100;

engine::GameObject* Node(const char* name, engine::GameObject& parent) {
    auto* go = engine::GameObject::Create(name, parent.GetTransform());
    go->AddComponent<engine::ui::RectTransform>();
    return go;
}
engine::Ref<engine::ui::Text> Label(const char* name, engine::GameObject& parent) {
    return engine::Ref<engine::ui::Text>(Node(name, parent)->AddComponent<engine::ui::Text>());
}
engine::Ref<engine::ui::Image> Picture(const char* name, engine::GameObject& parent) {
    return engine::Ref<engine::ui::Image>(Node(name, parent)->AddComponent<engine::ui::Image>());
}

// A clan row: rank (a medal for the first three), face, name, members and score, the clan token
// and the reward box beside it; a tap shows the clan.
void BuildClanRow(engine::GameObject& root) {
    root.GetOrAddComponent<engine::ui::RectTransform>()->sizeDelta = {600, kRowHeight};
    auto* row = root.AddComponent<GroupRankItem>();
    row->rankText = Label("Rank", root);
    row->rankIcon = Picture("Medal", root);
    for (size_t i = 0; i < row->rankSprites.size(); ++i) {
        row->rankSprites[i] = std::make_shared<engine::ui::Sprite>();
        row->rankSprites[i]->name = "rank_badge_" + std::to_string(i + 1);
    }
    row->clanIcon = engine::Ref<ClanAvatarFrame>(Node("Face", root)->AddComponent<ClanAvatarFrame>());
    row->clanName = Label("Name", root);
    row->memberNumText = Label("Members", root);
    row->scoreText = Label("Score", root);
    ui::MakeButton(root, row, &GroupRankItem::OnClick);
    auto* widget = root.AddComponent<ClanOrderClanRankWidget>();
    widget->scoreImage = Picture("ScoreIcon", root);
    widget->rewardImage = Picture("Reward", root);
}

// A member row with the member's role.
void BuildMemberRow(engine::GameObject& root) {
    root.GetOrAddComponent<engine::ui::RectTransform>()->sizeDelta = {600, kRowHeight};
    ActivityRankInfoItem* row = ActivityRankInfoItem::Build(root.GetTransform(), "Row");
    // The widget goes on the object that holds the row component, which Build makes under the
    // template root, not on the root itself.
    auto* widget = row->GetGameObject()->AddComponent<ClanOrderPlayerRankWidget>();
    widget->roleText = Label("Role", *row->GetGameObject());
}

// A sub-tab page: a list of `row` rows (under "List/Viewport").
engine::Transform* BuildList(engine::GameObject& page) {
    engine::GameObject* list = Node("List", page);
    engine::ui::RectTransform::Of(list)->sizeDelta = {600, kRowHeight * 6};
    auto* viewport = engine::ui::RectTransform::Of(Node("Viewport", *list));
    // Anchors at opposite corners with a zero size delta stretch the viewport over the whole list,
    // so it follows the list's size.
    viewport->anchorMin = {0, 0};
    viewport->anchorMax = {1, 1};
    viewport->sizeDelta = {0, 0};
    return list->GetTransform();
}
}  // namespace

// Skips a name that is already registered, so every Build can call this again.
void ClanOrderRankView::RegisterRowTemplates() {
    if (!engine::Template::IsRegistered(kClanRowTemplate)) engine::Template::Register(kClanRowTemplate, &BuildClanRow);
    if (!engine::Template::IsRegistered(kMemberRowTemplate)) engine::Template::Register(kMemberRowTemplate, &BuildMemberRow);
}

ClanOrderRankView* ClanOrderRankView::Build(engine::GameObject& root) {
    // Must come before the Template::Get calls below, which fetch the row templates by name.
    RegisterRowTemplates();
    root.GetOrAddComponent<engine::ui::RectTransform>();
    auto* view = root.AddComponent<ClanOrderRankView>();
    view->clanPanel = std::make_unique<ClanOrderClanRankListPanel>();
    view->playerPanel = std::make_unique<ClanOrderPlayerRankListPanel>();
    view->countDown = Label("CountDown", root);
    engine::GameObject* tabs = Node("Tabs", root);
    auto* hub = tabs->AddComponent<TabButtonHub>();
    view->tabButtonHub = engine::Ref<TabButtonHub>(hub);

    engine::GameObject* clans = Node("Clans", root);
    view->clanPanel->BindList(BuildList(*clans), engine::Template::Get(kClanRowTemplate), kRowHeight);
    engine::GameObject* members = Node("Members", root);
    ClanOrderPlayerRankListPanel& player = *view->playerPanel;
    player.BindList(BuildList(*members), engine::Template::Get(kMemberRowTemplate), kRowHeight);
    // The player's own row comes from the same builder as the list's rows, so it carries the role
    // label too. The component is then searched for through the children, as the builder puts it
    // below the object it is given.
    engine::GameObject* self = Node("Self", *members);
    BuildMemberRow(*self);
    player.selfContent = engine::Ref<ActivityRankInfoItem>(self->GetComponentInChildren<ActivityRankInfoItem>(true));
    engine::GameObject* empty = Node("NoMember", *members);
    empty->SetActive(false);
    player.noMember = engine::Ref<engine::GameObject>(empty);

    // The panels live as long as the view, whose object holds the pages and their buttons.
    engine::Ref<ClanOrderRankView> ref(view);
    const char* buttons[] = {"ClansTab", "MembersTab"};
    engine::GameObject* pages[] = {clans, members};
    // The index ties button, page and hub entry together: 0 is clans, 1 is members. Both hub lists
    // must be filled in this order, since a button selects by this number and the listeners below
    // pick their page by it.
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* button = Node(buttons[i], *tabs);
        hub->tabs.emplace_back(button->AddComponent<TabButton>());
        ui::MakeButton(*button)->onClick.Add([hub = engine::Ref<TabButtonHub>(hub), i] {
            if (hub) hub->Select(i);
        });
        auto* page = pages[i]->AddComponent<TabContent>();
        page->canvasGroup = engine::Ref<engine::ui::CanvasGroup>(pages[i]->GetOrAddComponent<engine::ui::CanvasGroup>());
        hub->contents.emplace_back(page);
    }
    // The clan panel's Init runs on each selection, after the panel is marked as showing. The
    // member panel's OnInit hangs on its page's separate init event instead.
    hub->contents[0]->onSelect.AddPersistentListener([ref] {
        if (!ref) return;
        ref->clanPanel->SetShowing(true);
        ref->clanPanel->Init();
    });
    hub->contents[0]->onUnSelect.AddPersistentListener([ref] {
        if (ref) ref->clanPanel->SetShowing(false);
    });
    hub->contents[1]->onInit.AddPersistentListener([ref] {
        if (ref) ref->playerPanel->OnInit();
    });
    hub->contents[1]->onSelect.AddPersistentListener([ref] {
        if (ref) ref->playerPanel->OnSelect();
    });
    hub->contents[1]->onUnSelect.AddPersistentListener([ref] {
        if (ref) ref->playerPanel->OnUnSelect();
    });
    return view;
}

void ClanOrderRankView::Init() {
    rankActivity = ActivityMgr::GetActivityDataByTemple(ClanOrderClanRankListPanel::kRankActivityType);
    if (auto* hub = tabButtonHub.Get()) hub->Init();
}

void ClanOrderRankView::OnSelect() {
    StartCountdown();
    if (auto* hub = tabButtonHub.Get()) hub->Select(0);
}

void ClanOrderRankView::OnUnSelect() {
    if (CountDownCenter* center = CountDownCenter::DefaultCenter()) center->StopCountDown(kCountDownKey);
}

void ClanOrderRankView::StartCountdown() {
    int64_t left = 0;
    if (rankActivity && rankActivity->BasicData) left = rankActivity->BasicData->EndTs.Value() - TimeKit::GetServerTime();
    // An ended period gives a negative difference and counts as 0: an end at 1000 with the server
    // at 1060 gives -60, then 0. Without an activity it is 0 as well. The upper bound keeps the
    // cast to 32 bits from overflowing.
    const int32_t seconds = int32_t(std::clamp<int64_t>(left, 0, INT32_MAX));
    // Writes the label at once, so it is right before the first tick and even when there is no
    // countdown centre.
    OnTick(seconds);
    if (CountDownCenter* center = CountDownCenter::DefaultCenter())
        center->StartCountDown(seconds, kCountDownKey, CountDownCenter::Callback(this, &ClanOrderRankView::OnTick));
}

void ClanOrderRankView::OnTick(int32_t secondsLeft) {
    if (auto* text = countDown.Get())
        text->text = secondsLeft > 0 ? TimeKit::TimeLeftFormat(secondsLeft)
                                     : engine::Localization::Get("ui_activity_common_function_time_finish");
}

ws_proto::Req ClanOrderClanRankListPanel::BuildPageRequest() {
    request::GroupRankReq req;
    // Looked up anew for each page request, so the list does not depend on the view's rankActivity
    // having been set.
    auto activity = ActivityMgr::GetActivityDataByTemple(kRankActivityType);
    req.set_sid(activity && activity->BasicData ? activity->BasicData->Pid.Value() : 0);
    req.set_page(NextPage);
    return EventRequestFactory::Create(GetEventName(), &req);
}

void ClanOrderClanRankWidget::OnGroupShown(GroupRankItem&, const public_::GroupDetailInfo& record) {
    if (auto* image = scoreImage.Get()) ItemIcons::SetIcon(image, kClanTokenKey);
    // The expanded rewards are kept for the tap, while the icon is chosen from the raw record,
    // which still names the box itself.
    rewards = ActivityHandler::GetAllSingleItems({record.rewards().begin(), record.rewards().end()});
    ShowRewardIcon(record);
    BindBoxTap();
}

void ClanOrderClanRankWidget::BindBoxTap() {
    auto* image = rewardImage.Get();
    // The flag keeps one listener per widget however many records it shows. With no image the flag
    // stays unset, so a later record tries again.
    if (boxTapBound_ || !image) return;
    boxTapBound_ = true;
    auto* go = image->GetGameObject();
    auto* trigger = go->GetComponent<engine::ui::EventTrigger>();
    if (!trigger) trigger = go->AddComponent<engine::ui::EventTrigger>();
    // The listener holds a Ref and checks it, so a tap after the widget is gone does nothing.
    engine::Ref<ClanOrderClanRankWidget> self(this);
    trigger->AddListener(engine::ui::EventTriggerType::PointerClick, [self](engine::ui::PointerEventData&) {
        if (auto* widget = self.Get()) widget->OnClickBoxBtn();
    });
}

namespace {
constexpr int32_t kBoxItemType = 5;
}  // namespace

void ClanOrderClanRankWidget::OnClickBoxBtn() {
    auto* image = rewardImage.Get();
    auto* bubbles = BubbleController::Instance();
    if (!image || !bubbles) return;
    // An item still of the box type after expansion has no known contents. One such item cancels
    // the whole preview, even if the other rewards are known.
    for (const public_::Item& item : rewards) {
        if (item.type() == kBoxItemType) {
            engine::Log::Warning("clan order rank: unknown box " + std::to_string(protocol::ItemKeyOf(item)));
            return;
        }
    }
    TreasureBoxBubbleContext context;
    context.target = image->GetTransform();
    context.rewards = rewards;
    // Copied by value so that the callback does not reach back into the widget when the bubble
    // shows.
    const engine::Vector2 diff = tipsDiff;
    context.onShow = [diff](TipsBubbleBase* bubble) { bubble->SetOffset(diff.x, diff.y); };
    bubbles->ShowTreasureBoxPreview(context);
}

void ClanOrderClanRankWidget::ShowRewardIcon(const public_::GroupDetailInfo& record) {
    auto* image = rewardImage.Get();
    if (!image) return;
    // The first reward with a fixed-box config gives the icon: for an ordinary item followed by
    // boxes A and B, A is shown. With no such reward the image is hidden.
    for (const public_::Item& item : record.rewards()) {
        const auto* box = BoxConfigs::FindFixBox(protocol::ItemKeyOf(item));
        if (!box) continue;
        // An earlier record without a box may have hidden the image, so it is switched on again
        // here.
        image->GetGameObject()->SetActive(true);
        ItemIcons::SetIcon(image, box->assetsModel);
        return;
    }
    image->GetGameObject()->SetActive(false);
}

// Goes from the joined clan to the member with the record's user id, then to the role. The role is
// found by the member's RoleLevel, but the text key is made from its RoleId: id 4 gives
// "label_ui_guild_permission_4".
void ClanOrderPlayerRankWidget::OnRankItemShown(ActivityRankInfoItem*, const ActivityRankRecord& record) {
    auto* text = roleText.Get();
    auto clan = SocialQueries::GetJoinedClan();
    if (!text || !clan || !clan->GroupID) return;
    const std::string& groupId = *clan->GroupID;
    auto member = sk::GroupDB::GetGroupMemberInfo(groupId, record.UserId);
    if (!member) return;
    auto roles = sk::GroupDB::GetGroupRoleDict(groupId);
    const sk::LocalGroupRole* role = roles.Find(member->RoleLevel);
    if (!role) return;
    text->text = engine::Localization::Get("label_ui_guild_permission_" + std::to_string(role->RoleId));
}
