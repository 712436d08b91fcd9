#include "engine/l10n/Localization.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/io/File.h"
#include "engine/io/Paths.h"

namespace engine {

namespace {
struct State {
    std::string language = "en";
    std::map<std::string, Localization::Table, std::less<>> tables;
};
State& S() {
    static State state;
    return state;
}
}  // namespace

const std::string& Localization::CurrentLanguage() { return S().language; }

void Localization::SetLanguage(std::string_view language) { S().language = std::string(language); }

void Localization::SetText(std::string_view language, std::string_view key, std::string_view text) {
    S().tables[std::string(language)].Set(std::string(key), std::string(text));
}

void Localization::AddTable(std::string_view language, const Table& entries) {
    auto& table = S().tables[std::string(language)];
    for (const auto& [k, v] : entries) table.Set(k, v);
}

bool Localization::HasLanguage(std::string_view language) { return S().tables.find(language) != S().tables.end(); }

void Localization::Clear() {
    S().tables.clear();
    S().language = "en";
}

std::optional<std::string> Localization::Find(std::string_view key) {
    State& s = S();
    auto t = s.tables.find(s.language);
    if (t == s.tables.end()) return std::nullopt;
    if (const std::string* text = t->second.Find(std::string(key))) return *text;
    return std::nullopt;
}

std::string Localization::Get(std::string_view key) {
    if (auto text = Find(key)) return *text;
    return std::string(key);
}

std::string Localization::FormatWithTexts(std::string_view key, const std::vector<std::string>& args) {
    std::string pattern = Get(key);
    std::vector<detail::FormatArg> list;
    list.reserve(args.size());
    for (const auto& a : args) list.push_back(detail::MakeFormatArg(a));
    try {
        detail::StrBuf out;
        detail::FormatTo(out, pattern, list.data(), list.size());
        return out.str();
    } catch (const FormatException& e) {
        Log::Warning("Localization: text of '" + std::string(key) + "' is not a valid format: " + e.what());
        return pattern;
    }
}

std::string Localization::FormatKey(std::string_view keyWithArgs) {
    size_t comma = keyWithArgs.find(',');
    if (comma == std::string_view::npos) return Get(keyWithArgs);
    std::vector<std::string> args;
    std::string_view rest = keyWithArgs.substr(comma + 1);
    while (true) {
        size_t next = rest.find(',');
        args.emplace_back(rest.substr(0, next));
        if (next == std::string_view::npos) break;
        rest = rest.substr(next + 1);
    }
    return FormatWithTexts(keyWithArgs.substr(0, comma), args);
}

}  // namespace engine

namespace engine {

namespace {
struct TranslationCodes {
    bool loaded = false;
    std::map<std::string, std::string, std::less<>> codes;
};
TranslationCodes& Codes() {
    static TranslationCodes t;
    if (!t.loaded) {
        t.loaded = true;
        if (auto path = Paths::TryResolveUnder(Paths::ResourcesPath(), "Localization/translation_codes.json")) {
            try {
                auto json = nlohmann::json::parse(File::ReadAllText(*path));
                for (const auto& [language, code] : json.items())
                    if (code.is_string()) t.codes.emplace(language, code.get<std::string>());
            } catch (const std::exception& e) {
                Log::Warning(std::string("translation codes: Localization/translation_codes.json unreadable: ") + e.what());
            }
        }
    }
    return t;
}
}  // namespace

std::string Localization::GetTranslationCode(std::string_view language) {
    auto& codes = Codes().codes;
    auto it = codes.find(language);
    return it == codes.end() ? std::string(language) : it->second;
}

void Localization::SetTranslationCode(std::string_view language, std::string_view code) {
    Codes().codes.insert_or_assign(std::string(language), std::string(code));
}

}  // namespace engine
