#pragma once
// The main screen's row of activity entrances: one view per activity type, made the first time
// the type opens (from `entrancePre`, else the default view), shown and refreshed while it is
// open, hidden and kept for a later opening when it closes.
#include "engine/base/Dictionary.h"
#include "engine/core/Ref.h"
#include "game/kit/UiEntity.h"
#include "protocol/model/activity/ActivityType.h"

class ActivityEntranceView;
struct ActivityChange;

class ActivitiesEntrance : public InterfaceModuleBase {
public:
    using ActivityType = Core::Model::Activity::ActivityType;

    engine::Ref<ActivityEntranceView> entrancePre;
    engine::Dictionary<ActivityType, engine::Ref<ActivityEntranceView>> entranceViews;

    // Every activity with room data, in the records' order, by its entrance state.
    void RefreshAll();
    void Apply(const ActivityChange& change);

    void OnDestroy() override;

protected:
    void OnRegister() override;
    void OnUnregister() override;

private:
    ActivityEntranceView* Make();
    bool subscribed_ = false;
};
