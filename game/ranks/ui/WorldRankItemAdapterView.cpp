/*
 * Shows a paged world ranking with a podium for ranks 1 to 3, a scrolling list for the other ranks
 * and a separate row for the player. Show subscribes to rank events and asks for page 1; the reply
 * comes back over the event bus to OnRank, which sorts its rows into podium and list and refreshes
 * the player's row. A finished drag either asks for the next page or reloads page 1. The fields
 * pending_, currentPage and pageCount decide which requests go out and which replies are accepted.
 * Release ends the subscription and resets those fields, so a later Show starts afresh.
 */
#include "game/ranks/ui/WorldRankItemAdapterView.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "game/ranks/ui/RankItemViews.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/eventbus/EventBus.h"
#include "game/kit/ui/PageTurnButtonView.h"
#include "game/race/RaceUtils.h"
#include "game/app/ServerUrl.h"
#include "game/ranks/GameplayRankUtil.h"
#include "game/activities/ActivityEvents.h"
#include "game/ranks/ui/RankCountDown.h"
#include "game/ranks/WorldRankEvents.h"
#include "proto/game/response.pb.h"

namespace {
using RankHandler = engine::Delegate<void(const GameplayRankEvent&)>;

template <class T>
void Publish(const T& e) {
    // Without a bus the event is dropped, so callers can publish at any time.
    if (EventBus* bus = ActivityEvents::Bus()) bus->Publish(e);
}
void SetText(const engine::Ref<engine::ui::Text>& t, const std::string& s) {
    if (t && t->text != s) t->text = s;
}
}  // namespace

WorldRankRowData WorldRankRowData::From(const response::RankUserInfo& info) {
    WorldRankRowData row;
    Assign(row, info);
    return row;
}

// Overwrites every field of an existing row, so strings already allocated in it can be reused.
// From goes through here too, which keeps the two ways of filling a row the same.
void WorldRankRowData::Assign(WorldRankRowData& row, const response::RankUserInfo& info) {
    row.UserId.assign(info.userid());
    row.Rank = info.rank();
    row.FaceUrl.assign(info.faceurl());
    row.Nickname.assign(info.nickname());
    row.Score = info.score();
}

// The index is ignored, because the rank shown comes from the record and not from the position in
// the list.
void WorldRankItemView::Init(const WorldRankRowData& row, int32_t) {
    // The same row again changes nothing on screen.
    if (shownRank_ == row.Rank && shownScore_ == row.Score && shownName_ == row.Nickname && faceUrl == row.FaceUrl) return;
    // The raw values are remembered, not the displayed ones: a truncated name or the "Player"
    // fallback would not match the record in the comparison above.
    shownRank_ = row.Rank;
    shownScore_ = row.Score;
    shownName_.assign(row.Nickname);
    // A recycled view may still show the medal of its previous row, so all medals go off before
    // one is chosen.
    for (auto& image : rankImages)
        if (image) image->SetActive(false);
    // Ranks 1 to 3 map to indexes 0 to 2, so rank 2 lights rankImages[1] and hides the number. Any
    // other rank, 0 included, shows the number instead.
    if (row.Rank >= 1 && row.Rank <= 3) {
        if (rankImages[static_cast<size_t>(row.Rank - 1)]) rankImages[static_cast<size_t>(row.Rank - 1)]->SetActive(true);
        if (rankNumber) rankNumber->SetActive(false);
    } else {
        if (rankNumber) rankNumber->SetActive(true);
        SetText(rankText, std::to_string(row.Rank));
        if (rankText) rankText->color = normalColor;
    }
    SetText(nameText, RaceUtils::Truncate(row.Nickname.empty() ? "Player" : row.Nickname, kNameLength));
    // A score of 1500 reads "1500pt".
    SetText(levelText, engine::Format("{0}pt", row.Score));
    faceUrl.assign(row.FaceUrl);
}

WorldRankItemView* WorldRankItemView::Build(engine::Transform* parent, const char* name) {
    auto* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::ui::RectTransform>()->sizeDelta = {600, 100};
    auto* view = go->AddComponent<WorldRankItemView>();
    Fill(view);
    return view;
}

// The base writes rank 0 as "0" and this replaces it with "-". When the same row comes again the
// base returns early and the "-" is still there, so the order of the two steps matters.
void SelfWorldRankItemView::Init(const WorldRankRowData& row, int32_t index) {
    WorldRankItemView::Init(row, index);
    if (row.Rank == 0 && rankText && rankText->text != "-") rankText->text.assign(1, '-');
}

