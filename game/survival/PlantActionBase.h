#pragma once
// The view of one farm plot's plant: the seeding and mature models of the sown seed, the model
// shown per stage (2 seeding, 3 mature with the watered soil as its look; any other stage none),
// and the feedback of sowing, watering and harvesting played with the character that did it.
// PlantMatureBase sits on the mature model and grows its fruits.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/homeland/ModelAssets.h"

class Character;
namespace engine::tween {
class Tween;
class Sequence;
}  // namespace engine::tween

class PlantMatureBase : public engine::Behaviour {
public:
    float initScale = 1;
    float miniScale = 0.4f;
    bool playPunchAnim = false;
    std::vector<engine::Transform*> fruits;
    float angleBase = 0;
    float angleRandom = 180;
    engine::Transform* plantImmature = nullptr;
    bool customColor = false;
    engine::Color initColor{1, 1, 1, 1};
    engine::Color finalColor{1, 1, 1, 1};
    int32_t matIndex = 0;
    engine::Color color{1, 1, 1, 1};  // the "_BaseColor" written to the renderer's property block

    void Init() {}
    void ResetGrowth();
    void GrowFruits();
    void FadeToFinalColor();
    void ResetColor();
    // Sets `color` and writes it to the renderer's property block at `matIndex`.
    void SetColor(const engine::Color& value);
    float InitScale() const { return initScale; }
};

class PlantActionBase : public engine::Behaviour {
public:
    static constexpr float kWateredDistance = 1.4f;
    static inline const engine::Color kWateredColor{0.781132f, 0.7112302f, 0.6588038f, 1};

    engine::Transform* root = nullptr;    // the plot's centre
    engine::Transform* ground = nullptr;  // the soil
    std::string growClip = "Grow", plantPlopClip = "PlantPlop";
    engine::Color soilColor{1, 1, 1, 1};  // the soil's "_BaseColor"

    struct StageView {
        int32_t stage = 0;
        engine::Ref<engine::GameObject> model;
        std::function<void()> look;
    };

    void Awake() override { firstColor_ = soilColor; }
    // Sets `soilColor` and writes it to the soil renderer's property block.
    void SetSoilColor(const engine::Color& value);
    // Loads the seed's models; nothing when that seed is loaded. A resource without a model
    // record leaves no models (logged).
    void Init(int32_t resId);
    void ShowStage(int32_t stage, bool applyLook);
    void PlayOperateEffect(int32_t operateType, Character* character);
    // The seeding and mature views; none (no model) before Init.
    const std::array<StageView, 2>& Stages() const { return stages_; }
    int32_t LoadedSeed() const { return model_ ? model_->id : 0; }
    // The stage last shown (0 before the first).
    int32_t ShownStage() const { return shownStage_; }
    engine::GameObject* SeedingModel() const { return seeding_.Get(); }
    PlantMatureBase* MatureModel() const { return mature_.Get(); }
    // The growth delay of the last watering, seconds.
    float lastWaterDelay = -1;

private:
    void PlaySow();
    void PlayWater(Character* character);
    void PlayHarvest(Character* character);
    void TweenSoil(engine::Color to, float delay, float duration);

    std::optional<AssetsModel> model_;
    engine::Ref<engine::GameObject> seeding_;
    engine::Ref<PlantMatureBase> mature_;
    std::array<StageView, 2> stages_;
    engine::Color firstColor_{1, 1, 1, 1};
    int32_t shownStage_ = 0;
    std::shared_ptr<engine::tween::Sequence> growSeq_, colorSeq_;
};
