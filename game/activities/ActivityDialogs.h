#pragma once
// Opens the configured dialog of an activity type for logic and other systems' views (the
// activities' views show it).
#include <memory>

#include "game/activities/ActivitiesDialogConfig.h"
#include "protocol/model/activity/ActivityType.h"
#include "ui/dialogs/Dialog.h"

void ShowActivityDialog(Core::Model::Activity::ActivityType type, ActivityDialogType kind,
                        std::shared_ptr<DialogContext> context, DialogShowOption option);