SelfWorldRankItemView* SelfWorldRankItemView::BuildSelf(engine::Transform* parent, const char* name) {
    auto* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::ui::RectTransform>()->sizeDelta = {600, 100};
    auto* view = go->AddComponent<SelfWorldRankItemView>();
    Fill(view);
    return view;
}

// Both builders share this, so the self row and the list rows have the same children. "Rank" sits
// under "RankNumber", which lets Init hide the number and its text with one call.
void WorldRankItemView::Fill(WorldRankItemView* view) {
    engine::GameObject* go = view->GetGameObject();
    auto node = [go](const char* n, engine::Transform* under = nullptr) {
        auto* c = engine::GameObject::Create(n, under ? under : go->GetTransform());
        c->AddComponent<engine::ui::RectTransform>();
        return c;
    };
    auto* number = node("RankNumber");
    view->rankNumber = engine::Ref<engine::GameObject>(number);
    view->rankText = engine::Ref<engine::ui::Text>(node("Rank", number->GetTransform())->AddComponent<engine::ui::Text>());
    // The order is fixed by Init: index 0 is the medal for rank 1.
    for (size_t i = 0; i < view->rankImages.size(); ++i)
        view->rankImages[i] = engine::Ref<engine::GameObject>(node(i == 0 ? "Medal1" : i == 1 ? "Medal2" : "Medal3"));
    view->nameText = engine::Ref<engine::ui::Text>(node("Name")->AddComponent<engine::ui::Text>());
    view->levelText = engine::Ref<engine::ui::Text>(node("Score")->AddComponent<engine::ui::Text>());
}

// Places rows by their rank, not by their order in the input. With ranks 1 and 3 given, the second
// place is hidden.
void Top3View::Show(const std::vector<WorldRankRowData>& rows) {
    slots = {};
    // The first row for a rank wins; a later one with the same rank is ignored. OnRank relies on
    // this when it adds the player's own record last.
    for (const auto& row : rows)
        if (row.Rank >= 1 && row.Rank <= 3 && !slots[static_cast<size_t>(row.Rank - 1)]) slots[static_cast<size_t>(row.Rank - 1)] = row;
    for (size_t i = 0; i < top3ViewItems.size(); ++i) {
        Top3ViewItem* item = top3ViewItems[i].Get();
        if (!item) continue;
        const bool shown = i < slots.size() && slots[i].has_value();
        if (item->GetGameObject()->ActiveSelf() != shown) item->GetGameObject()->SetActive(shown);
        if (shown) item->Show(*slots[i]);
    }
}

void WorldRankItemAdapterView::RegisterRowTemplate() {
    engine::Template::Register(kRowTemplate, [](engine::GameObject& root) {
        auto* view = WorldRankItemView::Build(root.GetTransform(), "Row");
        (void)view;
        root.AddComponent<engine::ui::RectTransform>();
    });
}

// Creates the whole object tree under the given root and wires it into the list component. It
// makes no request; that waits for Show.
WorldRankItemAdapterView* WorldRankItemAdapterView::Build(engine::GameObject& root) {
    // The template must be registered before it is fetched for ItemPrefab below.
    if (!engine::Template::IsRegistered(kRowTemplate)) RegisterRowTemplate();
    root.GetOrAddComponent<engine::ui::RectTransform>();
    auto node = [](const char* name, engine::GameObject& parent) {
        auto* go = engine::GameObject::Create(name, parent.GetTransform());
        go->AddComponent<engine::ui::RectTransform>();
        return go;
    };
    auto text = [&node](const char* name, engine::GameObject& parent) {
        return engine::Ref<engine::ui::Text>(node(name, parent)->AddComponent<engine::ui::Text>());
    };
    auto* viewport = node("Viewport", root)->GetComponent<engine::ui::RectTransform>();
    // Anchors at opposite corners with no size delta stretch the viewport over the whole root.
    viewport->anchorMin = {0, 0};
    viewport->anchorMax = {1, 1};
    viewport->sizeDelta = {0, 0};
    auto* list = root.AddComponent<WorldRankItemAdapterView>();
    list->_Params.viewport = engine::Ref<engine::ui::RectTransform>(viewport);
    list->_Params.ItemPrefab = engine::Template::Get(kRowTemplate);
    auto* podium = node("Top3", root)->AddComponent<Top3View>();
    // The order gives each item the index rank minus 1, which Top3View::Show uses to match items
    // to slots.
    for (const char* place : {"First", "Second", "Third"}) {
        engine::GameObject* slot = node(place, *podium->GetGameObject());
        auto* item = slot->AddComponent<Top3ViewItem>();
        item->_name = text("Name", *slot);
        item->_score = text("Score", *slot);
        slot->SetActive(false);
        podium->top3ViewItems.emplace_back(item);
    }
    list->top3View = engine::Ref<Top3View>(podium);
    SelfWorldRankItemView* self = SelfWorldRankItemView::BuildSelf(root.GetTransform(), "Self");
    // Hidden until OnRank has a record to put in it.
    self->GetGameObject()->SetActive(false);
    list->selfView = engine::Ref<SelfWorldRankItemView>(self);
    engine::GameObject* clock = node("CountDown", root);
    list->rankCountDown = engine::Ref<RankCountDown>(clock->AddComponent<RankCountDown>());
    list->rankCountDown->rankCountDownText = engine::Ref<engine::ui::Text>(clock->AddComponent<engine::ui::Text>());
    list->topBtn = engine::Ref<engine::ui::Button>(node("TopButton", root)->AddComponent<engine::ui::Button>());
    list->bottomBtn = engine::Ref<engine::ui::Button>(node("BottomButton", root)->AddComponent<engine::ui::Button>());
    return list;
}

