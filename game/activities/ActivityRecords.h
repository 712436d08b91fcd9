#pragma once
// The player's activity records (`UserData.activity`) and the rules read from one record: the
// store the merge writes into and every reader looks up.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "game/activities/ActivityEvents.h"
#include "model/Activity.h"

using LocalActivityData = Core::Model::Activity::LocalActivityData;
using LocalActivityDataBundle = Core::Model::Activity::LocalActivityDataBundle;

class ActivityRecords {
public:
    // Bound by the owner of the player's data; unbound, the store keeps a bundle of its own.
    static LocalActivityDataBundle& Data();
    static void Bind(std::shared_ptr<LocalActivityDataBundle> bundle);

    // The first open record of the template in the order records were added, else the first one.
    static std::shared_ptr<LocalActivityData> ByTemplate(int32_t templateType);
    static std::shared_ptr<LocalActivityData> ById(std::string_view actId);
};

class ActivityHandler {
public:
    static bool IsActivityOpen(int64_t startTS, int64_t endTS);
    static bool IsActivityOpen(const LocalActivityData& data);
    static bool IsCurrActivityOpen(const LocalActivityData& data);
    static bool IsReward(const LocalActivityData& data);
    static bool IsActivityUnlock(std::string_view actId);
    static ActivityEntranceState CalActivityEntranceState(const LocalActivityData& data);
    static std::vector<public_::Item> GetAllSingleItems(const std::vector<public_::Item>& items);
};
