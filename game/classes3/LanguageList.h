#pragma once
// The offered languages (least form: reads "language_conf" and logs its size; the archive is not
// parsed yet, so Languages stays empty).
#include <string>

#include "engine/base/Dictionary.h"
#include "engine/tasks/Task.h"
#include "foundation/kit/Singleton.h"

class LanguageList : public Singleton<LanguageList> {
public:
    static constexpr const char* kLanguageModel = "language_conf";
    engine::Task<void> InitLanguage();
    engine::Task<void> LoadLanguage();
    engine::Dictionary<std::string, std::string> Languages;  // display name by language code
};

class LanguageNames {
public:
    // The display name of a language code from the language manifest; empty when it has none.
    static std::string NameOf(const std::string& code);
};
