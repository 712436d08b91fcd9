/*
 * Builds an island's progress record and moves it forward as tiles are unlocked. Seed lays down
 * the thresholds with their rewards and claim states; OnTilesUnlocked later reads those from the
 * record, not from the constants, so a changed constant affects only lands seeded afterwards.
 */
#include "sandbox/game/IslandProgress.h"

#include <memory>

#include "engine/msgpack/MessagePackSerializer.h"
#include "model/Item.h"
#include "model/Operations.h"
#include "model/UserData.h"
#include "model/UserDataFormatters.h"

namespace sandbox {

namespace M = ::Core::Model;

// An existing operationsLand bundle is kept, and only its kIslandType entry is set.
void IslandProgress::Seed(M::Base::UserData& user, int32_t landId, int64_t start, int64_t end, int32_t progress) {
    auto land = std::make_shared<M::WorldOperations::OperationsLandData>();
    land->startTime = start;
    land->endTime = end;
    land->offTime = -1;
    land->islandId = {landId};
    auto prog = std::make_shared<M::WorldOperations::OperationsLandProgData>();
    prog->currentPg.SetValueWithoutEvent(progress);
    // kThresholds and kRewards are matched by index and must stay equally long.
    for (size_t i = 0; i < std::size(kThresholds); ++i) {
        auto reward = std::make_shared<M::Component::Item::ProgressReward>();
        reward->targetPg = kThresholds[i];
        // Seeding at 120 marks the 100 threshold as claimed and leaves 250 and 500 open, so a
        // later unlock does not pay the first again.
        reward->claimState.SetValueWithoutEvent(progress >= kThresholds[i] ? 1 : 0);
        auto item = std::make_shared<M::Component::Item::Item>();
        // The item key is 100 * id + type, so 101 splits into id 1 and type 1. OnTilesUnlocked
        // joins them again for grant.
        item->id = kRewardItem / 100;
        item->type = kRewardItem % 100;
        item->count = kRewards[i];
        reward->reward.push_back(item);
        prog->progressReward.Add(reward);
    }
    land->landProgress.Set(landId, prog);
    if (!user.operationsLand) user.operationsLand = std::make_shared<M::WorldOperations::OperationsLandDataBundle>();
    user.operationsLand->activityLands.SetItem(kIslandType, land);
}

void IslandProgress::OnTilesUnlocked(M::Base::UserData& user, int32_t landId, int32_t tiles,
                                     const std::function<void(int32_t, int64_t)>& grant, std::map<std::string, std::string>& records) {
    if (tiles <= 0 || !user.operationsLand) return;
    for (const auto& [key, land] : user.operationsLand->activityLands) {
        const auto* found = land ? land->landProgress.Find(landId) : nullptr;
        if (!found || !*found) continue;
        auto& prog = **found;
        prog.currentPg.SetValueWithoutEvent(prog.currentPg.Value() + tiles);
        for (const auto& reward : prog.progressReward.AsVector()) {
            // Compared with the raised progress, so one call can pass several thresholds: 90 plus
            // 170 tiles gives 260 and pays both 100 and 250.
            if (!reward || reward->claimState.Value() != 0 || prog.currentPg.Value() < reward->targetPg) continue;
            reward->claimState.SetValueWithoutEvent(1);
            for (const auto& item : reward->reward)
                if (item && item->count > 0 && grant) grant(item->type + 100 * item->id, item->count);
        }
        // Serialised after the claim states are set, so the record carries them together with the
        // new progress.
        auto bytes = engine::MessagePackSerializer::Serialize(prog);
        records["operationsLand.activityLands." + std::to_string(key) + ".landProgress." + std::to_string(landId)] =
            std::string(bytes.begin(), bytes.end());
    }
}

}  // namespace sandbox
