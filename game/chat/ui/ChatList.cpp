/*
 * Keeps the models of a conversation and binds them to recycled rows, measuring a row's height
 * only when its id is marked. Until Data exists, changes go to waiting_; Start then hands those
 * models over. messageIds_ holds a pending mark per id and pendingMeasures_ counts the set marks,
 * so the two must change together. A bind uses up the mark and requests a new size when the
 * measured height differs. Finished translations arrive through one global listener and either
 * refresh the visible row or mark the id for its next bind.
 */
#include "game/chat/ui/ChatList.h"

#include <algorithm>
#include <span>

#include "engine/base/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "game/chat/ChatTranslation.h"
#include "social/protocol/SocialProto.h"
#include "social/translate/TranslateHandler.h"

namespace {
// The list that hears finished translations (the one made last).
ChatList* g_translationListener = nullptr;
}  // namespace

ChatList::ChatList() {
    // Made once and handed to each row at bind, so a row can ask for its own height to be checked
    // again by message id.
    refresh_ = [this](const std::string& id) { RefreshItem(id); };
    // A row has some twenty objects: parked rows and rows of one shape are taken again without
    // switching any of them.
    _Params.keepRecycledActive = true;
}

// The kind is the model's shape, which lets a parked row be reused for a message of the same
// shape; an index outside the list gives 0.
int ChatList::ItemKind(int index) const {
    const ChatItemData* item = ItemAt(index);
    return item ? ChatContent::Shape(*item) : 0;
}

void ChatList::Awake() {
    // The built-in row template is used only when neither kind of prefab was set, and is
    // registered on first need.
    if (!_Params.ItemPrefab.IsValid() && !_Params.ItemPrefabObject) {
        if (!engine::Template::IsRegistered(ChatContent::kTemplate)) ChatContent::RegisterTemplate();
        _Params.ItemPrefab = engine::Template::Get(ChatContent::kTemplate);
    }
    g_translationListener = this;
    // The handlers capture nothing and go through the global, so a list that awakes later takes
    // over simply by replacing it.
    ChatTranslation::events().onTranslated = [](const std::shared_ptr<ChatTranslation::TranslateData>& record) {
        if (g_translationListener) g_translationListener->OnTranslated(record);
    };
    ChatTranslation::events().onUntranslated = [](const std::string& clientMsgId) {
        if (g_translationListener) g_translationListener->OnUntranslated(clientMsgId);
    };
}

void ChatList::Start() {
    OSAListBase::Start();
    // The waiting models are moved out before OnStart runs, so what the callback adds is not mixed
    // with them.
    std::vector<ChatItemData> early = std::move(waiting_);
    waiting_ = {};
    const bool toEnd = waitingToEnd_;
    waitingToEnd_ = false;
    // Moved out before the call, so the callback runs once and may set OnStart again without
    // destroying itself while running.
    if (auto start = std::move(OnStart)) {
        OnStart = nullptr;
        start();
    }
    if (early.empty()) return;
    if (Count() == 0) {
        // Nothing was added by the start, so the whole vector is moved in and announced once; its
        // ids were already marked when they were given.
        Data->List() = std::move(early);
        Data->NotifyListChangedExternally(waitingEndEdge_);
    } else {
        // After what the start added, as if they had come after it.
        for (const ChatItemData& item : early) AddOrUpdate(item);
    }
    if (toEnd) ScrollToEnd();
}

void ChatList::OnDestroy() {
    // A newer list may have taken the events over; only the current listener clears them,
    // otherwise the newer list would stop hearing translations.
    if (g_translationListener == this) {
        g_translationListener = nullptr;
        ChatTranslation::events().onTranslated = nullptr;
        ChatTranslation::events().onUntranslated = nullptr;
    }
    measureHolder_.reset();
}

void ChatList::OnInitialized() { OSAListBase::OnInitialized(); }

ChatContent* ChatList::MeasuringRow() {
    if (!measureHolder_) {
        // The index -1 belongs to no item. The holder is kept even if it has no cell, so the
        // result can be null and the caller needs a fallback.
        measureHolder_ = std::make_unique<ChatRowHolder>();
        if (_Params.ItemPrefabObject)
            measureHolder_->Init(_Params.ItemPrefabObject.Get(), _Params.content.Get(), -1);
        else
            measureHolder_->Init(_Params.ItemPrefab, _Params.content.Get(), -1);
        if (measureHolder_->root) {
            measureHolder_->root->SetName("MeasureHolder");
            measureHolder_->root->SetActive(false);
        }
    }
    return measureHolder_->cell;
}

