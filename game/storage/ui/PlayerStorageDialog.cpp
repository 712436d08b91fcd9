/*
 * Shows the player's stored items by tab and lets the player discard part of a stack. The dialog
 * hands the chosen tab to the panel, which rebuilds its cells from the land's item filter and the
 * storage counts. A cell click opens the drop dialog with the same shared item object that the
 * cell draws, so a discard that lowers its count is seen by the panel's close action. The buttons
 * and the slider both feed one selected amount, kept between 0 and the owned count read at Show.
 */
#include "game/storage/ui/PlayerStorageDialog.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/l10n/Localization.h"
#include "engine/math/ColorUtility.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/components/WrappedSlider.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "game/items/CollectTargetRegistry.h"
#include "game/items/ItemStorageAccess.h"
#include "game/homeland/ElementStorageLogic.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/app/ConfigTables.h"
#include "game/app/EventRequestFactory.h"
#include "game/app/RequestSender.h"
#include "model/LandConfig.h"
#include "model/Resource.h"
#include "proto/game/request.pb.h"
#include "protocol/model/ItemKey.h"
#include "ui/dialogs/DialogUtil.h"
#include "ui/widgets/ButtonNode.h"

namespace {

const engine::HashSet<int32_t>* FilterItems() {
    // The returned pointer is borrowed from the current land detail, so callers use it at once and
    // do not store it. It is null when there is no land or no operation rule.
    auto d = HomelandContext::LandDetail;
    return d && d->OperationRule ? &d->OperationRule->filterItem : nullptr;
}

bool HasTag(int32_t key, const char* tag) {
    // Missing tables, an unknown key and an empty model all count as not having the tag.
    if (!ConfigTables::Res) return false;
    const auto* model = ConfigTables::Res->assetsModel.Find(key);
    return model && *model && (*model)->tags.Contains(tag);
}

}  // namespace

// ---- cell

void PlayerStorageItem::Setup(PlayerStorageItemVm model, int32_t index) {
    Model = std::move(model);
    Index = index;
    Redraw();
}

void PlayerStorageItem::Redraw() {
    if (itemRoot) itemRoot->SetActive(Model.Item != nullptr);
    if (rewardItem && Model.Item) rewardItem->SetItem(*Model.Item);
}

void PlayerStorageItem::OnItemClick() {
    if (Model.OnClick) Model.OnClick(this);
}

PlayerStorageItem* PlayerStorageItem::Create(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("PlayerStorageItem", parent);
    auto* cell = go->AddComponent<PlayerStorageItem>();
    // Redraw switches this inner root rather than the cell, so a cell without an item keeps its
    // own object and button.
    cell->itemRoot = engine::GameObject::Create("itemRoot", go->GetTransform());
    cell->rewardItem = engine::Ref<RewardDisplayItem>(RewardDisplayItem::Build(cell->itemRoot->GetTransform(), "rewardItem"));
    cell->countText = engine::Ref<engine::ui::Text>(cell->rewardItem->countText);
    go->AddComponent<engine::ui::Button>()->onClick += engine::Delegate<void()>(cell, &PlayerStorageItem::OnItemClick);
    return cell;
}

// ---- panel

void PlayerStorageItemPanel::ShowTab(StorageTab tab) {
    currentTab = tab;
    std::vector<int32_t> keys;
    const auto tag = tabTags.find(tab);
    // A key is listed if it is in the land's filter, carries the tab's tag and is in stock.
    // Without a filter, or for a tab with no tag, the list stays empty and nullState shows.
    if (const auto* filter = FilterItems(); filter && tag != tabTags.end())
        for (int32_t key : *filter)
            if (HasTag(key, tag->second.c_str()) && ItemStorageAccess::GetCount(key) > 0) keys.push_back(key);
    // Sorting gives the cells a fixed order that does not depend on how the set is iterated.
    std::sort(keys.begin(), keys.end());
    if (nullState) nullState->SetActive(keys.empty());
    // Cells are reused between tabs. Dead references go first, so that the size counts real cells;
    // then the pool grows to fit and is never cut back. With 5 cells and 3 keys, cells 0 to 2 are
    // filled and 3 and 4 are switched off.
    cells_.erase(std::remove_if(cells_.begin(), cells_.end(), [](const auto& c) { return !c; }), cells_.end());
    while (cells_.size() < keys.size()) cells_.emplace_back(PlayerStorageItem::Create(GetGameObject()->GetTransform()));
    for (size_t i = 0; i < cells_.size(); ++i) {
        const bool used = i < keys.size();
        cells_[i]->GetGameObject()->SetActive(used);
        if (!used) continue;
        PlayerStorageItemVm vm;
        vm.Item = std::make_shared<public_::Item>(protocol::ItemFromKey(keys[i], ItemStorageAccess::GetCount(keys[i])));
        // The reference lets a click on a cell that outlives the panel end quietly.
        vm.OnClick = [self = engine::Ref<PlayerStorageItemPanel>(this)](PlayerStorageItem* cell) {
            if (self) self->OpenDiscard(cell);
        };
        cells_[i]->Setup(std::move(vm), static_cast<int32_t>(i));
    }
    shown_ = keys.size();
    RefreshCount();
}

