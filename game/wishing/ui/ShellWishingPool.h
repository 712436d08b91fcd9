#pragma once
// The wishing pool's grid: one cell per reward the pool can give, showing what this visit won of
// it. Each cell receives the flying icons of its item key and redraws when one lands.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/items/CollectTargetRegistry.h"
#include "game/app/UiItemPool.h"
#include "proto/public/public.pb.h"

namespace engine::ui {
class Text;
}
class RewardDisplayItem;

class ShellWishingPoolItem : public engine::Behaviour, public IResourceCounter {
public:
    RewardDisplayItem* displayItem = nullptr;
    engine::Ref<engine::ui::Text> countText;

    static ShellWishingPoolItem* Build(engine::Transform* parent);
    // Shows the pool's item (read at every redraw, so a landing shows the new count) and takes
    // the flights of its key, leaving those of the previous item; none leaves all.
    void SetItem(const public_::Item* item);
    // The icon, and the count (empty for 0).
    void ShowItem();
    int32_t Key() const { return key_; }

    void SetLandingPoint(std::optional<engine::Vector3> point) override { landingPoint_ = point; }
    std::optional<engine::Vector3> GetLandingPoint() const override { return landingPoint_; }
    engine::Vector3 LandingPosition() override;
    bool IsActive() const override { return active_; }
    void SetIsActive(bool active) override { active_ = active; }
    bool Accepts() const override { return true; }
    void CaptureTarget() override {}
    void RefreshNow() override { ShowItem(); }

    void OnDestroy() override { SetItem(nullptr); }

private:
    const public_::Item* item_ = nullptr;
    int32_t key_ = 0;
    bool active_ = true;
    std::optional<engine::Vector3> landingPoint_;
};

class ShellWishingPool : public engine::Behaviour {
public:
    static constexpr const char* kCellTemplate = "ShellWishingPoolItem";
    std::string itemPre = kCellTemplate;  // the cell's template; unregistered: built in code
    engine::Transform* itemRoot = nullptr;

    static ShellWishingPool* Build(engine::GameObject* root);
    // Exactly one active cell per item under `itemRoot`, cell i showing items[i]; cells are
    // kept for the next showing. The items must outlive the showing.
    void Show(const std::vector<public_::Item>& items);
    // Redraws the cells of a key.
    void Refresh(int32_t key);
    // The active cells, in order.
    std::vector<ShellWishingPoolItem*> Cells() const { return cellPool_ ? cellPool_->Taken() : std::vector<ShellWishingPoolItem*>{}; }

private:
    std::optional<UiItemPool<ShellWishingPoolItem>> cellPool_;  // made on first use from itemPre
};
