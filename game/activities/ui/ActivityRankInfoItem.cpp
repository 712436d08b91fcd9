/*
 * Fills one ranking row from a record and runs the list around it. Open keeps the activity and
 * either sends the rank request or announces the no-network state. ShowRanks later takes the
 * records, refills the data list and fills the player's own row with the same Init that
 * SetViewsHolderData uses for the list's rows. Loading and network changes go out as bus events,
 * and OnLoadingChange and OnNetworkChange turn such events into shown and hidden nodes.
 */
#include "game/activities/ui/ActivityRankInfoItem.h"


#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/eventbus/EventBus.h"
#include "game/items/ItemIcons.h"
#include "game/race/RaceUtils.h"
#include "game/items/BoxConfigs.h"
#include "model/Resource.h"
#include "game/app/ServerUrl.h"
#include "game/phone/RankListEvents.h"
#include "game/activities/ActivityConfigHandler.h"
#include "game/activities/ActivityEvents.h"
#include "game/activities/ActivityMgr.h"
#include "game/activities/ActivityMsgHandler.h"
#include "game/kit/ui/TreasureBoxPreviewBubble.h"
#include "game/kit/ui/BubbleController.h"
#include "game/kit/ui/PlayerHeadItem.h"
#include "game/social/ui/PlayerInfoPanel.h"
#include "protocol/model/ItemKey.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
template <class T>
void Publish(const T& e) {
    // Without a bus the event is dropped, so callers need no check of their own.
    if (EventBus* bus = ActivityEvents::Bus()) bus->Publish(e);
}
void SetText(const engine::Ref<engine::ui::Text>& t, const std::string& s) {
    if (t && t->text != s) t->text = s;
}
// Takes a component or a game object; the compile-time branch is needed because a GameObject is
// itself the thing to switch. An unset reference is skipped, so a template may leave nodes out.
template <class T>
void Show(const engine::Ref<T>& c, bool on) {
    if (!c) return;
    engine::GameObject* go;
    if constexpr (std::is_same_v<T, engine::GameObject>)
        go = c.Get();
    else
        go = c->GetGameObject();
    if (go->ActiveSelf() != on) go->SetActive(on);
}
}  // namespace

// Can run many times on one row, so both branches set badge and number alike. Rank 2 shows
// rankImages[1] and hides the number, rank 4 hides the badge and shows "4", rank 0 shows the
// unranked label.
void ActivityRankInfoItem::Init(const ActivityRankRecord& record, int32_t) {
    // The row keeps its own copy, because OnClickCell and the widgets read it after the caller's
    // reference may have ended.
    record_ = record;
    if (record.Rank >= 1 && record.Rank <= 3) {
        Show(rankImage, true);
        if (rankImage && rankImages[static_cast<size_t>(record.Rank - 1)]) rankImage->sprite = rankImages[static_cast<size_t>(record.Rank - 1)];
        Show(rankText, false);
    } else {
        Show(rankImage, false);
        Show(rankText, true);
        SetText(rankText, record.Rank < 1 ? engine::Localization::Get("label_ui_unranked") : std::to_string(record.Rank));
    }
    SetText(nameText, RaceUtils::Truncate(record.Nickname.empty() ? "Player" : record.Nickname, kNameLength));
    if (auto* head = playerHeadItem.Get()) head->SetHeadUrl(record.FaceUrl);
    SetText(scoreText, ItemAssets::CountText(record.Score, scoreCountMode));
    if (auto* icon = scoreImage.Get()) ItemIcons::SetIcon(icon, record.ScoreItemKey, static_cast<int32_t>(IconStyle::normal));
    if (!boxBtn || !boxImage) {
        engine::Log::Error("boxBtn or boxImage is not assigned!");
    } else {
        // += adds a handler each time it runs; the flag keeps a refilled row from opening the
        // bubble once per Init.
        if (!boxBound_) {
            boxBtn->onClick += engine::Delegate<void()>(this, &ActivityRankInfoItem::OnClickBoxBtn);
            boxBound_ = true;
        }
        // A rank without rewards hides the button and empties boxItems, so a refilled row does not
        // keep the former rank's items.
        const auto rewards = ActivityConfigHandler::GetActRewardByActId(record.ActId, record.Rank);
        Show(boxBtn, !rewards.empty());
        boxItems = rewards.empty() ? std::vector<public_::Item>{} : ActivityHandler::GetAllSingleItems(rewards);
        // The box picture: the first reward that is a configured box.
        for (const public_::Item& item : rewards) {
            const auto* box = BoxConfigs::FindFixBox(protocol::ItemKeyOf(item));
            if (!box) continue;
            if (box->assetsModel != 0) ItemIcons::SetIcon(boxImage.Get(), box->assetsModel, static_cast<int32_t>(IconStyle::normal));
            break;
        }
    }
    // Comes last, so the widgets find the row already filled. Any component on the same object
    // that implements IRankRowWidget is told; there is no list to register with.
    engine::GameObject* go = GetGameObject();
    for (size_t i = 0; i < go->ComponentCount(); ++i)
        if (auto* widget = dynamic_cast<IRankRowWidget*>(go->GetComponentAt(i))) widget->OnRankItemShown(this, record_);
}

