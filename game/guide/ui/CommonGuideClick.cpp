/*
 * Supplies the button a guide hooks its click to, and makes two of the target types loadable from
 * template data by name.
 */
#include "game/guide/ui/CommonGuideClick.h"

#include "engine/assets/TemplateData.h"
#include "engine/ui/Button.h"
#include "game/guide/GuideRegistration.h"

engine::ui::Button* CommonGuideClick::TargetButton() { return clickButton.Get(); }

// Binds type, step and clickButton only; a component loaded this way keeps the default sorting and
// offset.
void RegisterGuideHomeTypes() {
    engine::TemplateData::RegisterComponent<AnimalEntryClick>("AnimalEntryClick")
        .Field("type", &AnimalEntryClick::type)
        .Field("step", &AnimalEntryClick::step)
        .Ref("clickButton", &AnimalEntryClick::clickButton);
    engine::TemplateData::RegisterComponent<RoomMainEntryClick>("RoomMainEntryClick")
        .Field("type", &RoomMainEntryClick::type)
        .Field("step", &RoomMainEntryClick::step)
        .Ref("clickButton", &RoomMainEntryClick::clickButton);
}
