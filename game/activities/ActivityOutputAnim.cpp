/*
 * Turns gained resources into DynamicOutputChange events, passed through one queue per activity
 * type. OnResourceOutput goes from the resource to an activity id, from the id to the player's
 * record, and from the record's template type to a queue. An immediate queue runs the action
 * inside AddAnim, while the FeatherShot queue holds it until ExecuteFirst or ExecuteAll is called.
 * The queues sit in one static table, so all callers share them.
 */
#include "game/activities/ActivityOutputAnim.h"

#include <memory>

#include "engine/base/Dictionary.h"
#include "foundation/eventbus/EventBus.h"
#include "game/activities/ActivityConfigHandler.h"
#include "game/activities/ActivityEvents.h"
#include "game/activities/ActivityMgr.h"

using Core::Model::Activity::ActivityType;

void ActivityOutputAnim::AddAnim(std::function<void()> action) { animQueue.push_back(DynamicOutputAnimInfo{std::move(action)}); }

void ActivityOutputAnim::ExecuteFirst() {
    if (animQueue.empty()) return;
    // Taken out of the queue before it runs, so the action may itself add to the queue or clear
    // it.
    auto info = std::move(animQueue.front());
    animQueue.pop_front();
    if (info.Action) info.Action();
}

// Actions added while this runs are executed too, since the queue is tested anew on each round.
void ActivityOutputAnim::ExecuteAll() {
    while (!animQueue.empty()) ExecuteFirst();
}

void ActivityOutputAnim::ClearAll() { animQueue.clear(); }

void ActivityOutputAnimImmediate::AddAnim(std::function<void()> action) {
    ActivityOutputAnim::AddAnim(std::move(action));
    ExecuteAll();
}

bool ActivityOutputAnimUtil::TryGetAnim(ActivityType type, ActivityOutputAnim*& anim) {
    using Table = engine::Dictionary<ActivityType, std::unique_ptr<ActivityOutputAnim>>;
    // Built on the first call and not changed afterwards, so the raw pointers handed out stay
    // valid.
    static Table table = [] {
        Table t;
        for (auto type : {ActivityType::LadybugBlitz, ActivityType::WarehouseFind, ActivityType::BellRoundup, ActivityType::LuckyDuck})
            t.Add(type, std::make_unique<ActivityOutputAnimImmediate>());
        t.Add(ActivityType::FeatherShot, std::make_unique<ActivityOutputAnim>());
        for (auto type : {ActivityType::SocialOrderMemberRank, ActivityType::SocialOrder, ActivityType::ActivityLandRank,
                          ActivityType::ActivityLandBp})
            t.Add(type, std::make_unique<ActivityOutputAnimImmediate>());
        return t;
    }();
    auto* found = table.Find(type);
    anim = found ? found->get() : nullptr;
    return anim != nullptr;
}

void ActivityOutputAnimUtil::OnResourceOutput(const std::vector<std::pair<int32_t, int64_t>>& gained) {
    const auto& reverse = ActivityConfigHandler::CfgDetail()->reverseScoringResource;
    for (const auto& [resource, amount] : gained) {
        const auto* actId = reverse.Find(resource);
        if (!actId) continue;
        auto record = ActivityMgr::GetActivityDataById(*actId);
        if (!record || !record->BasicData) continue;
        const auto type = static_cast<ActivityType>(record->BasicData->TemplateType);
        ActivityOutputAnim* anim = nullptr;
        if (!TryGetAnim(type, anim)) continue;
        // The type is captured by value because a held action can run long after this loop; the
        // bus is looked up only then, and without one the event is dropped.
        anim->AddAnim([type] {
            if (EventBus* bus = ActivityEvents::Bus()) bus->Publish(DynamicOutputChange{type});
        });
    }
}
