/*
 * Fills the pool grid with cells and keeps each shown cell registered as the landing target for
 * its item key. Show unbinds the cells in use, takes one per item and binds them through SetItem,
 * which moves the registration and draws. Cells point at the caller's items, so a count changed in
 * place appears at the next Refresh or landing.
 */
#include "game/wishing/ui/ShellWishingPool.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "protocol/model/ItemKey.h"

ShellWishingPoolItem* ShellWishingPoolItem::Build(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("ShellWishingPoolItem", parent);
    go->AddComponent<engine::ui::RectTransform>();
    auto* cell = go->AddComponent<ShellWishingPoolItem>();
    cell->displayItem = RewardDisplayItem::Build(go->GetTransform());
    // The cell writes the count itself: empty for 0.
    cell->countText = cell->displayItem->countText;
    // Cleared only after the cell has taken the reference; in the reverse order countText would be
    // null and ShowItem could never write a count.
    cell->displayItem->countText = nullptr;
    return cell;
}

void ShellWishingPoolItem::SetItem(const public_::Item* item) {
    const int32_t key = item ? protocol::ItemKeyOf(*item) : 0;
    // Runs before key_ is overwritten, because the registry entry is removed under the old key.
    if (key_ && (key_ != key || !item)) CollectTargetRegistry::Remove(key_, this);
    item_ = item;
    key_ = key;
    if (!item_) return;
    ShowItem();
    CollectTargetRegistry::Register(key_, this);
}

void ShellWishingPoolItem::ShowItem() {
    if (!item_) return;
    if (displayItem) displayItem->SetItem(*item_);
    if (auto* t = countText.Get()) t->text = item_->count() > 0 ? std::to_string(item_->count()) : std::string();
}

engine::Vector3 ShellWishingPoolItem::LandingPosition() { return GetTransform()->Position(); }

ShellWishingPool* ShellWishingPool::Build(engine::GameObject* root) {
    auto* pool = root->AddComponent<ShellWishingPool>();
    auto* items = engine::GameObject::Create("ItemRoot", root->GetTransform());
    items->AddComponent<engine::ui::RectTransform>();
    pool->itemRoot = items->GetTransform();
    return pool;
}

void ShellWishingPool::Show(const std::vector<public_::Item>& items) {
    if (!cellPool_) cellPool_.emplace(itemPre, [](engine::Transform* parent) { return ShellWishingPoolItem::Build(parent); });
    // Hidden cells stop taking flights.
    for (ShellWishingPoolItem* cell : cellPool_->Taken()) cell->SetItem(nullptr);
    const auto cells = cellPool_->TakeMany(items.size(), itemRoot ? itemRoot : GetTransform());
    for (size_t i = 0; i < cells.size(); ++i) cells[i]->SetItem(&items[i]);
}

// Before the first Show there is nothing to redraw. The loop goes on after a match, so cells
// sharing a key all update.
void ShellWishingPool::Refresh(int32_t key) {
    if (!cellPool_) return;
    for (ShellWishingPoolItem* cell : cellPool_->Taken())
        if (cell->Key() == key) cell->ShowItem();
}
