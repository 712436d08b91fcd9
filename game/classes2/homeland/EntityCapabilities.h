#pragma once
// Optional capabilities of map entities (least form of the interfaces).
#include <vector>

namespace response {
class ElementOperateResp;
class OperateDetailResp;
class UnlockElementData;
}  // namespace response

class IOperateRespHandler {
public:
    virtual ~IOperateRespHandler() = default;
    virtual void OnOperateResp(const response::ElementOperateResp& resp, const response::OperateDetailResp& detail) = 0;
};
class IUnlockEffect {
public:
    virtual ~IUnlockEffect() = default;
    virtual void PlayUnlock() = 0;
};
class ILockedDisplay {
public:
    virtual ~ILockedDisplay() = default;
    virtual void ShowLocked() = 0;
};
class IGroupUnlockHandler {
public:
    virtual ~IGroupUnlockHandler() = default;
    virtual void OnElementsUnlocked(const std::vector<const response::UnlockElementData*>& bucket) = 0;
};

// Reward flights of unlocks (least form: records the entity id and the item count).
class PopAnimation {
public:
    struct Played {
        int id;
        int items;
    };
    static inline std::vector<Played> played;
    static void PlayUnlockItems(int entityId, int itemCount) { played.push_back({entityId, itemCount}); }
};
