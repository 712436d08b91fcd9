/*
 * Draws a warehouse's stock, hourly revenue and resource icons from the stored model. SetModel
 * replaces the model and refreshes everything, while SetRevenue, SetStock and SetBoost redraw only
 * the part they affect. The boosted flag picks which of the two bars and backgrounds is visible,
 * so it is set before they are refreshed. Bars, backgrounds, texts and roots may be null and are
 * then skipped.
 */
#include "game/storage/ui/WareHouseTopInfo.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/kit/EngineKit.h"
#include "game/items/ItemAssets.h"
#include "game/homeland/LandDetailExtensions.h"
#include "game/survival/SceneCameraManager.h"
#include "game/kit/UIShinyScale.h"
#include "model/ElementConfig.h"
#include "model/Land.h"

// ---- bar ----

void WareHouseTopInfoSlider::SetValueAnimated(int64_t value, int64_t maximum) {
    TopInfoSlider::SetValueAnimated(value, maximum);
    // Full means equal, so 100 of 100 takes sprites[1] and 99 of 100 takes sprites[0]; 0 of 0 also
    // counts as full.
    const bool full = value == maximum;
    if (sliderImage) sliderImage->sprite = sprites[full ? 1 : 0];
    if (!uiShinyScale) return;
    if (full) uiShinyScale->Play();
    else uiShinyScale->Stop();
}

// ---- panel ----

namespace {
std::string PerHour(int64_t revenue) { return ItemAssets::ShortNumber(revenue) + "/h"; }
}  // namespace

void WareHouseTopInfo::SetModel(WarehouseTopInfoData data) {
    model = std::move(data);
    boosted = model.hasCapacityBonus;
    RefreshAll();
    FaceCamera();
}

void WareHouseTopInfo::SetRevenue(int64_t revenue) {
    model.revenue = revenue;
    if (careerRevenue) careerRevenue->text = PerHour(revenue);
    RebuildLayout();
}

void WareHouseTopInfo::SetStock(int64_t stock) {
    model.idleOutput = stock;
    // Only the visible bar moves; the hidden one catches up in RefreshSliders, which SetBoost runs
    // when it swaps them.
    if (WareHouseTopInfoSlider* bar = boosted ? buffInfoSlider : infoSlider) bar->SetValueAnimated(stock, model.capacity);
}

void WareHouseTopInfo::SetBoost(float ratio) {
    // Any ratio above 0 counts as boosted; its size is not kept, and the model's hasCapacityBonus
    // stays as it was.
    boosted = ratio > 0;
    RefreshBackground();
    RefreshSliders();
}

engine::Transform* WareHouseTopInfo::GetItemIconTransform(int32_t itemType) {
    // The request is recorded even when no icon is returned below.
    iconsAsked.push_back(itemType);
    auto it = items.find(itemType);
    if (!GetGameObject()->ActiveInHierarchy() || it == items.end() || !it->second) return nullptr;
    return it->second->IconTransform();
}

void WareHouseTopInfo::OnEnable() {
    if (model.onClick) model.onClick();
    RefreshItemTint();
}

void WareHouseTopInfo::RefreshAll() {
    BuildItems();
    if (careerRevenue) careerRevenue->text = PerHour(model.revenue);
    RefreshSliders();
    RefreshBackground();
    RebuildLayout();
}

void WareHouseTopInfo::BuildItems() {
    engine::Transform* parent = itemRoot ? itemRoot->GetTransform() : GetTransform();
    // From the last stored type to the first; icons are never removed.
    for (auto it = model.storageItems.rbegin(); it != model.storageItems.rend(); ++it) {
        // One icon is kept per type, so after a model with types {1, 2} one with {2, 3} adds only
        // 3, and 1 keeps its icon.
        if (items.count(*it)) continue;
        if (WareHouseTopInfoItem* item = MakeItem(parent, *it)) {
            item->SetItem(*it);
            items[*it] = item;
        }
    }
    RefreshItemTint();
}

WareHouseTopInfoItem* WareHouseTopInfo::MakeItem(engine::Transform* parent, int32_t itemType) {
    if (!itemPre.empty()) {
        if (engine::Template::IsRegistered(itemPre)) {
            engine::GameObject* made = engine::Instantiate(itemPre, parent);
            // The search includes inactive children; a copy without the component is destroyed so
            // that it does not stay under the parent beside the bare icon.
            if (auto* item = made ? made->GetComponentInChildren<WareHouseTopInfoItem>(true) : nullptr) return item;
            if (made) engine::Destroy(made);
        }
        engine::Log::Warning("warehouse panel: icon template '" + itemPre + "' has no item; item " +
                             std::to_string(itemType) + " gets a bare icon");
    }
    auto* go = engine::GameObject::Create("Item_" + std::to_string(itemType), parent);
    auto* item = go->AddComponent<WareHouseTopInfoItem>();
    item->resIcon = go->AddComponent<engine::ui::Image>();
    return item;
}

void WareHouseTopInfo::RefreshItemTint() {
    // Until the profile leads to a known region, the icons keep the colour they have.
    if (items.empty() || !model.profile || !model.profile->basic) return;
    int32_t regionId = 0;
    std::shared_ptr<homeland_model::RegionData> region;
    if (!LandDetailExtensions::TryGetRegionId(model.profile->basic->tileId, regionId) ||
        !LandDetailExtensions::TryGetRegion(regionId, region) || !region)
        return;
    for (auto& [type, item] : items)
        if (item && item->Icon()) item->Icon()->color = region->resMap.ContainsKey(type) ? engine::Color{1, 1, 1, 1} : greyColor;
}

void WareHouseTopInfo::RefreshSliders() {
    if (infoSlider) {
        EngineKit::SetActiveVirtual(infoSlider->GetGameObject(), !boosted);
        infoSlider->SetValue(model.idleOutput, model.capacity);
    }
    if (buffInfoSlider) {
        EngineKit::SetActiveVirtual(buffInfoSlider->GetGameObject(), boosted);
        buffInfoSlider->SetValue(model.idleOutput, model.capacity);
    }
}

void WareHouseTopInfo::RefreshBackground() {
    if (normalBg) normalBg->SetActive(!boosted);
    if (payBg) payBg->SetActive(boosted);
}

void WareHouseTopInfo::RebuildLayout() {
    // Rebuilds at once rather than at the next layout pass, so the size follows the new revenue
    // text in the same frame.
    if (infoRoot) engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(infoRoot);
}

// Only when data is set: the panel does not follow the camera each frame.
void WareHouseTopInfo::FaceCamera() {
    if (!GetGameObject()->ActiveInHierarchy()) return;
    SceneCameraManager* cameras = SceneCameraManager::Instance();
    engine::Camera* camera = cameras ? cameras->WorldCamera() : nullptr;
    // Taking the camera's own forward keeps the panel parallel to the view plane wherever it
    // stands, instead of turning it towards the camera's position.
    if (camera) GetTransform()->SetRotation(engine::Quaternion::LookRotation(camera->GetTransform()->Forward()));
}
