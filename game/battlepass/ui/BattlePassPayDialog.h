#pragma once
// The offer of a battle pass's goods: its price and the time left until the pass ends; the
// confirmation hands the goods to the payment service and closes the dialog.
#include <cstdint>
#include <memory>
#include <string>

#include "game/battlepass/ui/BpRewardItem.h"
#include "game/kit/ui/AnimatedDialog.h"

namespace Core::Model::ShopGoods {
struct GoodsViewModel;
}
namespace engine::ui {
class Text;
}
class ResourceCostTips;

class BattlePassPayDialog : public AnimatedDialog<BattlePassPayContext> {
public:
    engine::Ref<engine::ui::Text> timeDown;
    engine::Ref<ResourceCostTips> resource;
    std::shared_ptr<Core::Model::ShopGoods::GoodsViewModel> goods;
    int64_t endTime = 0;

    void OnConfirmCLick();
    void OnDestroy() override;

protected:
    void Show() override;

private:
    void OnCountdownTick(int32_t seconds);
    void LeaveCountdown();
    std::string countdownKey_;
};
