#pragma once
// The shell-wishing building: its look opens while the bag holds the wish's draw-cost item and
// closes when it runs out (a transition clip, then the resting one); walking in opens the
// wishing dialog once the joystick is released.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "game/items/CounterReward.h"
#include "game/homeland/ui/BuildingEntity.h"

namespace engine {
class AnimationPlayer;
class ParticleSystem;
}  // namespace engine
namespace engine::ui {
class Image;
}
class ItemStorageSet;

enum class WishState : int32_t { None = 0, Open = 1, Close = 2 };

class BuildingShellWishing : public BuildingEntity {
public:
    static constexpr float kFade = 0.25f;
    std::string shellWishingCameraPath;
    CounterRewardType rewardType = CounterRewardType::ShellWishing;
    std::vector<engine::ParticleSystem*> wishParticles;
    std::string wishAudio = "SFX_ShellWishing_Wish";
    std::string wishOpenAudio = "SFX_ShellWishing_Open";
    engine::AnimationPlayer* animancer = nullptr;
    engine::AnimationClip open{"open", 1, {}}, opening{"opening", 1, {}}, close{"close", 1, {}}, closing{"closing", 1, {}};
    engine::GameObject* openTip = nullptr;
    engine::ui::Image* resImage = nullptr;
    int32_t resType = 0;  // the item key whose icon resImage shows

    WishState State() const { return state_; }
    void OnPlayerEnter(CharacterPlayer* player) override;
    void RefreshWishState();
    void OpenWishDialog();
    BuildingShellWishing();
    ~BuildingShellWishing() override;

protected:
    void OnRegister() override;
    void OnUnregister() override;

private:
    std::shared_ptr<::Core::Model::DrawCard::CounterRewardInfo> rewardInfo_;
    std::unique_ptr<ItemStorageSet> bagWatch_;
    WishState state_ = WishState::None;
};
