#pragma once
// An unlock or upgrade the player pays for by investing items: its unlock entry (conditions,
// required items), the amounts chosen for the next investment (sent and cleared by the paying
// view), the invested amounts as shown, and the countdown tick (seconds left) of a running
// upgrade. Where the invested amounts live and when an upgrade ends is the target's own.
#include <cstdint>

#include "engine/base/Dictionary.h"
#include "engine/base/Event.h"

namespace Core::Model::Component::Unlock {
struct UnlockCfg;
}
namespace Vantor::Observables::Runtime {
template <class K, class V>
class ObservableDictionary;
}

class UnlockInvestModel {
public:
    using Amounts = engine::Dictionary<int32_t, int64_t>;
    using InvestedAmounts = Vantor::Observables::Runtime::ObservableDictionary<int32_t, int64_t>;
    virtual ~UnlockInvestModel() = default;

    const ::Core::Model::Component::Unlock::UnlockCfg* unlockCfg = nullptr;
    Amounts toInvest;
    Amounts investedShown;
    engine::Event<int32_t> countdownTick;

    // The target record's invested amounts; none while the record is missing.
    virtual const InvestedAmounts* InvestedMap() const = 0;
    // Server seconds; 0 while no upgrade runs.
    virtual int64_t UpgradeEndTime() const = 0;
    // From InvestedMap; 0 when none.
    int64_t Invested(int32_t key) const;
    // The unlock entry's required amount of an item; 0 when none.
    int64_t Required(int32_t key) const;
};
