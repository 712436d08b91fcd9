#pragma once
// The home screen's arena module: keeps the arena button's red dots, the guide dot while the
// arena guide (23) is not finished and the reward dot while a season reward waits (rwdState 1).
#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "game/kit/ui/UiModuleEntity.h"

class RedDotInstance;

namespace Core::Model::ModuleGuide {
struct ModuleGuideDataBundle;
}
namespace Core::Model::Arena {
struct ArenaInfo;
}

class ArenaEntry : public CoreGamePlay::Peripheral::View::Basic::UiModuleEntity {
public:
    static constexpr int32_t kArenaGuide = 23;
    // The arena button's dot: bound to the arena's red-dot path when the module is enabled.
    engine::Ref<RedDotInstance> redDot;

    ArenaEntry() { moduleType = ModuleType::Arena; }
    ~ArenaEntry() override;
    void OnModuleEnabled() override;
    void OnModuleDisabled() override;
    void RefreshGuideDot();
    void RefreshRewardDot(int32_t state);
    static bool IsGuideFinished(int32_t guideId);

private:
    // The records registered on (the player's record may replace its parts meanwhile).
    std::shared_ptr<::Core::Model::ModuleGuide::ModuleGuideDataBundle> guides_;
    std::shared_ptr<::Core::Model::Arena::ArenaInfo> info_;
};