void ChatList::MarkForMeasure(const ChatItemData& item) { MarkForMeasure(item.ClientMsgID()); }

void ChatList::MarkForMeasure(const std::string& clientMsgId) {
    bool& pending = messageIds_[clientMsgId];
    // An id already pending is not counted again: marking one id twice leaves pendingMeasures_
    // raised by 1, matching the single decrement at its bind.
    if (pending) return;
    pending = true;
    ++pendingMeasures_;
}

void ChatList::MarkAllForMeasure(const std::vector<ChatItemData>& items) {
    for (const ChatItemData& item : items) MarkForMeasure(item);
}

void ChatList::ResetData(const std::vector<ChatItemData>& items, bool keepEndEdge) {
    MarkAllForMeasure(items);
    if (Data) return Data->ResetItems(items, keepEndEdge);
    waiting_ = items;
    waitingEndEdge_ = keepEndEdge;
    // A scroll to the end asked for the replaced models no longer applies to the new ones.
    waitingToEnd_ = false;
}

void ChatList::InsertItems(int index, const std::vector<ChatItemData>& items, bool keepEndEdge) {
    MarkAllForMeasure(items);
    if (Data) return Data->InsertItems(index, items, keepEndEdge);
    // An index equal to Count() is valid and appends.
    if (index < 0 || index > Count()) throw engine::ArgumentOutOfRangeException("index");
    waiting_.insert(waiting_.begin() + index, items.begin(), items.end());
    waitingEndEdge_ = keepEndEdge;
}

int ChatList::IndexOf(const std::string& id) const {
    const std::vector<ChatItemData>& items = Items();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].ClientMsgID() == id) return static_cast<int>(i);
    return -1;
}

const ChatItemData* ChatList::ItemAt(int index) const {
    return index >= 0 && index < Count() ? &Items()[static_cast<size_t>(index)] : nullptr;
}

// A known id keeps its place and its measured size, since replacing does not mark it. An id that
// was removed is still in messageIds_, but IndexOf gives -1, so it is marked again and appended
// like a new one.
void ChatList::AddOrUpdate(const ChatItemData& item) {
    if (messageIds_.ContainsKey(item.ClientMsgID())) {
        if (int i = IndexOf(item.ClientMsgID()); i >= 0) {
            Items()[static_cast<size_t>(i)] = item;
            // Only a visible row is bound again here; the others pick up the new model when they
            // scroll in.
            if (ChatRowHolder* h = Data ? GetItemViewsHolderIfVisible(i) : nullptr) SetViewsHolderData(h, item);
            return;
        }
    }
    MarkForMeasure(item);
    if (Data) return Data->InsertItemsAtEnd(std::span<const ChatItemData>(&item, 1));
    waiting_.push_back(item);
}

bool ChatList::Remove(const std::string& id) {
    const int i = IndexOf(id);
    if (i < 0) return false;
    if (Data) Data->RemoveItems(i, 1);
    else waiting_.erase(waiting_.begin() + i);
    return true;
}

// Takes the largest index instead of relying on the order of the holders; -1 when no row is
// visible.
int ChatList::LastVisibleIndex() const {
    int last = -1;
    for (int i = 0; i < VisibleItemsCount(); ++i) last = std::max(last, GetBaseItemViewsHolder(i)->ItemIndex);
    return last;
}

// Only a positive sign asks for older messages. With rows 4, 5 and 6 visible, the message of item
// 4 becomes EarliestMessage, set before OnLoadEarlier so that the callback can read it.
// OnItemsUpdated is raised for either sign.
void ChatList::OnPullReleased(float sign) {
    if (sign > 0 && VisibleItemsCount() > 0 && Data) {
        int first = -1;
        for (int i = 0; i < VisibleItemsCount(); ++i) {
            const int index = GetBaseItemViewsHolder(i)->ItemIndex;
            if (first < 0 || index < first) first = index;
        }
        if (first >= 0 && first < Data->Count()) {
            EarliestMessage = (*Data)[first].Message;
            if (OnLoadEarlier) OnLoadEarlier();
        }
    }
    OnItemsUpdated.Invoke();
}

ChatContent* ChatList::VisibleRow(const std::string& id) const {
    if (!Data) return nullptr;
    for (int i = 0; i < VisibleItemsCount(); ++i) {
        auto* h = GetItemViewsHolder(i);
        // The index is checked against Data because a holder's index is not taken to be within the
        // current list.
        if (h && h->cell && h->ItemIndex < Data->Count() && (*Data)[h->ItemIndex].ClientMsgID() == id) return h->cell;
    }
    return nullptr;
}

