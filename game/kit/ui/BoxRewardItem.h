#pragma once
// A small reward cell: item icon and count, a multiplier badge that pops in after a delay, and a
// tap that asks the owner for a bubble tip.
#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "proto/public/public.pb.h"

namespace engine {
namespace tween {
class Sequence;
}
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

class BoxRewardItem : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Text> rewardNumText;
    engine::Ref<engine::ui::Text> multipleText;

    public_::Item Item;

    void SetData(const public_::Item& item, std::function<void(BoxRewardItem*)> bubbleAction);
    void ShowMultiple(const public_::Item& item, int multiplier, float delay);
    void ShowBubbleTip();
    void ShowCount(double value);

    void OnDestroy() override;

private:
    std::function<void(BoxRewardItem*)> bubbleAction_;
    std::shared_ptr<engine::tween::Sequence> badge_;
};