void PlayerStorageItemPanel::RefreshCount() {
    int64_t used = 0;
    // The sum runs over the whole filter, not the open tab, so the figure is the same on each tab.
    // Negative counts add nothing.
    if (const auto* filter = FilterItems())
        for (int32_t key : *filter) used += std::max<int64_t>(0, ItemStorageAccess::GetCount(key));
    PlayerStorage storage;
    const int64_t capacity = storage.GetCapacity(0);
    // Exactly full already takes the insufficient colour: 100 of 100 does, 99 of 100 does not.
    const auto& color = used < capacity ? sufficientColor : insufficientColor;
    if (countText)
        countText->text = engine::Format("{0} <color=#{1}>{2}</color>/{3}", engine::Localization::Get("label_building_warehouse_7"),
                                         engine::ColorUtility::ToHtmlStringRGB(color), used, capacity);
}

std::vector<PlayerStorageItem*> PlayerStorageItemPanel::Cells() const {
    std::vector<PlayerStorageItem*> out;
    // Cells from shown_ on are spares kept from a fuller tab and are left out.
    for (size_t i = 0; i < cells_.size() && i < shown_; ++i)
        if (cells_[i]) out.push_back(cells_[i].Get());
    return out;
}

void PlayerStorageItemPanel::OpenDiscard(PlayerStorageItem* cell) {
    if (!cell || !cell->Model.Item) return;
    auto context = std::make_shared<StorageDropContext>();
    context->Item = cell->Model.Item;
    engine::Ref<PlayerStorageItemPanel> self(this);
    engine::Ref<PlayerStorageItem> target(cell);
    auto item = cell->Model.Item;
    // The panel or the cell may be gone by the time this runs, hence the references. A used-up
    // stack needs the whole tab rebuilt so that its cell goes; otherwise redrawing the one cell is
    // enough, because it holds this same item.
    context->onCloseAction = [self, target, item] {
        if (!self) return;
        if (item->count() < 1)
            self->ShowTab(self->currentTab);
        else if (target)
            target->Redraw();
        self->RefreshCount();
    };
    DialogUtil::ShowDialog<StorageItemDropDialog>(context, DialogShowOption::kToast);
}

// ---- dialog

PlayerStorageDialog* PlayerStorageDialog::Build(engine::GameObject* root) {
    auto* d = root->AddComponent<PlayerStorageDialog>();
    auto* panel = engine::GameObject::Create("playerStorageItemPanel", root->GetTransform())->AddComponent<PlayerStorageItemPanel>();
    panel->nullState = engine::GameObject::Create("nullState", root->GetTransform());
    panel->countText = engine::GameObject::Create("countText", root->GetTransform())->AddComponent<engine::ui::Text>();
    d->playerStorageItemPanel = panel;
    engine::ui::Button* normal = ui::AddButton(*root, "NormalTab");
    normal->onClick += engine::Delegate<void()>([d] { d->SelectTab(StorageTab::Normal); });
    engine::ui::Button* advance = ui::AddButton(*root, "AdvanceTab");
    advance->onClick += engine::Delegate<void()>([d] { d->SelectTab(StorageTab::Advance); });
    ui::AddButton(*root, "Close", d, &PlayerStorageDialog::Close);
    return d;
}

