#pragma once
// Localisation look-up: key -> text in the current language, formatting with arguments through
// engine::Format. A key missing from the current language's table gives the key itself.
// Main thread only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/Event.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"
#include "engine/core/Log.h"

namespace engine {

class Localization {
public:
    using Table = Dictionary<std::string, std::string>;

    static const std::string& CurrentLanguage();
    static void SetLanguage(std::string_view language);
    // Adds or replaces entries of a language's table.
    static void SetText(std::string_view language, std::string_view key, std::string_view text);
    static void AddTable(std::string_view language, const Table& entries);
    static bool HasLanguage(std::string_view language);
    // The terms of a language, or null when it has none.
    static const Table* Terms(std::string_view language);
    // Drops every table and offered language and goes back to "en".
    static void Clear();

    // Offered languages in the order first added; adding a code again replaces its name.
    struct LanguageEntry {
        std::string code;
        std::string name;
    };
    static void AddLanguage(std::string_view code, std::string_view name);
    static const std::vector<LanguageEntry>& Languages();

    // The name of a language code ("zh-TW", "pt_BR", "en") from "Localization/language_names.json"
    // of the resources: the language's name with its region in parentheses ("Chinese (Taiwan)"), or
    // with regionInParentheses false after a space ("Chinese Taiwan"). A region the table lacks is
    // dropped; a language it lacks gives the code itself.
    static std::string DisplayName(std::string_view code, bool regionInParentheses = true);

    // Rows of comma-separated fields, one per line. A field in double quotes may hold commas, line
    // breaks and doubled quotes; carriage returns are kept as text. Empty lines give no row.
    static std::vector<std::vector<std::string>> ReadCsv(std::string_view text);

    // Asks every localised text on screen to show its text again; force also redraws texts whose
    // language did not change. Listeners receive force.
    static void RefreshTexts(bool force);
    static Event<bool>& OnRefresh();

    // The text of key in the current language, or nothing.
    static std::optional<std::string> Find(std::string_view key);
    // The text, or the key itself when there is none.
    static std::string Get(std::string_view key);

    // The text used as a composite format with the arguments. A text that is not a valid format
    // for them is logged as a warning and returned as it stands.
    template <class... Args>
    static std::string Format(std::string_view key, const Args&... args) {
        std::string pattern = Get(key);
        try {
            return engine::Format(pattern, args...);
        } catch (const FormatException& e) {
            Log::Warning("Localization: text of '" + std::string(key) + "' is not a valid format: " + e.what());
            return pattern;
        }
    }
    // A key with its arguments in one text, "key,arg0,arg1" (as the time kit makes them): the
    // key's text formatted with the arguments as text. Without a comma it is Get(keyWithArgs).
    static std::string FormatKey(std::string_view keyWithArgs);
    static std::string FormatWithTexts(std::string_view key, const std::vector<std::string>& args);

    // The machine-translation language code of a language (a name or code of this layer), from
    // the table "Localization/translation_codes.json" of the resources (read once; SetTranslationCode
    // adds to it). A language the table lacks is its own code.
    static std::string GetTranslationCode(std::string_view language);
    static void SetTranslationCode(std::string_view language, std::string_view code);
};

}  // namespace engine
