#pragma once
// The home screen's entries of the running activity land: the entry that changes to a land's
// scene, the go button with the time left and the player's rank, the rank badge that opens the
// land's rank dialog, and the pass entry.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Tween.h"
#include "game/homeland/LandRegistry.h"
#include "game/items/CollectTargetRegistry.h"
#include "game/kit/ui/UiModuleEntity.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
class UIShiny;
}  // namespace engine::ui
namespace Core::Model::WorldOperations {
struct OperationsLandData;
}

class ActivityLandEntry : public CoreGamePlay::Peripheral::View::Basic::UiModuleEntity {
public:
    LandType targetLandType = LandType::Activity;

    virtual void OnClick();
    // Closes every dialog, shows the loading toast over the change and closes it afterwards, also
    // when the change fails (logged). A tap during a change does nothing.
    engine::Task<void> OnChangeScene();
    bool Changing() const { return changing_; }

private:
    bool changing_ = false;
};

class ActivityLandGoEntry : public ActivityLandEntry {
public:
    static constexpr const char* kCountDownKey = "Activity_Land_Go_Entry";

    engine::Ref<engine::ui::Text> time;
    engine::Ref<engine::GameObject> goText;
    engine::Ref<engine::GameObject> rankRoot;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Text> rankText;
    engine::Ref<engine::ui::UIShiny> shiny;

    // The shine runs from its beginning while the entry is active.
    void OnEnable() override;
    void OnDisable() override;
    void SetVisible(bool visible) override;
    // Enters the open land's first island, or shows the loading tip until its configuration is in.
    void OnClick() override;
    void Refresh();

protected:
    void OnRegister() override;
    void OnUnregister() override;

private:
    void OnTick(int32_t remaining);
    void OnRankChanged(int32_t rank);
    void WatchRank(const std::shared_ptr<::Core::Model::WorldOperations::OperationsLandData>& land);
    std::shared_ptr<::Core::Model::WorldOperations::OperationsLandData> land_;
    std::shared_ptr<::Core::Model::WorldOperations::OperationsLandData> watched_;  // holds the rank callback
};

class ActivityLandRankEntry : public UiEntity, public IResourceCounter {
public:
    static constexpr int32_t kStarExp = 904;
    static constexpr const char* kStarEffect = "UI_Icon_Start";

    engine::Ref<engine::Transform> resRectTransform;
    engine::Ref<engine::ui::Text> rankText;

    // The landing point of the flying stars: a flight's start punches the badge (restarting a
    // running punch), plays the star effect and vibrates; arrivals change nothing.
    void SetLandingPoint(std::optional<engine::Vector3> point) override { landingPoint_ = point; }
    std::optional<engine::Vector3> GetLandingPoint() const override { return landingPoint_; }
    engine::Vector3 LandingPosition() override;
    bool IsActive() const override { return active_; }
    void SetIsActive(bool active) override { active_ = active; }
    bool Accepts() const override { return true; }
    void CaptureTarget() override;
    void RefreshNow() override {}
    void Receive(std::function<void()> caughtUp) override {
        if (caughtUp) caughtUp();
    }
    const engine::tween::SequencePtr& Punch() const { return punch_; }
    // The star effect made under resRectTransform on first use (none while its asset is missing).
    engine::GameObject* StarEffect() const { return star_.Get(); }

    // Opens the land's rank dialog on the stack.
    void OnClick();
    // "-" below rank 1, else "#<rank>".
    static std::string RankText(int32_t rank);

protected:
    void OnRegister() override;
    // Destroyed while registered: released first, so no registry or observer keeps it.
    void OnDestroy() override;
    void OnUnregister() override;

private:
    void ShowRank(int32_t rank);
    void PlayStar();
    std::shared_ptr<::Core::Model::WorldOperations::OperationsLandData> land_;
    engine::tween::SequencePtr punch_;
    engine::Ref<engine::GameObject> star_;
    engine::Ref<engine::ParticleSystem> starParticle_;
    std::optional<engine::Vector3> landingPoint_;
    bool active_ = false;
};

// The land pass's entry: a home screen entity of no behaviour of its own.
class ActivityLandBpEntry : public UiEntity {};
