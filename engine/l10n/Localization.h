#pragma once
// Localisation look-up: key -> text in the current language, formatting with arguments through
// engine::Format. A key missing from the current language's table gives the key itself.
// Main thread only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Dictionary.h"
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
    // Drops every table and goes back to "en".
    static void Clear();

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
