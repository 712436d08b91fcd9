/*
 * Hands over a callback that registers the activity dialogs' templates, checking first whether a
 * template is already there, so running it again does not register them twice.
 */
#include "game/activities/ActivitiesRegistration.h"

#include "engine/core/Template.h"
#include "game/activities/ActivitiesDialogConfig.h"
#include "game/activities/ui/ActiveTaskDialog.h"
#include "game/activities/ui/ActivityEntranceView.h"
#include "game/activities/ui/ActivityRankDialog.h"
#include "game/phone/PhoneRegistration.h"

void RegisterActivityViews() {
    AddPhoneDialogTemplates([] {
        if (!engine::Template::IsRegistered(ActiveTaskDialog::kTemplate)) ActiveTaskDialog::RegisterTemplate();
        // The room activities' rank dialogs and the join dialog each configured activity names.
        if (!engine::Template::IsRegistered("Dialog/LadybugBlitzActivityRankDialog")) ActivityRankDialog::RegisterTemplates();
        for (const auto& [type, entry] : ActivitiesDialogConfig::Instance().activityConfigDict) {
            // Several types may name the same join dialog; the check registers it once. A type
            // without a name is skipped.
            const std::string& join = entry.ActivityJoinDialog();
            if (!join.empty() && !engine::Template::IsRegistered("Dialog/" + join)) ActivityJoinDialog::RegisterTemplate(join);
        }
    });
}
