/*
 * Keeps the home screen's activity entrances in step with the activity records. Registering runs
 * the existing records through Apply and then subscribes, so later changes take the same path as
 * the first fill. Apply alone decides whether a type's view is made, shown, refreshed or hidden.
 */
#include "game/activities/ActivitiesEntrance.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "foundation/eventbus/EventBus.h"
#include "game/activities/ActivitiesDialogConfig.h"
#include "game/activities/ui/ActivityEntranceView.h"
#include "game/activities/ActivityEvents.h"
#include "game/activities/ActivityMgr.h"

namespace {
using ChangeHandler = engine::Delegate<void(const ActivityChange&)>;
}

void ActivitiesEntrance::OnRegister() {
    InterfaceModuleBase::OnRegister();
    RefreshAll();
    // The flag keeps a repeated registration from subscribing twice, which would apply each change
    // twice.
    if (EventBus* bus = ActivityEvents::Bus(); bus && !subscribed_) {
        bus->Subscribe<ActivityChange>(ChangeHandler(this, &ActivitiesEntrance::Apply));
        subscribed_ = true;
    }
}

void ActivitiesEntrance::OnUnregister() {
    InterfaceModuleBase::OnUnregister();
    if (subscribed_) {
        if (EventBus* bus = ActivityEvents::Bus()) bus->Unsubscribe<ActivityChange>(ChangeHandler(this, &ActivitiesEntrance::Apply));
        subscribed_ = false;
    }
}

void ActivitiesEntrance::OnDestroy() { Release(); }

void ActivitiesEntrance::RefreshAll() {
    for (const auto& [id, record] : ActivityMgr::Data().ActDataDict) {
        // Apply needs the type from BasicData, so a record without it is passed over, as is one
        // without room data.
        if (!record || !record->RoomData || !record->BasicData) continue;
        ActivityChange change;
        change.Type = static_cast<ActivityType>(record->BasicData->TemplateType);
        change.EntranceState = ActivityHandler::CalActivityEntranceState(*record);
        change.LocalActivityData = record;
        Apply(change);
    }
}

ActivityEntranceView* ActivitiesEntrance::Make() {
    engine::Transform* parent = GetGameObject()->GetTransform();
    if (ActivityEntranceView* pre = entrancePre.Get()) {
        engine::GameObject* copy = engine::Instantiate(pre->GetGameObject(), parent, false);
        return copy->GetComponent<ActivityEntranceView>();
    }
    return ActivityEntranceView::Build(parent);
}

// A change that is not Open can hide an existing view but never makes one.
void ActivitiesEntrance::Apply(const ActivityChange& change) {
    engine::Ref<ActivityEntranceView>* found = entranceViews.Find(change.Type);
    ActivityEntranceView* view = found ? found->Get() : nullptr;
    if (change.EntranceState != ActivityEntranceState::Open) {
        if (view && view->GetGameObject()->ActiveSelf()) view->GetGameObject()->SetActive(false);
        return;
    }
    // A type with no entry in the dialog config gets no entrance.
    if (!ActivitiesDialogConfig::Instance().activityConfigDict.ContainsKey(change.Type)) return;
    // A null reference in entranceViews is treated like a missing one, and the new view replaces
    // it.
    if (!view) {
        view = Make();
        if (!view) return;
        entranceViews.Set(change.Type, engine::Ref<ActivityEntranceView>(view));
    }
    engine::GameObject* go = view->GetGameObject();
    // A view going from hidden to shown moves to the front of the row; one that is already active
    // keeps its place and is just refreshed by Init.
    if (!go->ActiveSelf()) {
        go->GetTransform()->SetAsFirstSibling();
        go->SetActive(true);
    }
    view->Init(change.Type, change.LocalActivityData);
}
