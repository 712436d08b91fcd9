/*
 * Counts carried items and stacks a model for those that have a template. AddItem updates the
 * counts first, then sets the spacing for the item's kind, places the model and moves on to the
 * next slot.
 */
#include "game/homeland/BackItemManager.h"

#include <string>

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/items/ItemAssets.h"

namespace {
constexpr int32_t kSlingKeyLowRows = 2201;
}

engine::Vector3 BackItemManager::NextSlotPosition() const {
    const auto c = static_cast<float>(column_), r = static_cast<float>(row_);
    // With spacing 0.25, 0.35 and 0, the fourth model (column 1, row 1) goes to (0.25, 0.35, 0).
    return {SpacingX * c, SpacingY * r, -SpacingZ * c};
}

void BackItemManager::ApplySpacing(int32_t key) {
    if (ItemAssets::HasTag(key, "back_mount_sling")) {
        SpacingX = 0;
        SpacingZ = 0.25f;
        if (key == kSlingKeyLowRows) SpacingY = 0.1f;
    } else {
        SpacingZ = 0;
        SpacingX = 0.25f;
        SpacingY = 0.35f;
    }
}

void BackItemManager::AddItem(int32_t key) {
    ++carried_;
    ++counts_[key];
    if (backModels_.size() >= static_cast<size_t>(carried_)) return;
    ApplySpacing(key);
    const std::string name = ItemAssets::ModelKey(key) + "_back";
    // An item without a template is counted but takes no slot.
    if (!engine::Template::IsRegistered(name)) return;
    engine::GameObject* model = engine::Instantiate(name, GetTransform());
    backModels_.emplace_back(model);
    model->GetTransform()->SetLocalPosition(NextSlotPosition());
    model->GetTransform()->SetLocalRotation(engine::Quaternion::identity);
    if (++column_ > 1) {
        ++row_;
        column_ = 0;
    }
}

void BackItemManager::Clear() {
    for (const auto& model : backModels_)
        if (model) engine::Destroy(model.Get());
    counts_.clear();
    backModels_.clear();
    // The slot indices restart with the models, or the next load would begin above an empty space.
    carried_ = row_ = column_ = 0;
}