void ChatList::RefreshItem(const std::string& id) {
    if (!Data) return;
    for (int i = 0; i < VisibleItemsCount(); ++i) {
        auto* h = GetItemViewsHolder(i);
        if (!h || !h->cell || h->ItemIndex >= Data->Count() || (*Data)[h->ItemIndex].ClientMsgID() != id) continue;
        ++measures_;
        // Measures the visible row itself, with whatever it shows now, and asks for a resize only
        // if the height changed.
        const float height = h->cell->MeasureHeight();
        if (height != ItemSize(h->ItemIndex)) RequestChangeItemSize(h->ItemIndex, height);
        return;
    }
}

void ChatList::OnTranslated(const std::shared_ptr<ChatTranslation::TranslateData>& record) {
    if (!record || !record->TranslateMsg) return;
    const std::string& id = record->TranslateMsg->clientmsgid();
    ChatContent* row = VisibleRow(id);
    if (!row) {
        // An off-screen row has nothing to update now; the mark makes its next bind measure it
        // with the translation.
        MarkForMeasure(id);
        return;
    }
    // The text must be set before the refresh, or the old height would be measured.
    row->ShowTranslation(record->TranslateMsg->text());
    RefreshItem(id);
}

void ChatList::OnUntranslated(const std::string& clientMsgId) {
    ChatContent* row = VisibleRow(clientMsgId);
    if (!row) return;  // a row bound later asks the translation's state itself
    row->RefreshTranslateState();
    RefreshItem(clientMsgId);
}

void ChatList::ScrollToEnd() {
    if (Count() == 0) return;
    if (!Data) {
        waitingToEnd_ = true;
        return;
    }
    // Position 0 is the end of the list, where the newest message is.
    SetNormalizedPosition(0);
}

void ChatList::BindRow(ChatContent* row, const ChatItemData& model) { row->Bind(model, onItemOperate, refresh_); }

namespace {
// Asks the cache for the lines of `size` bytes at `p` (no wait, no fault on any address).
void Prefetch(const void* p, size_t size) {
    const char* bytes = static_cast<const char*>(p);
    for (size_t at = 0; at < size; at += 64) __builtin_prefetch(bytes + at);
}
}  // namespace

void ChatList::PrefetchAhead(int index) {
    // A scroll binds the rows past this one a row at a time, frames apart, in the direction of the
    // last two binds: they are fetched in steps, each reading only what the bind before fetched
    // (the item three rows on, the message of the one two rows on, the text of the next one).
    const int step = index < lastBound_ ? -1 : 1;
    // Going from item 9 to 10 gives step 1: item 13, the message of 12 and the text of 11 are
    // fetched. The bind of 9 had already fetched item 12 and the message of 11, so following those
    // pointers here should not stall.
    lastBound_ = index;
    const std::vector<ChatItemData>& items = Data->List();
    const int n = static_cast<int>(items.size());
    auto message = [&](int i) { return i >= 0 && i < n ? items[static_cast<size_t>(i)].Message.get() : nullptr; };
    if (const int i = index + 3 * step; i >= 0 && i < n) Prefetch(&items[static_cast<size_t>(i)], sizeof(ChatItemData));
    if (const auto* m = message(index + 2 * step)) Prefetch(m, sizeof(*m));
    if (const auto* m = message(index + step)) Prefetch(m->Content.data(), m->Content.size());
}

void ChatList::SetViewsHolderData(ChatRowHolder* holder, const ChatItemData& model) {
    if (!holder->cell) return;
    if (Data && holder->ItemIndex >= 0) PrefetchAhead(holder->ItemIndex);
    BindRow(holder->cell, model);
    if (pendingMeasures_ == 0) return;  // every row measured: no hashing of the id
    // The count may come from other ids, so this model's own mark is still checked; a row without
    // one keeps its size.
    bool* pending = messageIds_.Find(model.ClientMsgID());
    if (!pending || !*pending) return;
    *pending = false;
    --pendingMeasures_;
    ChatContent* measuring = MeasuringRow();
    // Without a hidden row the visible one is measured; it is already bound, so the second bind is
    // skipped.
    if (!measuring) measuring = holder->cell;
    if (measuring != holder->cell) BindRow(measuring, model);
    ++measures_;
    const float height = measuring->MeasureHeight();
    if (holder->ItemIndex >= 0 && height != ItemSize(holder->ItemIndex)) RequestChangeItemSize(holder->ItemIndex, height);
}

void ChatList::PostRebuildLayoutDueToScrollViewSizeChange() {
    // Heights from the old view size no longer hold. Rows are only marked here and measured one by
    // one as they are bound.
    if (Data) MarkAllForMeasure(Data->List());
}