// Can be called repeatedly: each step runs only if it has not been done yet. Show, Append and
// OnRank all call it first because they need Data to exist.
void WorldRankItemAdapterView::Setup() {
    if (!Data) Data = std::make_unique<engine::ui::list::SimpleDataList<WorldRankRowData>>(this, true);
    if (!IsInitialized()) Init();
    // Without this flag a second Setup would add the handlers again and one tap would run them
    // twice.
    if (!buttonsBound_) {
        if (topBtn) topBtn->onClick += engine::Delegate<void()>(this, &WorldRankItemAdapterView::OnTopButton);
        if (bottomBtn) bottomBtn->onClick += engine::Delegate<void()>(this, &WorldRankItemAdapterView::OnBottomButton);
        buttonsBound_ = true;
    }
}

// An index out of range means the last row. On an empty list the index becomes -1 and nothing
// scrolls, but onDone still runs after the usual time.
void WorldRankItemAdapterView::ScrollToIndex(int index, std::function<void()> onDone) {
    const int count = Count();
    if (index < 0 || index >= count) index = count - 1;
    // The earlier scroll and its waiting callback are killed first, so two tweens never write the
    // offset at once.
    if (auto s = std::move(scroll_); s && s->IsActive()) s->Kill(false);
    if (auto s = std::move(scrollDone_); s && s->IsActive()) s->Kill(false);
    if (index >= 0) {
        engine::Ref<WorldRankItemAdapterView> self(this);
        scroll_ = engine::tween::ToFloat([self] { return self ? self->ScrollOffset() : 0.0f; },
                                         [self](const float& v) {
                                             if (self) self->SetScrollOffset(v);
                                         },
                                         std::clamp(ItemStart(index), 0.0f, std::max(0.0f, ContentSize() - ViewportSize())),
                                         kScrollSeconds);
        scroll_->SetLink(this);
    }
    if (onDone) {
        // The callback has its own timer, as long as the scroll, so it does not depend on a scroll
        // having been started.
        scrollDone_ = engine::tween::DelayedCall(kScrollSeconds, std::move(onDone));
        scrollDone_->SetLink(this);
    }
}

void WorldRankItemAdapterView::OnTopButton() {
    engine::Ref<PageTurnButtonView> top = topPageTurnButtonView;
    ScrollToIndex(0, [top] {
        if (top) top->SetVisible(false, false);
    });
}

void WorldRankItemAdapterView::OnBottomButton() {
    engine::Ref<PageTurnButtonView> bottom = bottomPageTurnButtonView;
    // Count() is one past the last row, which ScrollToIndex turns into the last row.
    ScrollToIndex(Count(), [bottom] {
        if (bottom) bottom->SetVisible(false, false);
    });
}

// A scrollPos of 1 or more is the top of the list and 0 or less the bottom. At 0.5 both buttons
// show; at 1 only the bottom one, at 0 only the top one.
void WorldRankItemAdapterView::ShowPageTurnButtons() {
    if (auto* top = topPageTurnButtonView.Get()) top->SetVisible(scrollPos < 1, false);
    if (auto* bottom = bottomPageTurnButtonView.Get()) bottom->SetVisible(scrollPos > 0, false);
}

void WorldRankItemAdapterView::HidePageTurnButtons(bool animate) {
    for (auto* b : {topPageTurnButtonView.Get(), bottomPageTurnButtonView.Get()})
        if (b) b->SetVisible(false, animate);
}

void WorldRankItemAdapterView::StopTimers() {
    for (auto* t : {&scrollDone_, &hideButtonsRoutine_})
        if (auto s = std::move(*t); s && s->IsActive()) s->Kill(false);
}

