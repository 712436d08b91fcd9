/*
 * Fills the trade panel of an exchange house with pooled rows and marks those whose good earns an
 * extra output. Setting the trades only stores them and raises a flag; the rows are built when the
 * panel is next enabled. The marks are worked out on every enabling, after any rebuild, because
 * they depend on the active outputs and the land type as well as on the trades.
 */
#include "game/survival/ui/ExchangeHouseTopInfo.h"

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/kit/StringKit.h"
#include "game/items/ItemAssets.h"
#include "game/homeland/DynamicOutputCalculator.h"
#include "game/homeland/ElementQuery.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/items/ItemKeys.h"
#include "game/survival/SceneCameraManager.h"
#include "model/ElementConfig.h"
#include "model/Resource.h"

namespace {

void ShowIcon(engine::ui::Image* image, int32_t itemKey) {
    if (!image) return;
    // A new sprite replaces the old one instead of being renamed in place, so another image
    // holding the old sprite keeps its picture.
    image->sprite = std::make_shared<engine::ui::Sprite>();
    image->sprite->name = ItemAssets::IconKey(itemKey, IconStyle::normal);
}

}  // namespace

void ExchangeHouseTopItem::SetExchange(std::shared_ptr<ExchangeItemInfo> exchange) {
    exchange_ = std::move(exchange);
    // A null trade is still stored, which makes RefreshExtraMarks clear this row's mark.
    if (!exchange_) return;
    ShowIcon(costIcon, exchange_->exchangeId);
    ShowIcon(convertIcon, exchange_->exchangeReward ? ItemKeys::KeyOf(*exchange_->exchangeReward) : 0);
    if (convertValue) convertValue->text = StringKit::NumberFormat(ElementQuery::GetExchangeRewardCount(*exchange_));
}

void ExchangeHouseTopItem::SetExtraMark(int32_t itemKey) {
    if (!extraMarkIcon) return;
    extraMarkIcon->GetGameObject()->SetActive(itemKey > 0);
    // With no item only the object is switched off; the sprite may stay, as it is replaced before
    // the mark is shown again.
    if (itemKey > 0) ShowIcon(extraMarkIcon, itemKey);
}

void ExchangeHouseTopInfo::SetInfo(std::shared_ptr<::Core::Model::WorldV2::ElementConfig::ExchangeInfo> exchange) {
    info = std::move(exchange);
    dirty = true;
    FaceCamera();
}

void ExchangeHouseTopInfo::OnEnable() {
    if (dirty) {
        dirty = false;
        BuildRows();
    }
    // Runs even when nothing was rebuilt, since an extra output may have started or ended while
    // the panel was off.
    RefreshExtraMarks();
}

void ExchangeHouseTopInfo::BuildRows() {
    if (!infoItem.IsValid()) return;  // no row to make
    // The pool is made on first use, when infoRoot has had time to be assigned; the parent chosen
    // then stays for later rebuilds.
    if (!rowPool_)
        rowPool_.emplace(infoRoot ? infoRoot : GetTransform(), [this](engine::Transform* parent) {
            engine::GameObject* row = engine::Instantiate(infoItem, parent);
            auto* item = row->GetComponent<ExchangeHouseTopItem>();
            // A row that gets its component here has no icons or texts assigned, which SetExchange
            // and SetExtraMark tolerate.
            return item ? item : row->AddComponent<ExchangeHouseTopItem>();
        });
    // The operand of decltype is not evaluated, so null info is never dereferenced and simply
    // gives no rows. The conditional yields a temporary, which the const reference keeps alive to
    // the end of the function.
    const auto& inventory = info ? info->exchangeInventory : decltype(info->exchangeInventory){};
    rowPool_->Activate(inventory.size());
    for (size_t i = 0; i < rowPool_->Active(); ++i) (*rowPool_)[i]->SetExchange(inventory[i]);
}

void ExchangeHouseTopInfo::RefreshExtraMarks() {
    if (!rowPool_) return;
    const auto& land = HomelandContext::LandDetail;
    const int32_t landType = land ? land->LandType : 0;
    for (size_t i = 0; i < rowPool_->Active(); ++i) {
        ExchangeHouseTopItem* row = (*rowPool_)[i];
        const auto& exchange = row->Exchange();
        const auto extra = exchange ? TryFindExtraOutput(exchange->exchangeId, landType) : std::nullopt;
        // Called for rows without an extra output too, because key 0 removes a mark left from an
        // earlier pass.
        row->SetExtraMark(extra ? ItemKeys::KeyOf(*extra) : 0);
    }
}

std::optional<public_::Item> ExchangeHouseTopInfo::TryFindExtraOutput(int32_t exchangeId, int32_t landType) {
    const auto cfg = DynamicOutputCalculator::GetDynamicCfg();
    // Points into the config, so cfg has to stay held for as long as ids and output are used.
    const auto* ids = cfg ? cfg->dynTriggerMap.Find(std::string(kExchangeTrigger)) : nullptr;
    if (!ids) return std::nullopt;
    for (int32_t id : *ids) {
        // Outputs that are inactive, missing or for other goods are skipped, and the first that
        // fits decides. With ids 7, 8 and 9, where 7 is inactive and 8 fits, the first item of 8
        // is returned and 9 is not looked at. If 8 fits but lists no items, the answer is none,
        // again without trying 9.
        if (!DynamicOutputCalculator::IsOutputActive(id, landType)) continue;
        const auto* output = cfg->dynamicOutputMap.Find(id);
        if (!output || !*output || !DynamicOutputCalculator::MatchesItemTags(**output, exchangeId)) continue;
        if ((*output)->items.empty()) return std::nullopt;
        return (*output)->items.front();
    }
    return std::nullopt;
}

void ExchangeHouseTopInfo::FaceCamera() {
    if (!GetGameObject()->ActiveInHierarchy()) return;
    auto* cameras = SceneCameraManager::Instance();
    // Taking over the camera's rotation, instead of aiming at its position, sets the panel
    // parallel to the screen.
    if (engine::Camera* camera = cameras ? cameras->WorldCamera() : nullptr) GetTransform()->SetRotation(camera->GetTransform()->Rotation());
}
