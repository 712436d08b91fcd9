#include "game/views/arena/ArenaTemplates.h"

#include <exception>
#include <string>

#include "engine/assets/TemplateData.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/views/arena/ArenaBattleMainUI.h"

namespace {
void RegisterTypes() {
    using engine::TemplateData;
    // The interface kit's fuller registrations, when made, are kept.
    if (!TemplateData::IsRegistered("RectTransform")) TemplateData::RegisterComponent<engine::ui::RectTransform>("RectTransform");
    if (!TemplateData::IsRegistered("CanvasGroup")) TemplateData::RegisterComponent<engine::ui::CanvasGroup>("CanvasGroup");
    TemplateData::RegisterComponent<ArenaNpcHeadInfo>("ArenaNpcHeadInfo");
}
}  // namespace

bool ArenaTemplates::Load(const char* name) {
    if (engine::Template::IsRegistered(name)) return true;
    static const bool registered = (RegisterTypes(), true);
    (void)registered;
    const std::string templateName(name);
    const auto path = engine::Paths::TryResolveUnder(engine::Paths::ResourcesPath(), templateName + ".json");
    if (!path || !engine::File::Exists(*path)) {
        engine::Log::Error("arena templates: no packaged " + templateName);
        return false;
    }
    std::string text;
    try {
        text = engine::File::ReadAllText(*path);
    } catch (const std::exception& e) {
        engine::Log::Error("arena templates: " + templateName + ": " + e.what());
        return false;
    }
    const auto result = engine::TemplateData::RegisterFromJson(text);
    for (const auto& error : result.errors) engine::Log::Error("arena templates: " + templateName + ": " + error);
    for (const auto& done : result.registered)
        if (done == templateName) return true;
    engine::Log::Error("arena templates: " + *path + " holds no template " + templateName);
    return false;
}
