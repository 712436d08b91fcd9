/*
 * Shows the reward pool as a row of reusable cells, each registered as the collect target of its
 * item's key. The cells point into the vector given to Show, so its owner can change a count in
 * place and call Refresh to redraw it. That vector must outlive the showing and must not
 * reallocate during it.
 */
#include "game/views/wishing/ShellWishingPool.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/views/components/RewardDisplayItem.h"
#include "protocol/model/ItemKey.h"

ShellWishingPoolItem* ShellWishingPoolItem::Build(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("ShellWishingPoolItem", parent);
    go->AddComponent<engine::ui::RectTransform>();
    auto* cell = go->AddComponent<ShellWishingPoolItem>();
    cell->displayItem = RewardDisplayItem::Build(go->GetTransform());
    // The cell writes the count itself: empty for 0.
    cell->countText = cell->displayItem->countText;
    cell->displayItem->countText = nullptr;
    return cell;
}

void ShellWishingPoolItem::SetItem(const public_::Item* item) {
    const int32_t key = item ? protocol::ItemKeyOf(*item) : 0;
    // The registration under the old key goes before the key is overwritten, since afterwards
    // nothing would remember it.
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
    // Cells whose object is gone are dropped first, which lets the loop below use each cell
    // without a check.
    std::erase_if(cells_, [](const auto& c) { return !c; });
    while (cells_.size() < items.size()) cells_.emplace_back(ShellWishingPoolItem::Build(itemRoot ? itemRoot : GetTransform()));
    // Spare cells are cleared and hidden, not destroyed: going from 5 items to 3 leaves cells 3
    // and 4 unregistered and inactive for later use. An empty list releases every item pointer
    // this way.
    for (size_t i = 0; i < cells_.size(); ++i) {
        auto* cell = cells_[i].Get();
        const bool used = i < items.size();
        cell->SetItem(used ? &items[i] : nullptr);
        cell->GetGameObject()->SetActive(used);
    }
    shown_ = items.size();
}

void ShellWishingPool::Refresh(int32_t key) {
    for (size_t i = 0; i < shown_ && i < cells_.size(); ++i)
        if (auto* cell = cells_[i].Get(); cell && cell->Key() == key) cell->ShowItem();
}

std::vector<ShellWishingPoolItem*> ShellWishingPool::Cells() const {
    std::vector<ShellWishingPoolItem*> out;
    for (size_t i = 0; i < shown_ && i < cells_.size(); ++i)
        if (auto* cell = cells_[i].Get()) out.push_back(cell);
    return out;
}
