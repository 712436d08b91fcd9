/*
 * Draws a workshop's slots as rows in the dialog and as a strip over the workshop, and keeps their
 * timers running. The queue panel listens to the crafting data and rebuilds its rows on a change;
 * a tap on a row travels back through the panel to the action set for the slot's state. Views are
 * pooled, so each Init has to deal with what the previous entry left, above all its count-down. A
 * row registers with CountDownCenter under a text key and must leave under that same key before it
 * takes another entry or is destroyed.
 */
#include "game/crafting/ui/CraftingQueuePanel.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/kit/CountDownCenter.h"
#include "foundation/kit/TimeKit.h"
#include "game/crafting/ElementCraftingLogic.h"
#include "game/kit/CountdownFormat.h"
#include "game/crafting/ui/CraftingQueueActions.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "ui/widgets/ButtonNode.h"

using namespace homeland_model;

namespace {
// The queue states as plain integers, to compare with the observed value. Tap's range check relies
// on kWait being the lowest and kFinish the highest.
constexpr int32_t kWait = static_cast<int32_t>(QueueState::Waiting);
constexpr int32_t kCrafting = static_cast<int32_t>(QueueState::Crafting);
constexpr int32_t kFinish = static_cast<int32_t>(QueueState::Finish);

engine::GameObject* Node(engine::Transform* parent, const char* name, bool active = true) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::ui::RectTransform>();
    go->SetActive(active);
    return go;
}
void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
// "<prefix><element>_<slot>" in place (the key's buffer is reused).
void KeyOf(std::string& out, const char* prefix, int32_t element, int32_t slot) {
    // Large enough for the longest key: 18 characters of "crafting_top_info_", two numbers of up
    // to 11 and the underscore make 41. Check this again for a longer prefix, because snprintf
    // returns the untruncated length and that many characters are copied.
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "%s%d_%d", prefix, element, slot);
    out.assign(buf, static_cast<size_t>(std::max(0, n)));
}
// `shownKey`: the ShortKey of what the label shows (-1: anything else).
void SetCountdown(engine::ui::Text* text, int64_t seconds, int64_t& shownKey) {
    const int64_t key = CountdownFormat::ShortKey(seconds);
    // The text is rebuilt when its shown form changes. Code that writes the label by other means
    // must set shownKey back to -1, or the next equal value is skipped.
    if (key == shownKey) return;
    shownKey = key;
    CountdownFormat::Buffer buf;
    const std::string_view s = CountdownFormat::Short(seconds, buf);
    text->text.assign(s.data(), s.size());
}
int64_t SecondsLeft(const ElementCraftingSlotData& slot) {
    return CraftingQueueActions::RemainingSeconds(slot.endTs, TimeKit::GetServerTime());
}
}  // namespace

// --- rows

CraftingQueueItem* CraftingQueueItem::Build(engine::Transform* parent) {
    engine::GameObject* go = Node(parent, "QueueItem");
    auto* row = go->AddComponent<CraftingQueueItem>();
    ui::MakeButton(*go, row, &CraftingQueueItem::OnItemClick);
    engine::Transform* t = go->GetTransform();
    row->item = RewardDisplayItem::Build(t);
    row->emptyView = Node(t, "Empty");
    row->emptyFrame = Node(row->emptyView->GetTransform(), "Frame")->AddComponent<engine::ui::Image>();
    for (int i = 0; i < 2; ++i) {
        row->emptyFrameSprites[i] = std::make_shared<engine::ui::Sprite>();
        row->emptyFrameSprites[i]->name = i == 0 ? "queue_empty" : "queue_empty_highlight";
    }
    row->filledView = Node(t, "Filled");
    engine::Transform* f = row->filledView->GetTransform();
    row->filledWait = Node(f, "Wait");
    row->filledProducing = Node(f, "Producing");
    row->filledCostTips = PurchaseCostView::Build(row->filledProducing->GetTransform(), "SkipPrice");
    row->filledCountDown = Node(row->filledProducing->GetTransform(), "CountDown")->AddComponent<engine::ui::Text>();
    row->countDownMask = Node(row->filledProducing->GetTransform(), "Mask")->AddComponent<engine::ui::Image>();
    row->filledFinish = Node(f, "Finish");
    return row;
}

std::string CraftingQueueItem::CountdownKey() const {
    std::string key;
    KeyOf(key, "crafting_item_", model_.ElementId, model_.SlotIndex);
    return key;
}

