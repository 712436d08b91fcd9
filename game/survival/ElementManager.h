#pragma once
// The element entities and groups of a land scene: initialises and registers them from the land
// data and applies each element operation answer (unlocks, then per-element details).
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

namespace response {
class ElementOperateResp;
class UnlockElementData;
}  // namespace response
class HomelandLogic;
class EleEntity;
class ElementGroupEntity;

class ElementManager : public engine::Behaviour {
public:
    virtual void Init(HomelandLogic* world);
    // The same, waiting for the next frame after each `perFrame` elements (in one call when
    // `perFrame` <= 0). The map's lists stay as they are meanwhile.
    engine::Task<void> InitOverFrames(HomelandLogic* world, int perFrame);
    virtual void HandleOperateResp(const response::ElementOperateResp& resp);
    virtual void Shutdown();

    void InitElement(EleEntity* e);
    void InitGroup(ElementGroupEntity* g);
    bool HasElementData(int32_t id) const;

private:
    EleEntity* Registered(int32_t id) const;
    HomelandLogic* world_ = nullptr;
    // What Init took up, held so that one destroyed since is passed over at Shutdown.
    std::vector<engine::Ref<EleEntity>> elements_;
    std::vector<engine::Ref<ElementGroupEntity>> groups_;
};
