/*
 * Holds the current bundle of activity records and works out the state of a single record.
 * ActivityRecords finds a record by id or by template; the ActivityHandler rules then weigh its
 * timestamps against the server time and look at its room data. CalActivityEntranceState combines
 * the other rules into what the entrance shows. Bind swaps the whole bundle, so a reference taken
 * from Data before it does not show the new records.
 */
#include "game/activities/ActivityRecords.h"

#include "foundation/kit/TimeKit.h"
#include "game/activities/ActivityConfigHandler.h"
#include "game/homeland/UnlockConditionTables.h"
#include "game/items/BoxConfigs.h"
#include "model/Resource.h"
#include "protocol/model/ItemKey.h"
#include "protocol/model/activity/ActivityType.h"

using namespace Core::Model::Activity;

namespace {
std::shared_ptr<LocalActivityDataBundle>& Bundle() {
    static std::shared_ptr<LocalActivityDataBundle> bundle = std::make_shared<LocalActivityDataBundle>();
    return bundle;
}
}  // namespace

LocalActivityDataBundle& ActivityRecords::Data() { return *Bundle(); }

void ActivityRecords::Bind(std::shared_ptr<LocalActivityDataBundle> bundle) {
    // A null bundle is replaced by a fresh empty one, which lets Data dereference the pointer
    // without a test.
    Bundle() = bundle ? std::move(bundle) : std::make_shared<LocalActivityDataBundle>();
}

std::shared_ptr<LocalActivityData> ActivityRecords::ByTemplate(int32_t templateType) {
    std::shared_ptr<LocalActivityData> first;
    for (const auto& [id, record] : Data().ActDataDict) {
        if (!record || !record->BasicData || record->BasicData->TemplateType != templateType) continue;
        if (ActivityHandler::IsActivityOpen(record->BasicData->StartTs.Value(), record->BasicData->EndTs.Value())) return record;
        // Remembered only as a fallback. With an ended record A followed by an open B of the same
        // template, B is returned; if both have ended, A is.
        if (!first) first = record;
    }
    return first;
}

std::shared_ptr<LocalActivityData> ActivityRecords::ById(std::string_view actId) {
    const auto* found = Data().ActDataDict.Find(std::string(actId));
    // A missing id gives null, so callers must test the result.
    return found ? *found : nullptr;
}

// ---- ActivityHandler ----

bool ActivityHandler::IsActivityOpen(int64_t startTS, int64_t endTS) {
    const int64_t now = TimeKit::GetServerTime();
    // The start is inclusive and the end exclusive: a run from 100 to 200 is open at 100 and at
    // 199, and closed at 200. An end below 1 means that the activity has no end.
    return now >= startTS && (now < endTS || endTS < 1);
}

bool ActivityHandler::IsActivityOpen(const LocalActivityData& data) {
    if (!data.RoomData || !data.BasicData) return false;
    return IsActivityOpen(data.BasicData->StartTs.Value(), data.BasicData->EndTs.Value());
}

bool ActivityHandler::IsCurrActivityOpen(const LocalActivityData& data) {
    if (!data.RoomData || !data.BasicData) return false;
    const int64_t join = data.RoomData->JoinTs.Value();
    const int64_t start = data.BasicData->StartTs.Value();
    const int64_t end = data.BasicData->EndTs.Value();
    // Asks whether the player joined during this run, with two seconds of tolerance before the
    // start. For a run from 100 to 200 a join at 98 counts and one at 97 does not; unlike in
    // IsActivityOpen, the time 200 itself still passes.
    return join >= start - 2 && join < end && end >= TimeKit::GetServerTime();
}

bool ActivityHandler::IsReward(const LocalActivityData& data) {
    if (!data.RoomData || !data.BasicData) return false;
    // This type is judged by its finished room; the others count as rewarded once a claim pid is
    // set.
    if (data.BasicData->TemplateType == static_cast<int32_t>(ActivityType::LadybugBlitz))
        return data.RoomData->ActivityRoomState == public_::RoomState_Finish;
    return data.RoomData->ClaimPid.Value() != 0;
}

bool ActivityHandler::IsActivityUnlock(std::string_view actId) {
    std::shared_ptr<ActivityConfig> config;
    if (!ActivityConfigHandler::TryGetConfigById(actId, config) || !config->baseConfig) return false;
    bool unlocked = true;
    const auto& getters = UnlockConditionTables::ValueGetters();
    const auto& comparers = UnlockConditionTables::Comparers();
    for (const auto& cond : config->baseConfig->condList) {
        if (!cond || !cond->key || !cond->expr) continue;
        const auto* getter = getters.Find(*cond->key);
        const auto* comparer = comparers.Find(*cond->expr);
        // A condition that is incomplete, or whose key or expression has no table entry, is
        // skipped and does not lock the activity. The remaining ones must all hold, and an empty
        // list leaves it unlocked.
        if (!getter || !comparer) continue;
        if (!(*comparer)((*getter)(0), cond->Val)) unlocked = false;
    }
    return unlocked;
}

ActivityEntranceState ActivityHandler::CalActivityEntranceState(const LocalActivityData& data) {
    if (!data.RoomData || !data.BasicData) return ActivityEntranceState::Close;
    if (!IsActivityUnlock(data.BasicData->ActId)) return ActivityEntranceState::Close;
    // A reward state or a joined room keeps the entrance open even after the end time, but the
    // unlock check above comes first and overrides them.
    if (IsActivityOpen(data) || IsReward(data) || data.RoomData->ActivityRoomState == public_::RoomState_Join)
        return ActivityEntranceState::Open;
    return ActivityEntranceState::Close;
}

std::vector<public_::Item> ActivityHandler::GetAllSingleItems(const std::vector<public_::Item>& items) {
    std::vector<public_::Item> all;
    all.reserve(items.size());
    for (const auto& item : items) {
        // A fixed box is replaced by its rewards, one level deep: a box among those rewards stays
        // a box. The result can therefore be longer than the input.
        if (const auto* box = BoxConfigs::FindFixBox(protocol::ItemKeyOf(item))) {
            all.insert(all.end(), box->rewards.begin(), box->rewards.end());
        } else {
            all.push_back(item);
        }
    }
    return all;
}
