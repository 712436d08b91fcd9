/*
 * Makes packaged templates available on demand: a registered name returns at once, otherwise the
 * component types are set up and the packaged file is read.
 */
#include "game/views/arena/ArenaTemplates.h"

#include <string>

#include "engine/assets/TemplateData.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/views/arena/ArenaBattleMainUI.h"

namespace {
void RegisterTypes() {
    using engine::TemplateData;
    // The interface kit's fuller registrations, when made, are kept.
    if (!TemplateData::IsRegistered("RectTransform")) TemplateData::RegisterComponent<engine::ui::RectTransform>("RectTransform");
    if (!TemplateData::IsRegistered("CanvasGroup")) TemplateData::RegisterComponent<engine::ui::CanvasGroup>("CanvasGroup");
    // Registered without a check, unlike the two shared types above.
    TemplateData::RegisterComponent<ArenaNpcHeadInfo>("ArenaNpcHeadInfo");
}
}  // namespace

bool ArenaTemplates::Load(const char* name) {
    if (engine::Template::IsRegistered(name)) return true;
    // The static's initialiser runs once, on the first call that gets here, and before the
    // packaged file that may name these types is read. A failed load does not repeat it.
    static const bool registered = (RegisterTypes(), true);
    (void)registered;
    if (engine::TemplateData::RegisterPackaged(name)) return true;
    engine::Log::Error(std::string("arena templates: no packaged ") + name);
    return false;
}
