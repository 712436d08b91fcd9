#pragma once
// The home screen's "+N" prosperity tip: every rise of the player's total raises the floating
// gain tip, once the prosperity function is unlocked. Rises while a dialog covers the home
// screen are gathered and shown as one tip when "show the prosperity tip" is raised.
#include <cstdint>
#include <memory>

#include "engine/base/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine::ui {
struct Sprite;
}
namespace Core::Model::Prosperity {
struct ProsperityDataBundle;
}
struct EventShowProsperityTip;
class EngineEventBus;

class ProsperityIncrease : public engine::Behaviour {
public:
    static constexpr float kTipScale = 1.6f;
    std::shared_ptr<engine::ui::Sprite> prosperityIcon;
    int64_t lastValue = -1;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnTotal(int32_t total);
    void OnShowTip(const EventShowProsperityTip&);
    std::shared_ptr<::Core::Model::Prosperity::ProsperityDataBundle> data_;
    engine::Ref<EngineEventBus> bus_;
    engine::Delegate<void(int32_t)> totalHandler_{this, &ProsperityIncrease::OnTotal};
    engine::Delegate<void(const EventShowProsperityTip&)> tipHandler_{this, &ProsperityIncrease::OnShowTip};
};