void PlayerStorageDialog::RegisterTemplate() {
    // The drop dialog is registered together with this one because a cell click here opens it. The
    // checks make repeated calls harmless to templates already registered.
    if (!engine::Template::IsRegistered(kTemplate))
        engine::Template::Register(kTemplate, [](engine::GameObject& root) { Build(&root); });
    if (!engine::Template::IsRegistered(StorageItemDropDialog::kTemplate))
        engine::Template::Register(StorageItemDropDialog::kTemplate, [](engine::GameObject& root) { StorageItemDropDialog::Build(&root); });
}

void PlayerStorageDialog::Show() { SelectTab(StorageTab::Normal); }

void PlayerStorageDialog::SelectTab(StorageTab tab) {
    if (playerStorageItemPanel) playerStorageItemPanel->ShowTab(tab);
}

// ---- amount slider

ItemAmountSlider* ItemAmountSlider::Build(engine::Transform* parent, const char* name) {
    constexpr engine::Vector2 kSize{400.0f, 40.0f};
    auto* go = engine::GameObject::Create(name, parent);
    auto* track = go->AddComponent<engine::ui::RectTransform>();
    track->sizeDelta = kSize;
    track->anchoredPosition = {0.0f, -120.0f};  // below the amount's buttons
    go->AddComponent<engine::ui::Image>();  // the track takes the pointer
    auto* s = go->AddComponent<ItemAmountSlider>();
    auto* mask = engine::GameObject::Create("Mask", go->GetTransform())->AddComponent<engine::ui::RectTransform>();
    // Pinned to the middle of the track's left edge with zero width, the mask starts closed,
    // matching the value 0.
    mask->anchorMin = mask->anchorMax = mask->pivot = {0.0f, 0.5f};
    mask->sizeDelta = {0.0f, kSize.y};
    auto* fill = engine::GameObject::Create("Fill", mask->GetTransform());
    fill->AddComponent<engine::ui::RectTransform>()->sizeDelta = kSize;
    auto* bar = go->AddComponent<WrappedSlider>();
    bar->fillImage = fill->AddComponent<engine::ui::Image>();
    // The fill ignores the pointer, leaving the track's own image to receive it.
    bar->fillImage->raycastTarget = false;
    bar->boundTransform = go->GetComponent<engine::ui::RectTransform>();
    bar->rectMask = mask;
    bar->autoAdaption = false;
    s->bar = engine::Ref<WrappedSlider>(bar);
    return s;
}

void ItemAmountSlider::SetValueWithoutNotify(float value) {
    // A value that is not finite becomes 0, since clamp would let NaN through to the bar.
    value_ = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    if (bar) bar->SetValue(value_);
}

void ItemAmountSlider::OnPointerDown(engine::ui::PointerEventData& e) { SetFromPointer(e); }

void ItemAmountSlider::OnDrag(engine::ui::PointerEventData& e) { SetFromPointer(e); }

void ItemAmountSlider::SetFromPointer(const engine::ui::PointerEventData& e) {
    auto* rect = GetGameObject()->GetComponent<engine::ui::RectTransform>();
    engine::Vector2 local;
    if (!rect || !engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, e.position, e.pressEventCamera, &local))
        return;
    const engine::Rect r = rect->rect();
    if (r.width <= 0) return;
    // The rectangle's x is its left edge in local space: with an edge at -200 and a width of 400,
    // a pointer at -100 gives 0.25. Dragging past either end is held at 0 or 1 by the setter.
    SetValueWithoutNotify((local.x - r.x) / r.width);
    if (onValueChanged) onValueChanged(value_);
}

// ---- discard

