/*
 * Applies the language archive through LanguagePack, then rebuilds the code-to-name list from the
 * manifest that LanguagePack keeps.
 */
#include "game/app/LanguageList.h"

#include "data/configurator/ConfigLoader.h"
#include "engine/core/Log.h"
#include "game/app/LanguagePack.h"

engine::Task<void> LanguageList::InitLanguage() {
    Languages = {};
    co_await LoadLanguage();
}

engine::Task<void> LanguageList::LoadLanguage() {
    Languages.Clear();
    auto bytes = co_await ConfigLoader::LoadFileContentAsync(kLanguageModel);
    LanguagePack::ApplyLanguageArchive(bytes);
    // Manifest is static, so absent bytes leave an earlier one in place and the list is filled
    // again from it.
    if (!LanguagePack::Manifest) co_return;
    for (const auto& language : LanguagePack::Manifest->languages) {
        if (Languages.ContainsKey(language.code)) {
            engine::Log::Warning("[LanguageList] language '" + language.code + "' listed again; the first stays");
            continue;
        }
        Languages.Set(language.code, language.name.value_or(std::string()));
    }
}
