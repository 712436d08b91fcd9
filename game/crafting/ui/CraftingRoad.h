#pragma once
// Sowing a field or starting a workshop's recipe on the current homeland, and claiming what it
// made, from code (a scripted step): each call sends one request through the dispatcher of
// HomelandContext and flushes it; Poll, called each frame, gives the lines of what came back
// since (the acknowledgement, the server's answer with the data paths it pushed). Needs the
// homeland's logic and dispatcher attached; one road per element at a time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace request {
class OperateElementInfo;
}

class CraftingRoad {
public:
    CraftingRoad(int32_t actor, int32_t elementId);
    ~CraftingRoad();
    CraftingRoad(const CraftingRoad&) = delete;
    CraftingRoad& operator=(const CraftingRoad&) = delete;

    // "plant 602: sent ElementOperateCrafting(602) recipe 2 x1", or why nothing was sent.
    std::string Plant(int32_t recipeId, int64_t count);
    // "claim 602: sent ElementOperateCraftingClaimAll(602)", or why nothing was sent.
    std::string ClaimAll();
    // "plant 602: acknowledged", then "plant 602: answer 1, pushed <path>, <path>" (the push's
    // code: 1 when accepted, a refusal's code otherwise).
    std::vector<std::string> Poll();
    // Every request sent so far is answered; the last answer's code (0 before any).
    bool Answered() const;
    int32_t LastCode() const;

    // The element's queue as the client holds it: "queue 602: recipe 2 x1 crafting, 60 s left",
    // "... finished", "queue 602: empty".
    std::string Queue() const;
    // The queue's first entry is finished.
    bool Ready() const;
    // "bag 701: 3": what the player's storage holds of an item.
    static std::string Bag(int32_t itemKey);

private:
    struct State;
    std::string Send(int32_t behaviour, const request::OperateElementInfo& info);
    std::shared_ptr<State> state_;
};
