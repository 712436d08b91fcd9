#pragma once
// The prosperity road's view records: the panel's input, one record per cell, the background's
// nodes and fills, and the fill of the road's slider for a value.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "model/Activity.h"
#include "model/Shop.h"

enum class ClaimState : int32_t { Locked = 0, CanClaim = 1, Claimed = 2 };

struct ProsperityRoadData {
    int32_t Progress = 0;
    int32_t SliderProgress = 0;
    float SliderRatio = 0;
    bool AnimateSlider = false;
    int64_t ClaimedStage = 0;
    std::vector<std::shared_ptr<::Core::Model::Activity::RangeReward>> Rewards;
    std::function<int32_t()> GetProgress;
    std::function<ClaimState(int32_t stage)> GetClaimState;
    std::function<void(int32_t stage)> OnClaim;
    std::function<void()> OnClose;

    // A stage's state for a task's claimed stage and progress: Claimed up to the claimed stage;
    // otherwise CanClaim once the progress reaches the stage's range (stage n is range n - 1),
    // Locked before, and Locked for a stage no range stands for (none at all, or past the list).
    static ClaimState CellState(int64_t claimedStage, int64_t progress,
                                const std::vector<std::shared_ptr<::Core::Model::Activity::RangeReward>>& rewards,
                                int32_t stage);
};

struct ProsperityCellData {
    std::shared_ptr<::Core::Model::Activity::RangeReward> Reward;
    ClaimState State = ClaimState::Locked;
    std::shared_ptr<::Core::Model::Prosperity::ProsperityRoadCellStyleCfg> Style =
        std::make_shared<::Core::Model::Prosperity::ProsperityRoadCellStyleCfg>();
    std::function<void()> OnClick;
};

struct ProsperityBgNode {
    double Position = 0;
    std::shared_ptr<::Core::Model::Activity::RangeReward> Reward;
    std::shared_ptr<::Core::Model::Prosperity::ProsperityRoadCellStyleCfg> Style =
        std::make_shared<::Core::Model::Prosperity::ProsperityRoadCellStyleCfg>();
};

struct ProsperityBgFill {
    double Top = 0;
    double Height = 0;
    std::shared_ptr<::Core::Model::Prosperity::ProsperityRoadColorCfg> Colors;
};

struct ProsperityBgData {
    double Height = 0;
    std::vector<ProsperityBgNode> Nodes;
    std::vector<ProsperityBgFill> Fills;

    // The slider's fill (0..1) for a value: linear between neighbouring nodes' positions by
    // their ranges' `prog`. 0 for 0, without nodes, up to the first node's `prog` and where two
    // neighbouring nodes share a `prog` below the value's node (a tie takes the upper node);
    // 1 from the last node's `prog` on.
    float ValueToFill(int32_t value) const;
};