void CraftingQueueItem::StopListening() {
    // An empty key means nothing is registered, so a second call does nothing. The stored key is
    // used rather than CountdownKey(), which follows model_ and may already name another slot.
    if (listeningKey_.empty()) return;
    if (CountDownCenter* center = CountDownCenter::DefaultCenter())
        center->ExitCountDown(listeningKey_, CountDownCenter::Callback(this, &CraftingQueueItem::OnTick));
    listeningKey_.clear();
}

void CraftingQueueItem::OnDestroy() { StopListening(); }

void CraftingQueueItem::ShowState(int32_t state) {
    SetActive(filledView, true);
    SetActive(filledWait, state == kWait);
    SetActive(filledProducing, state == kCrafting);
    SetActive(filledFinish, state == kFinish);
    SetActive(emptyView, false);
}

void CraftingQueueItem::Init(CraftingQueueItemData model) {
    // The row comes from a pool, and the old entry's ticks would otherwise be drawn over the new
    // one. The two -1 values below force the time and the price to be drawn afresh.
    StopListening();
    model_ = std::move(model);
    recipe_ = nullptr;
    shownKey_ = -1;
    shownPrice_ = -1;
    if (!model_.Slot) {
        SetActive(item ? item->GetGameObject() : nullptr, false);
        SetActive(emptyView, true);
        SetActive(filledView, false);
        SetActive(filledWait, false);
        SetActive(filledProducing, false);
        SetActive(filledFinish, false);
    } else {
        recipe_ = ElementDataExtensions::FindRecipe(model_.Slot->recipeId);
        if (recipe_ && item) {
            item->GetGameObject()->SetActive(true);
            item->Show(recipe_->outputItem);
        }
        const int32_t state = model_.Slot->state.Value();
        ShowState(state);
        if (state == kCrafting) {
            const int64_t left = SecondsLeft(*model_.Slot);
            // Called by hand so that the row shows its time at once and not after the first tick.
            // An entry whose time is already up passes 0 here and is drawn as finished, with no
            // count-down started. The clamp fits 64-bit seconds into the int32_t that OnTick and
            // the centre take.
            OnTick(static_cast<int32_t>(std::min<int64_t>(left, INT32_MAX)));
            if (left >= 1)
                if (CountDownCenter* center = CountDownCenter::DefaultCenter()) {
                    KeyOf(listeningKey_, "crafting_item_", model_.ElementId, model_.SlotIndex);
                    center->StartCountDown(static_cast<int32_t>(std::min<int64_t>(left, INT32_MAX)), listeningKey_,
                                           CountDownCenter::Callback(this, &CraftingQueueItem::OnTick));
                }
        }
    }
    // A reused row may still carry the highlight sprite.
    Highlight(false);
}

void CraftingQueueItem::OnTick(int32_t s) {
    if (!model_.Slot) return;
    // The row turns to finished when its own timer ends. The slot's state is not written, and Tap
    // goes by that state, so until the records change a tap still counts as one on a crafting
    // slot.
    if (s < 1) {
        if (filledCountDown) filledCountDown->text.clear();
        shownKey_ = -1;
        SetActive(countDownMask ? countDownMask->GetGameObject() : nullptr, false);
        ShowState(kFinish);  // before the records say so
        return;
    }
    if (filledCostTips) {
        // The price steps far more slowly than the seconds: the view is redrawn when it changes.
        const public_::Item price = CraftingQueueActions::SkipPrice(*model_.Slot);
        if (price.count() != shownPrice_) {
            filledCostTips->Show(price);
            shownPrice_ = price.count();
        }
    }
    countDownFill = CountdownFormat::Fill(s, recipe_ ? recipe_->cd : 0);
    SetActive(countDownMask ? countDownMask->GetGameObject() : nullptr, true);
    if (filledCountDown) SetCountdown(filledCountDown, s, shownKey_);
}

void CraftingQueueItem::Highlight(bool on) {
    if (emptyFrame) emptyFrame->sprite = emptyFrameSprites[on ? 1 : 0];
}

void CraftingQueueItem::OnItemClick() {
    if (model_.OnClick) model_.OnClick();
}

// --- queue

