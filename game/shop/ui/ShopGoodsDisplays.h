#pragma once
// Goods shown outside a window's grid: the star resource cell (an item, or an animal with its
// stars) and the valentines goods with its own price rows and buy button. Main thread only.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "proto/public/public.pb.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
namespace Core::Model::ShopGoods {
struct GoodsViewModel;
}
class RewardDisplayItem;
class ResourceCostTips;

class ShopStarResItem : public engine::Behaviour {
public:
    engine::Ref<RewardDisplayItem> item;
    engine::Ref<RewardDisplayItem> animal;
    std::vector<engine::Ref<engine::GameObject>> stars;

    void SetItem(const public_::Item& shown);
    void OnClick() {}
};

class ShopValentinesItem : public engine::Behaviour {
public:
    engine::Ref<RewardDisplayItem> item;
    engine::Ref<ResourceCostTips> costView;
    engine::Ref<engine::GameObject> purchased;
    engine::Ref<engine::ui::Text> btnText;
    engine::Ref<engine::ui::Button> btn;
    std::shared_ptr<::Core::Model::ShopGoods::GoodsViewModel> goods;

    void SetGoods(const std::shared_ptr<::Core::Model::ShopGoods::GoodsViewModel>& shown);
    // Purchases through the shop's checks.
    void ClickBtn();
    bool IsSoldOut() const;
};
