#pragma once
// Upgrades of levelled elements: investments toward the next level's cost, the running upgrade
// with one timer per element ("element_upgrade_{id}"), the time skip, and the level rise.
#include <cstdint>
#include <memory>
#include <string>

#include "game/homeland/ModelAliases.h"
#include "game/homeland/ResourceAccess.h"
#include "google/protobuf/map.h"
#include "proto/public/public.pb.h"

class ElementUpgradeLogic {
public:
    UpgradeResourceAccess Access;

    static std::string TimerKey(int32_t elementId);

    // On load: schedules the end of a running upgrade (or completes it when it is due).
    void InitElement(int32_t elementId);
    // Takes the offered items, at most what the payer holds; `investMap` is rewritten to what was
    // taken. False at the last level, or when something was offered and nothing could be taken.
    bool Invest(int32_t payer, const homeland_model::ElementInfoProfile& profile,
                const std::shared_ptr<homeland_model::ElementData>& element,
                google::protobuf::Map<int32_t, int64_t>* investMap);
    bool TryStartUpgrade(const std::shared_ptr<homeland_model::ElementInfoProfile>& profile,
                         const std::shared_ptr<homeland_model::ElementData>& element);
    bool TryPayAndStartUpgrade(int32_t payer, const std::shared_ptr<homeland_model::ElementInfoProfile>& profile,
                               const std::shared_ptr<homeland_model::ElementData>& element,
                               google::protobuf::Map<int32_t, int64_t>* investMap);
    bool TrySpeedUp(int32_t payer, const std::shared_ptr<homeland_model::ElementInfoProfile>& profile,
                    const std::shared_ptr<homeland_model::ElementData>& element, public_::Item& cost);
    void CompleteUpgrade(const homeland_model::ElementInfoProfile& profile, homeland_model::ElementData& element,
                         int32_t level);

private:
    const homeland_model::ElementLevelCfg* NextLevel(const homeland_model::ElementInfoProfile& profile,
                                                     const homeland_model::ElementData& element) const;
    void StartUpgrade(const std::shared_ptr<homeland_model::ElementInfoProfile>& profile,
                      const std::shared_ptr<homeland_model::ElementData>& element,
                      const homeland_model::ElementLevelCfg& cfg);
    void ScheduleUpgradeEnd(const std::shared_ptr<homeland_model::ElementInfoProfile>& profile,
                            const std::shared_ptr<homeland_model::ElementData>& element);
};