CraftingQueuePanel* CraftingQueuePanel::Build(engine::Transform* parent) {
    engine::GameObject* go = Node(parent, "CraftingQueuePanel");
    auto* panel = go->AddComponent<CraftingQueuePanel>();
    panel->queueItemRoot = Node(go->GetTransform(), "Rows")->GetTransform();
    panel->rows_ = ViewPool<CraftingQueueItem>(panel->queueItemRoot, &CraftingQueueItem::Build);
    return panel;
}

void CraftingQueuePanel::Watch() {
    if (!model_.CraftingData) return;
    model_.CraftingData->slotQueue.Register(Vantor::Observables::Runtime::ObservableList<std::shared_ptr<ElementCraftingSlotData>>::SimpleListener(
        this, &CraftingQueuePanel::Redraw));
    model_.CraftingData->maxSlotCnt.Register(
        Vantor::Observables::Runtime::ObservableProperty<int32_t>::Listener(this, &CraftingQueuePanel::OnSlotCount));
}

// Must run while model_ still points at the data that Watch registered with. The listeners are
// built from the same object and method as there, so that they match.
void CraftingQueuePanel::Unwatch() {
    if (!model_.CraftingData) return;
    model_.CraftingData->slotQueue.UnRegisterEvent(Vantor::Observables::Runtime::ObservableList<std::shared_ptr<ElementCraftingSlotData>>::SimpleListener(
        this, &CraftingQueuePanel::Redraw));
    model_.CraftingData->maxSlotCnt.UnRegisterEvent(
        Vantor::Observables::Runtime::ObservableProperty<int32_t>::Listener(this, &CraftingQueuePanel::OnSlotCount));
}

void CraftingQueuePanel::Init(CraftingQueuePanelData model) {
    // Order matters: with model_ replaced first, the old data would keep its listeners and go on
    // redrawing this panel.
    Unwatch();
    model_ = std::move(model);
    Watch();
    Redraw();
}

void CraftingQueuePanel::Redraw() {
    if (!model_.CraftingData) {
        rows_.Activate(0);
        return;
    }
    // Rows follow the slots owned, not the entries: 4 slots and 2 entries give 2 filled and 2
    // empty rows. An entry at or beyond the slot count gets no row.
    const int32_t slots = std::max(0, model_.CraftingData->maxSlotCnt.Value());
    const auto& queue = model_.CraftingData->slotQueue;
    std::vector<CraftingQueueItemData> models;
    models.reserve(static_cast<size_t>(slots));
    for (int32_t i = 0; i < slots; ++i) {
        CraftingQueueItemData m;
        m.ElementId = model_.ElementId;
        m.SlotIndex = i;
        if (i < queue.Count()) m.Slot = queue[static_cast<size_t>(i)];
        models.push_back(std::move(m));
    }
    auto state = [](const CraftingQueueItemData& m) { return m.Slot ? m.Slot->state.Value() : -1; };
    // Two keys: crafting before the rest, then waiting before the rest. Finished and empty rows
    // compare equal and keep slot order, which is why the sort must be stable. Slots 0 to 3 being
    // finished, waiting, crafting and empty come out as 2, 1, 0, 3.
    std::stable_sort(models.begin(), models.end(), [&](const CraftingQueueItemData& a, const CraftingQueueItemData& b) {
        const int ka = state(a) == kCrafting ? 0 : 1, kb = state(b) == kCrafting ? 0 : 1;
        if (ka != kb) return ka < kb;
        return (state(a) == kWait ? 0 : 1) < (state(b) == kWait ? 0 : 1);
    });
    rows_.Activate(models.size());
    engine::Ref<CraftingQueuePanel> self(this);
    for (size_t k = 0; k < models.size(); ++k) {
        CraftingQueueItemData& m = models[k];
        // Taken before OnClick is set, so the handler holds the slot's data without a copy of
        // itself, and apart from m, which is moved into the row. The handler goes through a Ref
        // because a click may reach it after the panel is gone.
        const CraftingQueueItemData copy = m;
        m.OnClick = [self, copy] {
            if (auto* p = self.Get()) p->Tap(copy);
        };
        rows_[k]->Init(std::move(m));
    }
}

