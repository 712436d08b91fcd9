#include "engine/assets/TemplateData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/components/WrappedSlider.h"
#include "game/activities/ActivitiesEntrance.h"
#include "game/activities/ui/ActivityEntranceView.h"
#include "game/activities/ActivitiesRegistration.h"
#include "game/activities/ui/ActivityEntranceView.h"
#include "game/activities/ui/ActivityLandEntries.h"
#include "game/activities/ui/TaskProgressTip.h"
#include "engine/ui/Button.h"

void RegisterActivitiesHomeTypes() {
    using engine::TemplateData;
    TemplateData::RegisterComponent<ActivitiesEntrance>("ActivitiesEntrance").Ref("entrancePre", &ActivitiesEntrance::entrancePre);
    TemplateData::RegisterComponent<ActivityLandGoEntry>("ActivityLandGoEntry")
        .Field("moduleType", &ActivityLandGoEntry::moduleType)
        .Field("targetLandType", &ActivityLandGoEntry::targetLandType)
        .Ref("time", &ActivityLandGoEntry::time)
        .Ref("goText", &ActivityLandGoEntry::goText)
        .Ref("rankRoot", &ActivityLandGoEntry::rankRoot)
        .Ref("icon", &ActivityLandGoEntry::icon)
        .Ref("rankText", &ActivityLandGoEntry::rankText)
        .Listen("onClick", &engine::ui::Button::onClick, &ActivityLandGoEntry::OnClick);
    TemplateData::RegisterComponent<TaskProgressTip>("TaskProgressTip")
        .Ref("type", &TaskProgressTip::type)
        .Ref("progressSlider", &TaskProgressTip::progressSlider)
        .Ref("progressText", &TaskProgressTip::progressText)
        .Ref("bgImage", &TaskProgressTip::bgImage)
        .Ref("checkImage", &TaskProgressTip::checkImage)
        .Ref("uiShiny", &TaskProgressTip::uiShiny);
}
