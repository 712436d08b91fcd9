#pragma once
// The survival interface's tile counter: the current land's progress count beside the tile
// item's icon. It receives the flying tile items (key 1004); when they land and the count has
// changed it shows the new count, bursts its effect and the player character plays "Bubble".
#include <cstdint>
#include <functional>
#include <optional>

#include "game/items/CollectTargetRegistry.h"
#include "game/kit/UiEntity.h"

namespace engine {
class ParticleSystem;
}
namespace engine::ui {
class RectTransform;
class Image;
class Text;
}  // namespace engine::ui

class TileProgress : public HomeUiEntity, public IResourceCounter {
public:
    static constexpr int32_t kTileKey = 1004;

    engine::ui::RectTransform* iconRect = nullptr;
    engine::ui::Image* icon = nullptr;
    engine::ui::Text* levelText = nullptr;
    engine::ParticleSystem* uiParticle = nullptr;
    int64_t shownCount = 0;
    // Called after every refresh the collect registry asks for.
    std::function<void()> OnRefreshed;

    // The current land's progress count (0 without a land).
    static int64_t Count();
    void InitView();
    void RefreshIfChanged();

    void SetLandingPoint(std::optional<engine::Vector3> point) override { positionOverride_ = point; }
    std::optional<engine::Vector3> GetLandingPoint() const override { return positionOverride_; }
    engine::Vector3 LandingPosition() override;
    bool IsActive() const override { return available_; }
    void SetIsActive(bool active) override { available_ = active; }
    bool Accepts() const override { return true; }
    void CaptureTarget() override { RefreshIfChanged(); }
    void RefreshNow() override;
    void Receive(std::function<void()> caughtUp) override;

protected:
    void OnRegister() override;
    // Destroyed while registered: released first, so no registry or observer keeps it.
    void OnDestroy() override;
    void OnUnregister() override;

private:
    std::optional<engine::Vector3> positionOverride_;
    bool available_ = false;
};