void CraftingQueuePanel::Tap(const CraftingQueueItemData& row) {
    if (!row.Slot) return;
    const int32_t s = row.Slot->state.Value();
    const SlotAction& action = s == kWait ? model_.OnWaitingSlot : s == kCrafting ? model_.OnSpeedUpSlot : model_.OnFinishedSlot;
    // An unknown state falls through to OnFinishedSlot above; the range check keeps it from being
    // called. The action gets the slot index, not the row's place on screen: after sorting, the
    // top row may be slot 2.
    if (s >= kWait && s <= kFinish && action) action(row.SlotIndex);
}

void CraftingQueuePanel::HighlightEmptySlot(bool on) {
    // Just the first empty row on screen is touched; a full queue has none and nothing changes.
    for (size_t i = 0; i < rows_.Active(); ++i)
        if (rows_[i]->IsEmpty()) {
            rows_[i]->Highlight(on);
            return;
        }
}

// --- top strip

CraftingTopInfoItem* CraftingTopInfoItem::Build(engine::Transform* parent) {
    engine::GameObject* go = Node(parent, "TopInfoItem");
    auto* it = go->AddComponent<CraftingTopInfoItem>();
    it->item = RewardDisplayItem::Build(go->GetTransform());
    it->countDown = Node(go->GetTransform(), "CountDown")->AddComponent<engine::ui::Text>();
    return it;
}

void CraftingTopInfoItem::StopListening() {
    if (listeningKey_.empty()) return;
    if (CountDownCenter* center = CountDownCenter::DefaultCenter())
        center->ExitCountDown(listeningKey_, CountDownCenter::Callback(this, &CraftingTopInfoItem::OnTick));
    listeningKey_.clear();
}

void CraftingTopInfoItem::OnDestroy() { StopListening(); }

void CraftingTopInfoItem::Init(CraftingTopInfoItemData model) {
    model_ = std::move(model);
    shownKey_ = -1;
    StopListening();
    const ElementCraftingSlotData* slot = model_.Slot.get();
    if (!slot) return;
    if (const RecipeInfo* recipe = ElementDataExtensions::FindRecipe(slot->recipeId); recipe && item) item->Show(recipe->outputItem);
    const bool crafting = slot->state.Value() == kCrafting;
    SetActive(countDown ? countDown->GetGameObject() : nullptr, crafting);
    if (!crafting) return;
    const int64_t left = std::min<int64_t>(SecondsLeft(*slot), INT32_MAX);
    OnTick(static_cast<int32_t>(left));
    if (left > 0)
        if (CountDownCenter* center = CountDownCenter::DefaultCenter()) {
            // Keyed by this item's instance id and not by slot, so two strip items of one workshop
            // do not share a count-down.
            KeyOf(listeningKey_, "crafting_top_info_", model_.ElementId, GetInstanceID());
            center->StartCountDown(static_cast<int32_t>(left), listeningKey_, CountDownCenter::Callback(this, &CraftingTopInfoItem::OnTick));
        }
}

void CraftingTopInfoItem::OnTick(int32_t s) {
    if (!countDown) return;
    if (s > 0) {
        SetCountdown(countDown, s, shownKey_);
        return;
    }
    countDown->text.clear();
    shownKey_ = -1;
    countDown->GetGameObject()->SetActive(false);
}

CraftingTopInfo* CraftingTopInfo::Build(engine::Transform* parent) {
    engine::GameObject* go = Node(parent, "CraftingTopInfo");
    auto* top = go->AddComponent<CraftingTopInfo>();
    top->itemRoot = Node(go->GetTransform(), "Items")->GetTransform();
    top->items_ = ViewPool<CraftingTopInfoItem>(top->itemRoot, &CraftingTopInfoItem::Build);
    return top;
}

void CraftingTopInfo::Show(int32_t elementId, const ElementCraftingData& data) {
    // Queue indices in display order, 64 at most; further matches are left out. Entries crafting,
    // finished, waiting, finished give 1, 3, 0: waiting ones are not shown.
    std::array<int32_t, 64> order{};
    size_t n = 0;
    for (int pass = 0; pass < 2; ++pass)  // finished first, then crafting, each in queue order
        for (int32_t i = 0; i < data.slotQueue.Count() && n < order.size(); ++i) {
            const auto& s = data.slotQueue[static_cast<size_t>(i)];
            if (s && s->state.Value() == (pass == 0 ? kFinish : kCrafting)) order[n++] = i;
        }
    items_.Activate(n);
    for (size_t k = 0; k < n; ++k) items_[k]->Init({elementId, data.slotQueue[static_cast<size_t>(order[k])]});
}
