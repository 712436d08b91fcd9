#pragma once
// The draws the server offers ("game.draw.info"), grouped by draw type and sorted by count, what
// the player can pay, and the draw request. The server draws; the client only asks. Main thread
// only.
#include <cstdint>
#include <memory>
#include <vector>

#include "proto/general_proto_msg.pb.h"
#include "proto/public/public.pb.h"

namespace Core::Model::DrawCard {
struct DrawCardInfo;
struct DrawCardInfoBundle;
struct DrawCardDataBundle;
struct DrawShowCfg;
struct CounterRewardDataBundle;
}  // namespace Core::Model::DrawCard
namespace response {
class DrawInfo;
}

enum class DrawType : int32_t { Rare = 1, Coin = 2, Wishing = 3 };

// Published after every draw update.
struct DrawInfoChangedEvent {};

class ClawMachine {
public:
    using DrawPtr = std::shared_ptr<::Core::Model::DrawCard::DrawCardInfo>;
    static constexpr const char* kRandomReward = "claw.random.reward";

    // "draw_config" through the configuration loader unless set (tests, the main job).
    static std::shared_ptr<::Core::Model::DrawCard::DrawCardInfoBundle> DrawConfig();
    static void SetDrawConfig(std::shared_ptr<::Core::Model::DrawCard::DrawCardInfoBundle> config);
    static ::Core::Model::DrawCard::DrawCardDataBundle& DrawData();
    static ::Core::Model::DrawCard::CounterRewardDataBundle& CounterData();

    // A payload that does not decode is logged and changes nothing. Draws of unconfigured show
    // rules, and draws with a cost that names no item, are left out.
    static void OnDrawInfo(const ws_proto::GeneralMsgData& message);
    static void ApplyDrawInfo(const response::DrawInfo& info);

    static bool HasAffordableDraw(DrawType type);
    static bool IsAffordable(const DrawPtr& draw);
    static const std::vector<DrawPtr>* GetDraws(DrawType type);
    static DrawPtr GetFirstDraw(DrawType type);
    static public_::Item GetFirstCost(DrawType type);
    // The first cost of the draw the player holds, or none.
    static const public_::Item* GetPayableCost(const DrawPtr& draw);
    static std::shared_ptr<::Core::Model::DrawCard::DrawShowCfg> GetShowConfig(DrawType type);
    static void RequestRandomReward(int32_t drawId);
};
