#pragma once
// The panel over a warehouse: its stock bar (a boosted one while the building has a storage boost),
// its revenue per hour and an icon per stored resource, grey for those its region does not yield.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "game/storage/WarehouseTopInfoData.h"
#include "game/survival/ui/TopInfoItem.h"
#include "game/kit/ui/TopInfoSlider.h"

class UIShinyScale;
namespace engine {
class Transform;
namespace ui {
class Image;
class RectTransform;
struct Sprite;
class Text;
}  // namespace ui
}  // namespace engine

class WareHouseTopInfoItem : public TopInfoItem {};

// The bar takes its full sprite and shines exactly while the stock equals the capacity.
class WareHouseTopInfoSlider : public TopInfoSlider {
public:
    std::array<std::shared_ptr<engine::ui::Sprite>, 2> sprites;  // [0] not full, [1] full
    engine::ui::Image* sliderImage = nullptr;
    UIShinyScale* uiShinyScale = nullptr;

    void SetValueAnimated(int64_t value, int64_t maximum) override;
};

class WareHouseTopInfo : public engine::Behaviour {
public:
    WareHouseTopInfoSlider* infoSlider = nullptr;
    WareHouseTopInfoSlider* buffInfoSlider = nullptr;  // shown while boosted
    engine::ui::RectTransform* infoRoot = nullptr;
    engine::ui::RectTransform* itemRoot = nullptr;     // parent of the icons (the panel itself when none)
    std::string itemPre;                               // icon template; a bare icon when empty
    engine::ui::Text* careerRevenue = nullptr;
    engine::Color greyColor{0.5f, 0.5f, 0.5f, 1.0f};
    engine::GameObject* normalBg = nullptr;
    engine::GameObject* payBg = nullptr;
    bool boosted = false;
    WarehouseTopInfoData model;
    std::map<int32_t, WareHouseTopInfoItem*> items;  // by item type; never removed
    std::vector<int32_t> iconsAsked;                 // item types the store action asked icons of

    void SetModel(WarehouseTopInfoData data);
    void SetRevenue(int64_t revenue);
    void SetStock(int64_t stock);
    // Kept only; shown with the next stock change.
    void SetCapacity(int64_t capacity) { model.capacity = capacity; }
    void SetBoost(float ratio);
    // The icon of a stored resource while the panel is active; none otherwise (its flights then
    // go to the bag).
    engine::Transform* GetItemIconTransform(int32_t itemType);
    void OnEnable() override;

    void RefreshAll();
    void RefreshItemTint();
    void FaceCamera();

private:
    void BuildItems();
    void RefreshSliders();
    void RefreshBackground();
    void RebuildLayout();
    WareHouseTopInfoItem* MakeItem(engine::Transform* parent, int32_t itemType);
};
