/*
 * Supplies dialog templates on demand from packaged JSON files. Install registers the component
 * types first and then sets a resolver, which passes a requested template name to LoadPackaged.
 * That maps the name to a file, registers what the file holds and reports whether the wanted
 * template was among it. The types must be known by then, since the JSON is turned into templates
 * through them.
 */
#include "game/views/activity/ActivityDialogTemplates.h"

#include <string>
#include <string_view>

#include "engine/assets/TemplateData.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/features/battle_pass/BattlePassDialog.h"
#include "game/features/battle_pass/BattlePassPanel.h"
#include "game/features/battle_pass/BattlePassPayDialog.h"
#include "game/features/battle_pass/BattlePassPrivileges.h"

namespace {

constexpr std::string_view kPrefix = "Dialog/";

// Ties component names and member names, as plain strings, to the C++ types and members. Renaming
// a member in its class does not change its string here, so the two have to be kept in step with
// the JSON by hand.
void RegisterTypes() {
    using engine::TemplateData;
    TemplateData::RegisterComponent<engine::ui::RectTransform>("RectTransform");
    TemplateData::RegisterComponent<engine::ui::Text>("Text").Field("text", &engine::ui::Text::text);
    TemplateData::RegisterComponent<engine::ui::CanvasGroup>("CanvasGroup").Field("alpha", &engine::ui::CanvasGroup::alpha);
    TemplateData::RegisterComponent<BattlePassDialog>("BattlePassDialog").Ref("battlePassPanel", &BattlePassDialog::battlePassPanel);
    TemplateData::RegisterComponent<BattlePassPanel>("BattlePassPanel")
        .Ref("countDownText", &BattlePassPanel::countDownText)
        .Ref("levelText", &BattlePassPanel::levelText)
        .Ref("progText", &BattlePassPanel::progText)
        .Ref("titleText", &BattlePassPanel::titleText)
        .Ref("levelSliderIcon", &BattlePassPanel::levelSliderIcon)
        .Ref("activate", &BattlePassPanel::activate)
        .Ref("activated", &BattlePassPanel::activated)
        .Ref("levelParticle", &BattlePassPanel::levelParticle)
        .Ref("panelCanvasGroup", &BattlePassPanel::panelCanvasGroup);
    TemplateData::RegisterComponent<BattlePassPayDialog>("BattlePassPayDialog").Ref("timeDown", &BattlePassPayDialog::timeDown);
    TemplateData::RegisterComponent<BattlePassPrivilegesDialog>("BattlePassPrivilegesDialog")
        .Refs("introContent", &BattlePassPrivilegesDialog::introContent)
        .Field("intervalTime", &BattlePassPrivilegesDialog::intervalTime)
        .Field("playTime", &BattlePassPrivilegesDialog::playTime);
}

}  // namespace

bool ActivityDialogTemplates::LoadPackaged(const char* templateName) {
    const std::string_view name(templateName);
    // The name needs the prefix and something after it: "Dialog/" alone is refused, while
    // "Dialog/BattlePassDialog" leads to Dialog/BattlePassDialog.json under the resources path.
    if (name.substr(0, kPrefix.size()) != kPrefix || name.size() == kPrefix.size()) return false;
    // The name is a file name under the resources' dialog folder: no way out of it.
    const auto path = engine::Paths::TryResolveUnder(engine::Paths::ResourcesPath(), std::string(name) + ".json");
    // A missing file is a quiet false, unlike a read failure or a file without the wanted
    // template, which are logged as errors.
    if (!path || !engine::File::Exists(*path)) return false;
    std::string text;
    try {
        text = engine::File::ReadAllText(*path);
    } catch (const std::exception& e) {
        engine::Log::Error("activity dialogs: " + std::string(name) + ": " + e.what());
        return false;
    }
    const auto result = engine::TemplateData::RegisterFromJson(text);
    // Success depends on the requested name itself, so a file that registers only other templates
    // still counts as a failure.
    for (const auto& registered : result.registered)
        if (registered == name) return true;
    engine::Log::Error("activity dialogs: " + *path + " holds no template " + std::string(name));
    return false;
}

void ActivityDialogTemplates::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    RegisterTypes();
    // The view is copied into a string because LoadPackaged needs a null-terminated name, which a
    // string_view does not promise.
    engine::Template::SetResolver([](std::string_view name) { return LoadPackaged(std::string(name).c_str()); });
}
