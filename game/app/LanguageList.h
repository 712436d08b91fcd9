#pragma once
// The offered languages, code -> shown name in manifest order, filled from "language_conf".
#include <string>

#include "engine/base/Dictionary.h"
#include "engine/tasks/Task.h"
#include "foundation/kit/Singleton.h"

class LanguageList : public Singleton<LanguageList> {
public:
    static constexpr const char* kLanguageModel = "language_conf";
    engine::Task<void> InitLanguage();
    // Applies the archive, then lists the manifest's languages; a code listed again keeps its first
    // name (warned). A fault of the archive ends the task with it.
    engine::Task<void> LoadLanguage();
    engine::Dictionary<std::string, std::string> Languages;  // display name by language code
};
