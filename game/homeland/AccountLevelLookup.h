#pragma once
// The player's account level from the account experience item (401) and the account
// configuration's level ranges; and the record of an arena score change.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "proto/public/public.pb.h"

namespace Core::Model::Account {
struct AccountLevelCfg;
}
namespace Core::Model::Component::Stage {
struct StageCfg;
}

class AccountLevelLookup {
public:
    static constexpr int32_t ExpItemKey = 401;
    static int64_t CurrentExp();
    // The first level whose range holds the value; null when none does.
    static std::shared_ptr<::Core::Model::Account::AccountLevelCfg> FindLevel(int64_t value);
    // 0 when no range holds the current experience.
    static int32_t CurrentLevel();
};

// A move between two scores (the season-end and battle-complete dialogs fill it for the stage
// promotion dialog).
struct ArenaScoreChange {
    int32_t oldScore = 0;
    int32_t newScore = 0;
    std::shared_ptr<const ::Core::Model::Component::Stage::StageCfg> oldStage;
    std::shared_ptr<const ::Core::Model::Component::Stage::StageCfg> newStage;
    std::vector<public_::Item> rewards;  // empty when created
    // The two scores with their stages (defined with the arena's stage item).
    static ArenaScoreChange Between(int32_t oldScore, int32_t newScore);
};