void ActivityRankInfoItem::OnClickCell() {
    if (record_.OnClick) record_.OnClick(record_);
    auto context = std::make_shared<PlayerInfoContext>();
    context->UserId = record_.UserId;
    DialogUtil::ShowDialog<DialogBase>(context, DialogShowOption::kToast, kInfoDialog);
}

// Shows what the last Init put in boxItems, so the bubble matches the rank now on the row.
void ActivityRankInfoItem::OnClickBoxBtn() {
    auto* bubbles = BubbleController::Instance();
    if (!bubbles || !boxBtn) return;
    TreasureBoxBubbleContext context;
    context.target = boxBtn->GetTransform();
    context.rewards = boxItems;
    // Copied to a local so that the callback holds the value and not the row, which could be gone
    // when the bubble shows.
    const engine::Vector2 diff = tipsDiff;
    context.onShow = [diff](TipsBubbleBase* bubble) { bubble->SetOffset(diff.x, diff.y); };
    bubbles->ShowTreasureBoxPreview(context);
}

// playerHeadItem and scoreImage stay unset here, which Init allows. Button and picture share the
// "Box" node, so hiding the button hides the picture too.
ActivityRankInfoItem* ActivityRankInfoItem::Build(engine::Transform* parent, const char* name) {
    auto* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::ui::RectTransform>()->sizeDelta = {600, 100};
    auto* row = go->AddComponent<ActivityRankInfoItem>();
    auto node = [go](const char* n) {
        auto* c = engine::GameObject::Create(n, go->GetTransform());
        c->AddComponent<engine::ui::RectTransform>();
        return c;
    };
    row->rankText = engine::Ref<engine::ui::Text>(node("Rank")->AddComponent<engine::ui::Text>());
    row->rankImage = engine::Ref<engine::ui::Image>(node("RankBadge")->AddComponent<engine::ui::Image>());
    // The podium's badges, one set shared by every row.
    static const auto badges = [] {
        // Runs once, at the first Build, and names the sprites rank_badge_1 to rank_badge_3, so
        // index 0 belongs to rank 1.
        std::array<std::shared_ptr<engine::ui::Sprite>, 3> b;
        for (size_t i = 0; i < b.size(); ++i) {
            b[i] = std::make_shared<engine::ui::Sprite>();
            b[i]->name = "rank_badge_" + std::to_string(i + 1);
        }
        return b;
    }();
    row->rankImages = badges;
    row->nameText = engine::Ref<engine::ui::Text>(node("Name")->AddComponent<engine::ui::Text>());
    row->scoreText = engine::Ref<engine::ui::Text>(node("Score")->AddComponent<engine::ui::Text>());
    auto* box = node("Box");
    row->boxImage = engine::Ref<engine::ui::Image>(box->AddComponent<engine::ui::Image>());
    row->boxBtn = engine::Ref<engine::ui::Button>(box->AddComponent<engine::ui::Button>());
    return row;
}

void ActivityRankInfoItemAdapterView::RegisterRowTemplate() {
    engine::Template::Register(kRowTemplate, [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        ActivityRankInfoItem::Build(root.GetTransform(), "Row");
    });
}

// Both steps are guarded, so this may be called any number of times; ShowRanks relies on that when
// it runs after Open.
void ActivityRankInfoItemAdapterView::Setup() {
    if (!Data) Data = std::make_unique<engine::ui::list::SimpleDataList<ActivityRankRecord>>(this, true);
    if (!IsInitialized()) Init();
}

