/*
 * Declares static access to the counter reward's configuration, progress and claim request, keyed
 * by integer ids.
 */
#pragma once
// The counter of the shell-wishing machine: claws counted towards a counter reward, its pool, and
// the claim request.
#include <cstdint>
#include <memory>

namespace Core::Model::DrawCard {
// Declarations are enough here because the types appear only behind references and shared
// pointers; code that reads their fields needs the full definitions.
struct DrawCardInfoBundle;
struct CounterRewardDataBundle;
struct CounterRewardData;
struct CounterRewardInfo;
struct CounterRewardRuleInfo;
}  // namespace Core::Model::DrawCard

enum class CounterRewardType : int32_t { None = 0, ShellWishing = 1 };

class CounterReward {
public:
    static constexpr const char* kCounterReward = "claw.counter.reward";
    static std::shared_ptr<::Core::Model::DrawCard::DrawCardInfoBundle> DrawConfig();
    // Returns a reference, so writing through it changes the referenced bundle, not a copy.
    static ::Core::Model::DrawCard::CounterRewardDataBundle& CounterData();
    // `data` is a reference to the caller's pointer, which the call can replace.
    static bool TryGetCounterData(int32_t id, std::shared_ptr<::Core::Model::DrawCard::CounterRewardData>& data);
    static bool TryGetCounterInfo(int32_t id, std::shared_ptr<::Core::Model::DrawCard::CounterRewardInfo>& info);
    static bool TryGetShowRule(int32_t ruleId, std::shared_ptr<::Core::Model::DrawCard::CounterRewardRuleInfo>& rule);
    static void RequestCounterReward(int32_t id, int64_t clawCount);
};