StorageItemDropDialog* StorageItemDropDialog::Build(engine::GameObject* root) {
    auto* d = root->AddComponent<StorageItemDropDialog>();
    d->item = engine::Ref<RewardDisplayItem>(RewardDisplayItem::Build(root->GetTransform(), "item"));
    d->itemCountDesc = engine::GameObject::Create("itemCountDesc", root->GetTransform())->AddComponent<engine::ui::Text>();
    d->itemSlider = engine::Ref<ItemAmountSlider>(ItemAmountSlider::Build(root->GetTransform(), "itemSlider"));
    ui::AddButton(*root, "Minus")->onClick += engine::Delegate<void()>([d] { d->OnButtonChangeCount(-1); });
    ui::AddButton(*root, "Plus")->onClick += engine::Delegate<void()>([d] { d->OnButtonChangeCount(1); });
    ui::AddButton(*root, "Drop", d, &StorageItemDropDialog::OnButtonDropItem);
    ui::AddButton(*root, "Close", d, &StorageItemDropDialog::Close);
    return d;
}

void StorageItemDropDialog::Show() {
    // Each showing starts again from nothing selected. The owned count is read once here and is
    // the upper limit for the buttons, the slider and the drop.
    selected = 0;
    dropped_ = false;
    owned = dialogContext && dialogContext->Item ? std::max<int64_t>(0, dialogContext->Item->count()) : 0;
    if (item && dialogContext && dialogContext->Item) item->SetItem(*dialogContext->Item);
    if (itemSlider) {
        itemSlider->SetValueWithoutNotify(0.0f);
        engine::Ref<StorageItemDropDialog> self(this);
        itemSlider->onValueChanged = [self](float value) {
            if (self) self->OnSliderChanged(value);
        };
    }
    WriteAmount();
}

void StorageItemDropDialog::Close() {
    // Dropping the callback first keeps later pointer moves from changing the amount of a closed
    // dialog.
    if (itemSlider) itemSlider->onValueChanged = nullptr;
    Dialog<StorageDropContext>::Close();
}

void StorageItemDropDialog::WriteAmount() {
    if (itemCountDesc) itemCountDesc->text = engine::Format("<#46ca12>{0}</color><#636362>/{1}</color>", selected, owned);
}

void StorageItemDropDialog::OnButtonChangeCount(int64_t delta) {
    selected = std::clamp<int64_t>(selected + delta, 0, owned);
    WriteAmount();
    // The slider is set without notifying because its callback rounds up. For 3 of 10 the float
    // nearest 0.3 lies slightly above it, so a round trip would turn the chosen 3 into 4.
    if (itemSlider)
        itemSlider->SetValueWithoutNotify(owned > 0 ? static_cast<float>(static_cast<double>(selected) / static_cast<double>(owned)) : 0.0f);
}

void StorageItemDropDialog::OnSliderChanged(float value) {
    // A call from the slider finds the values equal; a direct call moves the slider to match.
    if (itemSlider && itemSlider->value() != value) itemSlider->SetValueWithoutNotify(value);
    // Rounding up means that any positive value selects at least one owned item: a quarter of 10
    // is 2.5 and selects 3.
    const double wanted = std::ceil(static_cast<double>(owned) * static_cast<double>(value));
    // The inner clamp keeps the number within what int64_t can hold before the cast, and the outer
    // one applies the owned limit.
    selected = std::isfinite(wanted) ? std::clamp<int64_t>(static_cast<int64_t>(std::clamp(wanted, 0.0, 9.0e18)), 0, owned) : 0;
    WriteAmount();
}

void StorageItemDropDialog::OnButtonDropItem() {
    if (selected <= 0 || dropped_ || !dialogContext || !dialogContext->Item) return;
    dropped_ = true;  // once per showing: a second tap while closing discards nothing more
    auto& item = *dialogContext->Item;
    const int32_t key = protocol::ItemKeyOf(item);
    request::AddDestroyReq req;
    *req.add_items() = protocol::ItemFromKey(key, selected);
    // Lowers the count on the item shared with the cell, which must happen before Close so that
    // the panel's close action sees it. Discarding 4 of 10 leaves 6 and a redrawn cell; discarding
    // all 10 leaves 0 and makes the panel rebuild its tab.
    item.set_count(owned - selected);
    PlayerStorage storage;
    // The local storage is reduced at once, without waiting for a reply, and before the counter
    // below is refreshed, so that the counter can read the new amount.
    storage.Remove(0, key, selected);
    if (auto* counter = CollectTargetRegistry::Find(key)) counter->RefreshNow();
    RequestSender::Instance().Enqueue(EventRequestFactory::Create("item.destroy", &req));
    Close();
}
