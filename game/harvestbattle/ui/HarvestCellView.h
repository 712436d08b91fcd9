#pragma once
// The look of the harvest field's cells and reborn areas: a cell's plant ("model_digital_{type}_
// mature" under its farm land), its cut (effect, sound, a seedling in a reborn area) and regrowth,
// and the tip over a reborn area with its fill and spinning ring. Driven by what the battle's field
// does; rotations are drawn from the engine's random source. Plants and seedlings that go are
// switched off and kept for reuse (seedlings by any cell, plants of a map gone by the next map's
// cells), and the regrowth is stepped by the cell itself, so a battle's cuts and regrowths make no
// objects once every kind has been made, and a battle after the first makes few. Seedlings for the
// reborn cells can be made ahead, with the map.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
namespace ui {
class Image;
class RectTransform;
}  // namespace ui
namespace tween {
class Tween;
}  // namespace tween
}  // namespace engine
class HarvestAreaTrigger;
class LookAtCamera;

class HarvestCellView : public engine::Behaviour {
public:
    static constexpr int32_t kSunflower = 2201;
    static constexpr float kSeedlingScale = 0.8f;
    engine::Ref<engine::Transform> farmLand;
    int32_t plantType = 0;  // 0: bare
    engine::Ref<HarvestAreaTrigger> trigger;
    engine::Ref<engine::GameObject> plant, seed;
    bool reborn = false;  // the cell's area regrows

    // Made once per type and kept: the cells ask for them at every cut and regrowth.
    static const std::string& MatureTemplate(int32_t type);
    static const std::string& SeedlingTemplate(int32_t type);

    // The plant at its full scale; nothing when bare.
    void Init();
    // The mature plant under the farm land at `scale`, turned at random about the vertical axis
    // (65 to 115 degrees for sunflowers); none without its template (logged once per type).
    void InitPlant(float scale);
    void Regrow(std::function<void()> onGrown);
    // After `delay`, the plant grows to its full scale in 1.5 s; then onGrown, the seedling goes.
    void Grow(float delay, std::function<void()> onGrown);
    // The cut's effect "Land_VFX_{type}" and sound "Pop1"; nothing when bare.
    void Cut(const std::function<void()>& onCut);
    // The plant goes; in a reborn area a seedling stands until the regrowth; the cell is bare.
    void AfterCut();
    void ReleasePlant();
    // Before the cell's map goes: its plants and seedlings, switched off, are kept away from the
    // map for the cells of the next battle's map. Nothing when the cell is going already.
    void Park();
    // Room made once in the kept lists for every plant the cells' Park will keep.
    static void ReserveParking(const std::vector<HarvestCellView*>& cells);
    // The kept seedlings still under a map, moved away from it with the parked plants.
    static void ParkSpareSeedlings();
    // Kept seedlings of `type` made up to `count` (switched off, away from any map), so that the
    // cuts of a battle whose reborn areas hold `count` cells of the type make none. Returns how
    // many it made; none without the type's template.
    static size_t PrepareSeedlings(int32_t type, size_t count);
    // The parked plants and seedlings destroyed: the battles are left.
    static void DropParked();
    bool IsInRebornArea() const { return reborn; }
    const engine::Vector3& FullScale() const { return fullScale_; }
    bool Growing() const { return growing_; }

    void Update() override;

private:
    struct Made {
        const std::string* name = nullptr;  // one of the kept template names
        engine::Ref<engine::GameObject> object;
        bool seedling = false;
    };
    // A few objects held in place (a cell shows a plant and a seedling at most).
    struct Slots {
        std::array<Made, 4> items;
        size_t count = 0;
        bool Add(Made made);
        Made Take(size_t i);
    };
    engine::GameObject* Make(const std::string& name, float scale, bool seedling);
    void Release(engine::GameObject* object);
    engine::GameObject* TakeSpare(const std::string& name);
    void StopGrowing();
    // Switched-off seedlings of every cell: a cut in one area takes the one a regrown area left.
    static std::vector<Made>& SpareSeedlings();
    // Switched-off plants of maps gone, by their kept template name.
    static std::vector<Made>& SparePlants(const std::string* name);
    Slots made_, spares_;  // shown plants and seedlings; switched-off plants kept for reuse
    engine::Vector3 fullScale_{1, 1, 1}, growFrom_;
    std::function<void()> onGrown_;
    float growDelay_ = 0, growTime_ = 0;
    bool growing_ = false, growBegun_ = false;
};

// The tip over a reborn area: the regrow window's fill and a ring spinning while it shows.
class RebornCanvas : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "RebornTipComponent";
    engine::Ref<engine::ui::Image> progress;
    engine::Ref<engine::ui::RectTransform> rotate;
    engine::Ref<LookAtCamera> lookAtCamera;

    // Faces the battle's world camera.
    void SetCamera();
    // The ring turns a full circle every 2 s without end; killed, it stands and the fill is full.
    void StartRotate();
    void StopRotate();
    // The ring's tween made and stopped before its first step, so that StartRotate restarts it;
    // nothing shown changes.
    void PrepareRotate();
    bool Rotating() const;
    engine::ui::Image* Progress() const { return progress.Get(); }

private:
    void MakeRotate(engine::Transform* t);
    void SetRotateEnd();
    std::shared_ptr<engine::tween::Tween> rotateSequence_;
    engine::Transform* rotating_ = nullptr;  // what rotateSequence_ turns
};
