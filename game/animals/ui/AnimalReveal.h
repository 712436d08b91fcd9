#pragma once
// How the draw and upgrade results present an animal: `Animal3DView` unwraps it (a capsule that
// opens, when there is one) and brings its model in with a scale-and-spin entrance;
// `DrawCardAnimalView` adds the name, rarity and stars popping in after the ones it had;
// `BaseAnimalAttrTab` lists its production by career in the configured order and counts each row
// up from the old to the new value. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/kit/ui/OneStarInfo.h"
#include "proto/game/response.pb.h"

namespace engine {
class Transform;
namespace tween {
class Sequence;
}
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine
class AnimalBase;
class GachaWrapping;
class Res2DRender;
class AssetRarityView;
class ResCardRarity;

// The reveal of one animal (a draw's or an upgrade's result): the stars it had before (0 for a
// draw) show at once, those above pop in.
struct AnimalRevealData {
    response::AnimalInfo Animal;
    bool IsUpgrade = false;           // celebrates the model's entrance
    std::function<void()> OnConfirm;  // after the name and stars appear
    std::function<void()> OnSecondary;  // after the last star popped (an upgrade's count-up)
    int32_t PreviousStars = 0;
};

class Animal3DView : public engine::Behaviour {
public:
    static constexpr const char* kModelSound = "SFX_UI_Notification_Popup_2";
    static constexpr const char* kLandSound = "SFX_UI_Fillup_Generic_Soft_3";
    static constexpr float kEntranceSeconds = 0.8f, kEntrancePause = 0.3f, kShownPause = 1.0f;

    std::vector<std::string> res3DWrappingPre;  // capsule templates by rarity
    engine::Ref<Res2DRender> res2DRender;       // own component when empty
    engine::Ref<GachaWrapping> wrapping;

    // Makes sure the render exists and, with the flag, places the capsule of the index (none past
    // the list) at the shown model's place, its body kinematic.
    void Prepare(int32_t wrappingIndex, bool withWrapping);
    // Opens the capsule (when there is one) and then brings the model in; `onShown` after it lands
    // (at once when the model cannot be loaded).
    void Reveal(const response::AnimalInfo& info, bool celebrate, std::function<void()> onShown);
    // Opens the capsule and runs `done` when it has opened (at once without one).
    void PlayWrappingOpen(std::function<void()> done);
    void Release();
    void OnDestroy() override { Release(); }

    const response::AnimalInfo& Info() const { return info_; }
    AnimalBase* Model() const;

private:
    Res2DRender* Render();
    void ShowModel();
    void StopEntrance();

    response::AnimalInfo info_;
    bool celebrate_ = false;
    std::function<void()> onShown_;
    std::shared_ptr<engine::tween::Sequence> entrance_;
};


class DrawCardAnimalView : public engine::Behaviour {
public:
    static constexpr const char* kStarSound = "SFX_Chest_Open_Plain_1";

    struct StarPop {
        int32_t index;
        float at;  // seconds after the name and stars appear
    };
    // Stars from oldStar up to star (at most maxStar slots) pop at 0.36 x i + 0.1 s.
    static std::vector<StarPop> StarPops(int32_t oldStar, int32_t star, int32_t maxStar);

    engine::Ref<engine::GameObject> uiRoot;
    engine::Ref<engine::ui::Text> animalName;
    std::vector<engine::Ref<OneStarInfo>> startList;  // star slots
    engine::Ref<Animal3DView> animal3DView;
    engine::Ref<AssetRarityView> rarity;

    void Prepare(int32_t wrappingIndex, bool withWrapping);
    void Show(AnimalRevealData request);
    void Release();
    void OnDestroy() override { StopStars(); }
    const AnimalRevealData& Request() const { return request_; }

private:
    void OnModelShown();
    void StopStars();

    AnimalRevealData request_;
    std::shared_ptr<engine::tween::Sequence> starSequence_;
};

// One production row: the career's icon and name and the value, counted up with a green flash.
class AnimalAttrItem : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> attrIcon;
    engine::Ref<engine::ui::Text> title, info;
    engine::Color greenColor{0, 1, 0, 1};
    float animationDuration = 1.0f;
    int32_t CareerType = 0;
    engine::Color infoColor{1, 1, 1, 1};

    // The row with an icon, a title and a value text under `parent`.
    static AnimalAttrItem* Build(engine::Transform* parent);
    void Awake() override;
    void Set(int32_t careerType, int64_t value);
    // Grows the value while it counts from `from` to `to` in green, then shrinks it back.
    std::shared_ptr<engine::tween::Sequence> CountUp(int64_t from, int64_t to);
};

class BaseAnimalAttrTab : public engine::Behaviour {
public:
    static constexpr float kRowStep = 0.2f;

    // One row per career of `showStatSort`, in that order, with the map's value (0 when absent).
    static std::vector<std::pair<int32_t, int64_t>> Rows(const std::map<int32_t, int64_t>& stats,
                                                         const std::vector<int32_t>& showStatSort);

    std::string itemPre = "AnimalAttrItem";  // row template (a built row when not registered)
    engine::Ref<engine::Transform> attrParent;  // own object when empty

    void ShowInfo(const response::AnimalInfo& info, bool showOld);
    // The player's animal's production; nothing when it is not owned.
    void ShowAnimal(int32_t animalId);
    void PlayCountUp(const response::AnimalInfo& info);
    void OnDestroy() override;
    // The rows shown, in order.
    std::vector<AnimalAttrItem*> ActiveRows() const;

private:
    void ShowStats(const std::map<int32_t, int64_t>& stats);

    std::vector<engine::Ref<AnimalAttrItem>> rows_;
    size_t active_ = 0;
    std::shared_ptr<engine::tween::Sequence> countUp_;
    std::vector<std::shared_ptr<engine::tween::Sequence>> rowTweens_;
};
