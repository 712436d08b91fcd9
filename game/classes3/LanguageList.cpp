/*
 * Reads the language configuration only to log its size, and looks display names up in a map that
 * InitLanguage empties first.
 */
#include "game/classes3/LanguageList.h"

#include "data/configurator/ConfigLoader.h"
#include "engine/core/Log.h"

engine::Task<void> LanguageList::InitLanguage() {
    Languages = {};
    co_await LoadLanguage();
}

engine::Task<void> LanguageList::LoadLanguage() {
    auto bytes = co_await ConfigLoader::LoadFileContentAsync(kLanguageModel);
    // The result is tested before its size is read, so an absent configuration is logged.
    engine::Log::Info(bytes ? "[LanguageList] language_conf: " + std::to_string(bytes->size()) + " bytes"
                            : std::string("[LanguageList] language_conf is absent"));
}

std::string LanguageNames::NameOf(const std::string& code) {
    std::string name;
    LanguageList::Instance().Languages.TryGetValue(code, name);
    return name;
}