// The game type is stored and the handler subscribed before the request goes out, since Request
// and OnRank both read listInit and a reply must find its listener.
void WorldRankItemAdapterView::Show(const WorldRankListInit& init) {
    Setup();
    listInit = init;
    if (auto* countDown = rankCountDown.Get()) countDown->Init(init.GameType);
    // A repeated Show must not subscribe twice. If there is no bus yet the flag stays false and
    // the next Show tries again.
    if (!subscribed_) {
        if (EventBus* bus = ActivityEvents::Bus()) {
            bus->Subscribe<GameplayRankEvent>(RankHandler(this, &WorldRankItemAdapterView::OnRank));
            subscribed_ = true;
        }
    }
    if (ServerUrl::IsInternetReachable()) {
        Publish(NetworkStateEvent{NetworkState::Network});
        Request(1);
    } else {
        Publish(NetworkStateEvent{NetworkState::NoNetwork});
        OnNetworkState(false);
    }
    HidePageTurnButtons(false);
    // Counts as the top until a drag starts, as it is above 1.
    scrollPos = 3.402823466e+38;
}

// Publishes the end of loading even if a page is still awaited, since its reply will no longer be
// handled here.
void WorldRankItemAdapterView::Release() {
    StopTimers();
    Publish(RankLoadingEvent{false});
    pageCount = 0;
    currentPage = 0;
    // A page left pending would make Request return early at the next Show.
    pending_ = 0;
    if (subscribed_) {
        if (EventBus* bus = ActivityEvents::Bus())
            bus->Unsubscribe<GameplayRankEvent>(RankHandler(this, &WorldRankItemAdapterView::OnRank));
        subscribed_ = false;
    }
}

// The bus handler is bound to this object, so it has to be removed before the object goes away.
void WorldRankItemAdapterView::OnDestroy() { Release(); }

// Only the loss of the network acts here; its return does not reload anything.
void WorldRankItemAdapterView::OnNetworkState(bool reachable) {
    if (reachable) return;
    Clear();
    if (selfView) selfView->GetGameObject()->SetActive(false);
}

void WorldRankItemAdapterView::Clear() {
    if (!Data || Data->Count() == 0) return;
    Data->ResetItems(std::vector<WorldRankRowData>{});
}

// Adds the rows at the end in the order given, without sorting and without touching currentPage.
void WorldRankItemAdapterView::Append(const std::vector<WorldRankRowData>& rows) {
    Setup();
    if (!rows.empty()) Data->InsertItems(Data->Count(), rows);
}

// Returns null for an index out of range. The pointer leads into the list's own storage, so use it
// before the rows change.
const WorldRankRowData* WorldRankItemAdapterView::GetItem(int index) const {
    if (!Data || index < 0 || index >= Data->Count()) return nullptr;
    return &(*Data)[index];
}

void WorldRankItemAdapterView::Request(int32_t page) {
    // One page in flight: a second pull before the answer asks nothing.
    if (pending_ != 0) return;
    // Pages start at 1, so 0 is free to mean that nothing is awaited. It is set before the request
    // is sent, so even an immediate reply finds it.
    pending_ = page;
    Publish(RankLoadingEvent{true});
    GameplayRankUtil::RequestRankPage(listInit.GameType, page);
}

