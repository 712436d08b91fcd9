#pragma once
// The panel over an exchange house: one row per trade (the good it buys, the reward at the running
// sale price) and a mark for an extra output that a running event adds to the trade.
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/kit/ViewPool.h"
#include "proto/public/public.pb.h"

namespace Core::Model::WorldV2::ElementConfig {
struct ExchangeInfo;
struct ExchangeItemInfo;
}  // namespace Core::Model::WorldV2::ElementConfig
namespace engine {
class Transform;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

class ExchangeHouseTopItem : public engine::Behaviour {
public:
    using ExchangeItemInfo = ::Core::Model::WorldV2::ElementConfig::ExchangeItemInfo;
    engine::ui::Image* costIcon = nullptr;
    engine::ui::Image* convertIcon = nullptr;
    engine::ui::Image* extraMarkIcon = nullptr;
    engine::ui::Text* convertValue = nullptr;

    void SetExchange(std::shared_ptr<ExchangeItemInfo> exchange);
    // The mark shows exactly when the key is above 0.
    void SetExtraMark(int32_t itemKey);
    const std::shared_ptr<ExchangeItemInfo>& Exchange() const { return exchange_; }

private:
    std::shared_ptr<ExchangeItemInfo> exchange_;
};

class ExchangeHouseTopInfo : public engine::Behaviour {
public:
    static constexpr const char* kExchangeTrigger = "ele_res_exchange";
    engine::Transform* infoRoot = nullptr;
    engine::Template infoItem;  // a row: holds an ExchangeHouseTopItem
    bool dirty = false;
    std::shared_ptr<::Core::Model::WorldV2::ElementConfig::ExchangeInfo> info;

    // Kept; the rows are rebuilt the next time the panel is enabled.
    void SetInfo(std::shared_ptr<::Core::Model::WorldV2::ElementConfig::ExchangeInfo> exchange);
    void OnEnable() override;
    void BuildRows();
    void RefreshExtraMarks();
    // The first item of the first running extra output of exchanges that applies to the good.
    static std::optional<public_::Item> TryFindExtraOutput(int32_t exchangeId, int32_t landType);
    size_t RowCount() const { return rowPool_ ? rowPool_->Active() : 0; }
    ExchangeHouseTopItem* Row(size_t i) const { return (*rowPool_)[i]; }

private:
    void FaceCamera();
    std::optional<ViewPool<ExchangeHouseTopItem>> rowPool_;
};
