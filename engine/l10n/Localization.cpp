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
    std::vector<Localization::LanguageEntry> languages;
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
    S().languages.clear();
    S().language = "en";
}

const Localization::Table* Localization::Terms(std::string_view language) {
    auto t = S().tables.find(language);
    return t == S().tables.end() ? nullptr : &t->second;
}

void Localization::AddLanguage(std::string_view code, std::string_view name) {
    for (auto& entry : S().languages)
        if (entry.code == code) {
            entry.name = std::string(name);
            return;
        }
    S().languages.push_back({std::string(code), std::string(name)});
}

const std::vector<Localization::LanguageEntry>& Localization::Languages() { return S().languages; }

std::vector<std::vector<std::string>> Localization::ReadCsv(std::string_view text) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false, any = false;
    auto endRow = [&] {
        if (any || !row.empty() || (!field.empty() && field != "\r")) {
            row.push_back(std::move(field));
            rows.push_back(std::move(row));
        }
        row.clear();
        field.clear();
        any = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            if (c != '"') field += c;
            else if (i + 1 < text.size() && text[i + 1] == '"') field += '"', ++i;
            else quoted = false;
        } else if (c == '"' && field.empty()) {
            quoted = any = true;
        } else if (c == ',') {
            row.push_back(std::move(field));
            field.clear();
            any = true;
        } else if (c == '\n') {
            endRow();
        } else {
            field += c;
        }
    }
    endRow();
    return rows;
}

Event<bool>& Localization::OnRefresh() {
    static Event<bool> event;
    return event;
}

void Localization::RefreshTexts(bool force) { OnRefresh().Invoke(force); }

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

namespace {
struct LanguageNames {
    std::map<std::string, std::string, std::less<>> languages, regions;
};
const LanguageNames& Names() {
    static const LanguageNames names = [] {
        LanguageNames n;
        auto path = Paths::TryResolveUnder(Paths::ResourcesPath(), "Localization/language_names.json");
        if (!path) return n;
        try {
            auto json = nlohmann::json::parse(File::ReadAllText(*path));
            for (const char* part : {"languages", "regions"}) {
                auto& into = std::string_view(part) == "languages" ? n.languages : n.regions;
                if (auto it = json.find(part); it != json.end() && it->is_object())
                    for (const auto& [code, name] : it->items())
                        if (name.is_string()) into.emplace(code, name.get<std::string>());
            }
        } catch (const std::exception& e) {
            Log::Warning(std::string("language names: Localization/language_names.json unreadable: ") + e.what());
        }
        return n;
    }();
    return names;
}
}  // namespace

std::string Localization::DisplayName(std::string_view code, bool regionInParentheses) {
    const auto& names = Names();
    size_t cut = code.find_first_of("-_");
    auto language = names.languages.find(code.substr(0, cut));
    if (language == names.languages.end()) return std::string(code);
    std::string name = language->second;
    if (cut == std::string_view::npos) return name;
    auto region = names.regions.find(code.substr(cut + 1));
    if (region == names.regions.end()) return name;
    return regionInParentheses ? name + " (" + region->second + ")" : name + " " + region->second;
}

std::string Localization::GetTranslationCode(std::string_view language) {
    auto& codes = Codes().codes;
    auto it = codes.find(language);
    return it == codes.end() ? std::string(language) : it->second;
}

void Localization::SetTranslationCode(std::string_view language, std::string_view code) {
    Codes().codes.insert_or_assign(std::string(language), std::string(code));
}

}  // namespace engine
