#pragma once
// The opening of treasure boxes: the box items of the context and what they hold. A tap once the
// rewards are known closes the dialog (running the context's close action).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "proto/public/public.pb.h"
#include "ui/dialogs/Dialog.h"

struct TreasureRewardContext : DialogContext {
    engine::Vector3 StartPosition{};
    engine::Vector2 StartSize{};
    int32_t BoxId = 0;
    // The box items to open; each item's key names a configured box.
    std::vector<public_::Item> Rewards;
    bool RewardsReady = true;
    std::string Title;
};

class TreasureRewardDialog : public Dialog<TreasureRewardContext> {
public:
    static constexpr const char* kTemplate = "Dialog/TreasureRewardDialog";
    static void RegisterTemplate();

    // Rewards that arrived after the dialog opened; the box may be opened from now on.
    void AddRewards(const std::vector<public_::Item>& items);
    void OnClickNext();
};
