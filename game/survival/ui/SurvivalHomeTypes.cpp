/*
 * Registers TileProgress with the template data under its type name and ties three pointer members
 * to the names by which templates refer to them.
 */
#include "game/survival/SurvivalRegistration.h"

#include "engine/assets/TemplateData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/survival/ui/TileProgress.h"

void RegisterSurvivalHomeTypes() {
    using engine::TemplateData;
    TemplateData::RegisterComponent<TileProgress>("TileProgress")
        .Ptr("iconRect", &TileProgress::iconRect)
        .Ptr("icon", &TileProgress::icon)
        .Ptr("levelText", &TileProgress::levelText);
}