void ActivityRankInfoItemAdapterView::Open(const ActivityRankArgs& args) {
    Setup();
    // Stored before the request, since RequestRank reads the activity from Args, as does each
    // later refresh from EndDrag.
    Args = args;
    bound_ = true;
    if (ServerUrl::IsInternetReachable())
        RequestRank();
    else
        Publish(RankNetworkChange{RankNetworkState::NoNetwork});
}

void ActivityRankInfoItemAdapterView::RequestRank() {
    // Checked before loading is announced: without a request no reply would come to end the
    // loading state.
    if (!Args.Activity || !Args.Activity->BasicData) return;
    Publish(RankLoadingChanged{true});
    ActivityMsgHandler::ActivityRankReq(Args.Activity->BasicData->ActId, Args.Activity->BasicData->Pid.Value());
}

void ActivityRankInfoItemAdapterView::ShowRanks(const std::vector<ActivityRankRecord>& records, const ActivityRankRecord* self) {
    if (!self || records.empty()) {
        engine::Log::Error("排行榜信息获取错误");
        return;
    }
    // Both events go out before the list is filled. OnNetworkChange clears the data and hides the
    // own row, so publishing after the fill would wipe the new ranking.
    Publish(RankLoadingChanged{false});
    Publish(RankNetworkChange{RankNetworkState::Network});
    Setup();
    // InsertItems adds to what is there; without this a second reply could list the same ranks
    // twice.
    Clear();
    Data->InsertItems(0, records);
    ScrollTo(0);
    if (auto* own = selfActivityRankInfoItem.Get()) {
        // Shown again here because a network change hides the own row, whatever the new state is.
        Show(selfActivityRankInfoItem, true);
        own->Init(*self, 1);
    }
}

void ActivityRankInfoItemAdapterView::ShowEmpty() {
    Publish(RankLoadingChanged{false});
    Show(selfActivityRankInfoItem, false);
}

// Ends the loading state as well, since a request may still be out when the list stops.
void ActivityRankInfoItemAdapterView::Stop() {
    bound_ = false;
    Clear();
    Publish(RankLoadingChanged{false});
}

void ActivityRankInfoItemAdapterView::Clear() {
    // Allows a call before Setup, when Data is still null, and skips the reset of a list that is
    // already empty.
    if (!Data || Data->Count() == 0) return;
    Data->ResetItems(std::vector<ActivityRankRecord>{});
}

// Gives null before Setup and for an index outside 0 to Count - 1. The pointer leads into the
// list's own data, so do not keep it across Clear or ShowRanks.
const ActivityRankRecord* ActivityRankInfoItemAdapterView::GetItem(int index) const {
    if (!Data || index < 0 || index >= Data->Count()) return nullptr;
    return &(*Data)[index];
}

void ActivityRankInfoItemAdapterView::OnLoadingChange(const RankLoadingChanged& e) { Show(loadingNode, e.loading); }

// Empties the list in both states; on success ShowRanks fills it right afterwards. The two panels
// exclude each other.
void ActivityRankInfoItemAdapterView::OnNetworkChange(const RankNetworkChange& e) {
    Clear();
    Show(selfActivityRankInfoItem, false);
    Show(netWorkStatePanel, e.state == RankNetworkState::NoNetwork);
    Show(clockPanelNode, e.state == RankNetworkState::Network);
}

void ActivityRankInfoItemAdapterView::EndDrag() {
    // A drag that ends at 0.8 does nothing, one that ends at 1 or 1.05 asks for the ranking again.
    if (scrollPosition < 1) return;
    if (ServerUrl::IsInternetReachable())
        RequestRank();
    else
        Publish(RankNetworkChange{RankNetworkState::NoNetwork});
}

void ActivityRankInfoItemAdapterView::OnBeginDrag(engine::ui::PointerEventData& e) {
    OSAListBase::OnBeginDrag(e);
    // Any value below 1 would do. Scroll changes during the drag overwrite it; if none come,
    // EndDrag sees 0.5 and sends no request. Set after the base call, so a position reported there
    // does not remain.
    scrollPosition = 0.5;
}

void ActivityRankInfoItemAdapterView::OnEndDrag(engine::ui::PointerEventData& e) {
    OSAListBase::OnEndDrag(e);
    EndDrag();
}

void ActivityRankInfoItemAdapterView::SetViewsHolderData(Holder* holder, const ActivityRankRecord& record) {
    if (holder->cell) holder->cell->Init(record, holder->ItemIndex);
}