void WorldRankItemAdapterView::OnRank(const GameplayRankEvent& e) {
    if (!e.Resp) return;
    const auto& resp = *e.Resp;
    // Rank events reach this handler whatever their game type, so a reply for another ranking is
    // dropped before it can change any state.
    if (static_cast<int32_t>(resp.gametype()) != listInit.GameType) {
        engine::Log::Warning(engine::Format("world rank: a reply of game type {0} left out", static_cast<int32_t>(resp.gametype())));
        return;
    }
    const int32_t page = resp.page();
    // Cleared before the order check below, so an awaited page that is then left out does not
    // block later requests.
    if (page == pending_) pending_ = 0;
    // Page 1 replaces the list; another page is appended once, after the one before it.
    if (page != 1 && page != currentPage + 1) {
        engine::Log::Warning(engine::Format("world rank: page {0} after page {1} left out", page, currentPage));
        return;
    }
    // Rows are written into kept storage (the list's own for page 1), so a page of known size
    // reuses the strings it had.
    Setup();
    auto& target = page == 1 ? Data->List() : scratch_;
    podium_.clear();
    size_t n = 0;
    for (const auto& info : resp.list()) {
        // Podium ranks are kept out of the scrolling list, so no player appears in both.
        if (info.rank() >= 1 && info.rank() <= 3) {
            podium_.push_back(WorldRankRowData::From(info));
            continue;
        }
        // Existing rows are overwritten before new ones are added: with 20 kept rows and 25 in the
        // reply, 20 are reused and 5 added.
        if (n == target.size()) target.emplace_back();
        WorldRankRowData::Assign(target[n++], info);
    }
    // Drops leftovers of a longer earlier page: 12 rows written over 20 leave 12.
    target.resize(n);
    // Sorts only the rows of this page; those of earlier pages keep their places.
    std::sort(target.begin(), target.end());
    pageCount = resp.pagecount();
    WorldRankRowData::Assign(self_, resp.self());
    if (page == 1) {
        // If the player ranks 1 to 3 but the reply's list lacks them, their own record fills the
        // podium. Being last, it does not displace another player listed with the same rank.
        if (self_.Rank >= 1 && self_.Rank <= 3 &&
            std::none_of(podium_.begin(), podium_.end(), [&](const WorldRankRowData& r) { return r.UserId == self_.UserId; }))
            podium_.push_back(self_);
        if (top3View) top3View->Show(podium_);
    }
    Publish(RankLoadingEvent{false});
    Publish(NetworkStateEvent{NetworkState::Network});
    if (page == 1) {
        // The rows were written straight into Data's storage, so the list must be told the new
        // count itself.
        ResetItems(Data->Count());
        if (Count() > 0) {
            ScrollTo(0);
            if (auto* top = topPageTurnButtonView.Get()) top->SetVisible(false, false);
        }
    } else if (n > 0) {
        // Taken before the insertion, because InsertItems needs the position of the first new row:
        // 20 rows plus 15 new ones gives InsertItems(20, 15).
        const int at = Data->Count();
        Data->List().insert(Data->List().end(), std::make_move_iterator(scratch_.begin()), std::make_move_iterator(scratch_.end()));
        scratch_.clear();
        InsertItems(at, static_cast<int>(n));
    }
    if (selfView) {
        if (!selfView->GetGameObject()->ActiveSelf()) selfView->GetGameObject()->SetActive(true);
        selfView->Init(self_, 0);
    }
    // Page 1 sets this back to 1, so page 2 is the next one accepted. An empty page also moves it
    // on.
    currentPage = page;
}

// Below 0 the list was pulled past its end, at 1 or above it was released at the top. Offline,
// both cases clear the list and return without touching the buttons.
void WorldRankItemAdapterView::EndDrag() {
    if (scrollPos < 0) {
        if (!ServerUrl::IsInternetReachable()) {
            Publish(NetworkStateEvent{NetworkState::NoNetwork});
            OnNetworkState(false);
            return;
        }
        // With 3 pages and page 2 loaded, page 3 is requested; with page 3 loaded, nothing is.
        if (pageCount >= currentPage + 1) Request(currentPage + 1);
    }
    if (scrollPos >= 1) {
        if (!ServerUrl::IsInternetReachable()) {
            Publish(NetworkStateEvent{NetworkState::NoNetwork});
            OnNetworkState(false);
            return;
        }
        // Reloads from the start; OnRank then replaces all rows with the new page 1.
        Request(1);
    }
    // The jump buttons by where the list is, faded out 5 s after the last drag.
    ShowPageTurnButtons();
    // A wait left from an earlier drag would hide the buttons too soon after this one.
    if (auto s = std::move(hideButtonsRoutine_); s && s->IsActive()) s->Kill(false);
    engine::Ref<WorldRankItemAdapterView> self(this);
    hideButtonsRoutine_ = engine::tween::DelayedCall(kButtonsHideAfter, [self] {
        if (self) self->HidePageTurnButtons(true);
    });
    hideButtonsRoutine_->SetLink(this);
}

void WorldRankItemAdapterView::OnDrag(engine::ui::PointerEventData& e) {
    OSAListBase::OnDrag(e);
    ShowPageTurnButtons();
}

void WorldRankItemAdapterView::OnBeginDrag(engine::ui::PointerEventData& e) {
    OSAListBase::OnBeginDrag(e);
    // Lies between the two limits in EndDrag, so a drag that leaves it unchanged requests no page.
    // It also replaces the large value set by Show.
    scrollPos = 0.5;
}

void WorldRankItemAdapterView::OnEndDrag(engine::ui::PointerEventData& e) {
    OSAListBase::OnEndDrag(e);
    EndDrag();
}

void WorldRankItemAdapterView::SetViewsHolderData(Holder* holder, const WorldRankRowData& row) {
    // Holders are reused for different records, which is why Init resets the medals and compares
    // with what is already shown.
    if (holder->cell) holder->cell->Init(row, holder->ItemIndex);
}
