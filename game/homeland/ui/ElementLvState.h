#pragma once
// The home screen's level badge of one element, found by a tag: its level (hidden at level 0)
// and how many conditions of its next upgrade hold ("met/count" on the bar). It follows the
// element's upgrades and those conditions while the home screen is open; a tap guides to the
// element.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "game/homeland/ModelAliases.h"
#include "game/kit/UiEntity.h"
#include "game/app/ConditionService.h"
#include "protocol/model/worldv2/observer/WorldObserver.h"

class WrappedSlider;
namespace engine::ui {
class Text;
}

namespace CoreGamePlay::Peripheral::View::HomeMainUI::Common::Scripts {

class ElementLvState : public UiEntity {
public:
    engine::Ref<engine::ui::Text> levelText;
    engine::Ref<WrappedSlider> wrappedSlider;
    std::string matchTag;

    // What the badge shows (also without its widgets).
    int32_t ElementId() const { return elementId_; }
    int32_t shownLevel = 0;
    float shownProgress = 0;
    std::string shownProgressText;

    void Init();
    void Refresh();
    void Progress();
    void OnClick();

protected:
    void OnRegister() override;
    void OnUnregister() override;

private:
    void StopWatchers();
    int32_t elementId_ = 0;
    std::shared_ptr<homeland_model::ElementData> data_;
    std::shared_ptr<homeland_model::ElementInfoProfile> profile_;
    ConditionService::ConditionList conditions_;
    ConditionService::WatcherList watchers_;
    std::shared_ptr<::Core::Model::WorldV2::Observer::WorldObserver> upgradeObserver_;
};

}  // namespace CoreGamePlay::Peripheral::View::HomeMainUI::Common::Scripts
