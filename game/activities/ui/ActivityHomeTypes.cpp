#include "engine/assets/TemplateData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/components/WrappedSlider.h"
#include "game/activities/ActivitiesEntrance.h"
#include "game/activities/ActivitiesRegistration.h"
#include "game/activities/ui/TaskProgressTip.h"

void RegisterActivitiesHomeTypes() {
    using engine::TemplateData;
    TemplateData::RegisterComponent<ActivitiesEntrance>("ActivitiesEntrance");
    TemplateData::RegisterComponent<TaskProgressTip>("TaskProgressTip")
        .Ref("type", &TaskProgressTip::type)
        .Ref("progressSlider", &TaskProgressTip::progressSlider)
        .Ref("progressText", &TaskProgressTip::progressText)
        .Ref("bgImage", &TaskProgressTip::bgImage)
        .Ref("checkImage", &TaskProgressTip::checkImage)
        .Ref("uiShiny", &TaskProgressTip::uiShiny);
}
