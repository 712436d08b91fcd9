/*
 * Gives each common localisation key a function, so that a misspelt key in calling code fails to
 * compile. Each call asks Localization again, so a caller that keeps the returned string must ask
 * once more after a language change.
 */
#pragma once
// Translations of common keys in the current language.
#include <string>

#include "engine/l10n/Localization.h"

// Each function is named exactly as its key, spelling included (label_loadingtip_tittle); the
// string must stay as the translations have it.
struct TextKeys {
    static std::string Cancel() { return engine::Localization::Get("Cancel"); }
    static std::string Confirm() { return engine::Localization::Get("Confirm"); }
    static std::string Free() { return engine::Localization::Get("Free"); }
    static std::string PPText() { return engine::Localization::Get("PPText"); }
    static std::string TOFText() { return engine::Localization::Get("TOFText"); }
    static std::string label_loadingtip_tittle() { return engine::Localization::Get("label_loadingtip_tittle"); }
    static std::string label_resource_lack() { return engine::Localization::Get("label_resource_lack"); }
    static std::string label_scene_dia_hello() { return engine::Localization::Get("label_scene_dia_hello"); }
    static std::string label_warehouse_before_scene_dia() {
        return engine::Localization::Get("label_warehouse_before_scene_dia");
    }
    static std::string tip_text_illegal() { return engine::Localization::Get("tip_text_illegal"); }
};
