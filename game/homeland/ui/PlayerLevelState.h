#pragma once
// The home screen's account level: the level of the player's experience (item 401) in the
// account levels ([start, end), end -1 the last), the bar of the level's progress and
// "gained/span" ("Max" on the last level). It follows the experience item: a change refreshes it
// and plays its particle once. Experience no level holds keeps the shown state (warned).
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/items/CollectTargetRegistry.h"
#include "game/items/ItemStorageSet.h"
#include "game/kit/UiEntity.h"

class WrappedSlider;
namespace engine::ui {
class Image;
class RectTransform;
class Text;
class UIParticle;
}  // namespace engine::ui

namespace CoreGamePlay::Peripheral::View::HomeMainUI::Common::Scripts {

class PlayerLevelState : public UiEntity, public IResourceCounter {
public:
    static constexpr int32_t kPlayerExp = 401;

    engine::Ref<engine::ui::RectTransform> iconRect;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Text> levelText;
    engine::Ref<engine::ui::UIParticle> uiParticle;
    engine::Ref<WrappedSlider> slider;
    engine::Ref<engine::ui::Text> levelExpText;

    // What the view shows (also without its widgets).
    int32_t shownLevel = 0;
    float shownProgress = 0;
    std::string shownExpText;
    int32_t particlePlays = 0;

    void Init();
    // Init and the particle when the experience changed since the last refresh.
    void RefreshIfChanged();

    // A target of flying experience while registered: every arrival refreshes it if it changed.
    void SetLandingPoint(std::optional<engine::Vector3> point) override { positionOverride_ = point; }
    std::optional<engine::Vector3> GetLandingPoint() const override { return positionOverride_; }
    // The override, else the icon's world position, else zero.
    engine::Vector3 LandingPosition() override;
    bool IsActive() const override { return active_; }
    void SetIsActive(bool active) override { active_ = active; }
    bool Accepts() const override { return true; }
    void CaptureTarget() override { RefreshIfChanged(); }
    void RefreshNow() override { RefreshIfChanged(); }

protected:
    void OnRegister() override;
    // Destroyed while registered: released first, so no registry or observer keeps it.
    void OnDestroy() override;
    void OnUnregister() override;

private:
    void OnItems(ItemStorageSetObservers::ItemMap& items);
    int64_t seenExp_ = -1;
    std::optional<engine::Vector3> positionOverride_;
    bool active_ = false;
    std::unique_ptr<ItemStorageSet> watched_;
    ItemStorageSetObservers::MapHandler handler_{this, &PlayerLevelState::OnItems};
};

}  // namespace CoreGamePlay::Peripheral::View::HomeMainUI::Common::Scripts
